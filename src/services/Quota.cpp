// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Quota.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace sorvel::services::quota {
namespace {

constexpr qint64 kMaxFileBytes = 64 * 1024;

struct State {
    QString file;
    QDate day;                    // the Seoul day the figures are of
    QMap<QString, int> saved;     // as the file held them when last read
    QMap<QString, int> unsaved;   // sent by this process since
    QMap<QString, QDate> paused;  // service → the Seoul day it said 22
    bool loaded = false;
    bool dirty = false;
    int retryMs = 1000;
};

State &state()
{
    static State s;
    return s;
}

QDate seoulToday()
{
    return Clock::today();
}

// No service allows a day anywhere near this many requests: counts are kept at most this high,
// read up to it and added with saturation, so that no file and no run makes them wrap.
constexpr int kMaxCount = 1000000;

int saturatedSum(int a, int b)
{
    return int(std::min<qint64>(qint64(a) + qint64(b), kMaxCount));
}

// The file's figures for `day`; nothing for a missing, foreign or other day's file.
void readFile(State &s, const QDate &day)
{
    s.saved.clear();
    if (s.file.isEmpty() || pathKind(s.file) != PathKind::RegularFile)
        return;
    QFile file(s.file);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.read(kMaxFileBytes)).object();
    if (QDate::fromString(root.value(QLatin1String("day")).toString(), Qt::ISODate) != day)
        return;
    const QJsonObject counts = root.value(QLatin1String("counts")).toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // A whole number of at least 0; one beyond the bound counts as the bound.
        const double n = it.value().toDouble(-1.0);
        if (n >= 0.0 && n == std::floor(n) && it.key().size() <= 64)
            s.saved.insert(it.key(), n >= kMaxCount ? kMaxCount : int(n));
    }
    for (const QJsonValue &service : root.value(QLatin1String("paused")).toArray()) {
        if (service.isString() && service.toString().size() <= 64)
            s.paused.insert(service.toString(), day);
    }
}

// Brings the figures to today's: a new day starts from nothing.
State &current()
{
    State &s = state();
    const QDate day = seoulToday();
    if (!s.loaded || s.day != day) {
        s.day = day;
        s.unsaved.clear();
        readFile(s, day);
        s.loaded = true;
    }
    return s;
}

} // namespace

QString defaultStateFile()
{
    return stateDir() + QStringLiteral("/requests.json");
}

void setStateFile(const QString &path)
{
    State &s = state();
    s.file = path;
    s.loaded = false;
    s.saved.clear();
}

void count(Service service)
{
    State &s = current();
    int &n = s.unsaved[serviceName(service)];
    n = saturatedSum(n, 1);
    s.dirty = true;
}

QMap<QString, int> today()
{
    const State &s = current();
    QMap<QString, int> out = s.saved;
    for (auto it = s.unsaved.begin(); it != s.unsaved.end(); ++it)
        out[it.key()] = saturatedSum(out.value(it.key()), it.value());
    return out;
}

void pauseUntilMidnight(Service which)
{
    const QString service = serviceName(which);
    State &s = current();
    if (s.paused.value(service) == s.day)
        return;
    s.paused.insert(service, s.day);
    s.dirty = true;
    SV_WARN(QStringLiteral("[Quota] Pause, Daily Limit Reached, Nothing Asked Of %1 Before Midnight.").arg(service));
    save();
}

bool isPaused(Service service)
{
    const State &s = current();
    return s.paused.value(serviceName(service)) == s.day;
}

QString pausedReason()
{
    return QCoreApplication::translate("Failure", "오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다");
}

bool isDailyLimit(const Failure::Kind kind, const QString &code)
{
    return kind == Failure::Kind::Provider && code.toInt() == 22;
}

bool isRateLimit(const Failure::Kind kind, const QString &code)
{
    return (kind == Failure::Kind::Provider && code.toInt() == 23) || (kind == Failure::Kind::HttpStatus && code == QLatin1String("429"));
}

int retryPauseMs()
{
    return state().retryMs;
}

void setRetryPauseMs(int milliseconds)
{
    state().retryMs = milliseconds;
}

void save()
{
    State &s = current();
    if (!s.dirty || s.file.isEmpty())
        return;
    const QFileInfo info(s.file);
    if (info.isSymLink() || pathKind(s.file) == PathKind::Other)
        return; // never written through a link or into anything but a file of ours
    makePrivateFolder(info.absolutePath());
    QLockFile lock(s.file + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(2000))
        return; // kept for the next save
    // What the other processes added since this one last read the file, then ours on top.
    const QMap<QString, QDate> paused = s.paused;
    readFile(s, s.day);
    for (auto it = paused.begin(); it != paused.end(); ++it)
        s.paused.insert(it.key(), it.value());
    QMap<QString, int> merged = s.saved;
    for (auto it = s.unsaved.begin(); it != s.unsaved.end(); ++it)
        merged[it.key()] = saturatedSum(merged.value(it.key()), it.value());
    QJsonObject counts;
    for (auto it = merged.begin(); it != merged.end(); ++it)
        counts.insert(it.key(), it.value());
    QJsonArray pausedToday;
    for (auto it = s.paused.begin(); it != s.paused.end(); ++it) {
        if (it.value() == s.day)
            pausedToday.append(it.key());
    }
    const QJsonObject root{{QStringLiteral("day"), s.day.toString(Qt::ISODate)},
                           {QStringLiteral("counts"), counts},
                           {QStringLiteral("paused"), pausedToday}};
    QSaveFile file(s.file);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return; // ours are added again at the next save
    s.saved = std::move(merged);
    s.unsaved.clear();
    s.dirty = false;
}

void reset()
{
    State &s = state();
    const int retry = s.retryMs;
    s = State{};
    s.retryMs = retry;
}

} // namespace sorvel::services::quota
