// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/AlertPolicy.h"
#include "dashboard/PlaceReads.h"

#include <algorithm>

#include "core/Clock.h"

#include "dashboard/AirSummary.h"
#include "dashboard/ForecastRegion.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Levels.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QTimeZone>

namespace sorvel {

namespace {

QString captionOf(const QString &key)
{
    if (key == QLatin1String("pm10"))
        return QCoreApplication::translate("AlertPolicy", "미세먼지");
    if (key == QLatin1String("pm25"))
        return QCoreApplication::translate("AlertPolicy", "초미세먼지");
    for (const HealthRow &row : healthRows()) {
        if (row.prefix == key)
            return row.caption;
    }
    return key;
}

QString levelText(const QString &key, int level)
{
    if (key == QLatin1String("pm10") || key == QLatin1String("pm25"))
        return levels::gradeName(level);
    for (const HealthRow &row : healthRows()) {
        if (row.prefix == key)
            return row.levelNames().value(level);
    }
    return {};
}

QString adviceFor(const QString &key)
{
    if (key == QLatin1String("pm10") || key == QLatin1String("pm25"))
        return QCoreApplication::translate("AlertPolicy", "바깥 활동을 줄이고, 나갈 때는 보건용 마스크를 쓰세요.");
    if (key == QLatin1String("uvIndex"))
        return QCoreApplication::translate("AlertPolicy", "한낮에는 그늘에 머물고, 모자와 자외선 차단제를 챙기세요.");
    return QCoreApplication::translate("AlertPolicy", "알레르기가 있다면 창문을 닫고, 나갈 때는 마스크를 쓰세요.");
}

bool isFineDust(const QString &key)
{
    return key == QLatin1String("pm10") || key == QLatin1String("pm25");
}

// A stable hash of an advisory's identity (the same in every run, unlike qHash's).
quint64 stableHash(const QString &identity)
{
    const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1);
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest.at(i));
    return value;
}

} // namespace

QList<AlertPolicy::Alert> AlertPolicy::evaluate(const QList<Reading> &readings, const QDateTime &now, bool dashboardOpen)
{
    QList<Alert> alerts;
    QStringList dust;  // "미세먼지 나쁨 86", for the one notice of both
    QString where;
    int dustLevel = 0;
    for (const Reading &reading : readings) {
        State &state = m_states[reading.key];
        const bool rose = reading.level >= reading.threshold && reading.level > state.lastLevel;
        state.lastLevel = reading.level;
        if (!rose || dashboardOpen)
            continue; // seen on the open dashboard: not told later either
        const bool quiet = state.toldAt.isValid() && state.toldAt.secsTo(now) < kQuietSeconds && state.toldAt <= now;
        if (quiet && reading.level <= state.toldLevel)
            continue;
        state.toldLevel = reading.level;
        state.toldAt = now;
        const QString level = levelText(reading.key, reading.level);
        if (isFineDust(reading.key)) {
            dust << captionOf(reading.key) + QLatin1Char(' ') + level + (reading.value ? QLatin1Char(' ') + QString::number(*reading.value) : QString());
            dustLevel = std::max(dustLevel, reading.level);
            where = reading.where;
            continue;
        }
        alerts.append({reading.key, reading.level, captionOf(reading.key) + QCoreApplication::translate("AlertPolicy", " 오늘 ") + level,
                       adviceFor(reading.key)});
    }
    if (!dust.isEmpty()) {
        if (!where.isEmpty())
            dust << where;
        alerts.prepend({QStringLiteral("air"), dustLevel, dust.join(QStringLiteral(" · ")), adviceFor(QStringLiteral("pm10"))});
    }
    return alerts;
}

QJsonObject AlertPolicy::memory() const
{
    QJsonObject levels;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        if (it->toldAt.isValid())
            levels.insert(it.key(), QJsonObject{{QStringLiteral("level"), it->toldLevel}, {QStringLiteral("at"), it->toldAt.toUTC().toString(Qt::ISODate)}});
    }
    QJsonArray advisories;
    for (qsizetype i = std::max<qsizetype>(0, m_toldOrder.size() - kKeptAdvisories); i < m_toldOrder.size(); ++i)
        advisories.append(QString::number(m_toldOrder.at(i), 16));
    const auto time = [](const QDateTime &at) { return at.isValid() ? QJsonValue(at.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{{QStringLiteral("levels"), levels},
                       {QStringLiteral("advisories"), advisories},
                       {QStringLiteral("evening"), m_eveningToldOn.isValid() ? QJsonValue(m_eveningToldOn.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("rain"), QJsonObject{{QStringLiteral("start"), time(m_rainToldStart)}, {QStringLiteral("end"), time(m_rainToldEnd)}}}};
}

void AlertPolicy::remember(const QJsonObject &memory)
{
    const QJsonObject levels = memory.value(QLatin1String("levels")).toObject();
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        const QJsonObject told = it.value().toObject();
        const QDateTime at = QDateTime::fromString(told.value(QLatin1String("at")).toString(), Qt::ISODate);
        const int level = told.value(QLatin1String("level")).toInt(-1);
        if (it.key().size() > 64 || !at.isValid() || level < 0 || level > 5)
            continue;
        // Told before this start: it rose then, and is not told again while it stays there
        // (nor within the quiet hours at that level).
        State &state = m_states[it.key()];
        state.toldLevel = level;
        state.toldAt = at;
        state.lastLevel = level;
    }
    const QJsonArray advisories = memory.value(QLatin1String("advisories")).toArray();
    for (qsizetype i = std::max<qsizetype>(0, advisories.size() - kKeptAdvisories); i < advisories.size(); ++i) {
        bool ok = false;
        const quint64 hash = advisories.at(i).toString().toULongLong(&ok, 16);
        if (ok && !m_toldAdvisories.contains(hash)) {
            m_toldAdvisories.insert(hash);
            m_toldOrder.append(hash);
        }
    }
    if (const QDate evening = QDate::fromString(memory.value(QLatin1String("evening")).toString(), Qt::ISODate); evening.isValid())
        m_eveningToldOn = evening;
    const QJsonObject rain = memory.value(QLatin1String("rain")).toObject();
    const QDateTime start = QDateTime::fromString(rain.value(QLatin1String("start")).toString(), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(rain.value(QLatin1String("end")).toString(), Qt::ISODate);
    if (start.isValid() && end.isValid() && start <= end && start.secsTo(end) <= 7 * 86400) {
        m_rainToldStart = start;
        m_rainToldEnd = end;
    }
}

int AlertPolicy::healthLevel(const QString &text)
{
    // The UV scale's steps, whose first four the pollens share.
    return healthRow(HealthRowId::UVIndex).stepOf(text);
}

namespace {

bool isWarning(const forecast::AlarmItem &advisory)
{
    return advisory.issueGbn.contains(QStringLiteral("경보"));
}

void sortWarningsFirst(QList<forecast::AlarmItem> &advisories)
{
    std::stable_sort(advisories.begin(), advisories.end(), [](const auto &a, const auto &b) { return isWarning(a) && !isWarning(b); });
}

} // namespace

QList<forecast::AlarmItem> AlertPolicy::untold(const QList<forecast::AlarmItem> &inForce)
{
    // What was told is remembered by a hash of its identity, the last kRememberedAdvisories,
    // the oldest forgotten first: bounded whatever a reply lists.
    QList<forecast::AlarmItem> fresh;
    for (const forecast::AlarmItem &advisory : inForce) {
        if (firstTime(advisory.identity()))
            fresh.append(advisory);
    }
    return fresh;
}

bool AlertPolicy::firstTime(const QString &identity)
{
    const quint64 hash = stableHash(identity);
    if (m_toldAdvisories.contains(hash))
        return false;
    m_toldAdvisories.insert(hash);
    m_toldOrder.append(hash);
    if (m_toldOrder.size() > kRememberedAdvisories)
        m_toldAdvisories.remove(m_toldOrder.takeFirst());
    return true;
}

std::optional<AlertPolicy::Alert> AlertPolicy::placeAdvisoryAlert(const QList<forecast::AlarmItem> &inForce, const QString &placeId,
                                                                   const QString &placeName)
{
    QList<forecast::AlarmItem> fresh = untold(inForce);
    if (fresh.isEmpty())
        return std::nullopt;
    sortWarningsFirst(fresh);
    const forecast::AlarmItem &first = fresh.first();
    // "초미세먼지 주의보 · 부모님 댁 (대구)": the place by its name, the district as the service names it.
    QString title = outlook::advisoryWhat(first);
    if (fresh.size() > 1)
        title += QCoreApplication::translate("AlertPolicy", " 외 %1건").arg(fresh.size() - 1);
    title += QStringLiteral(" · ") + placeName;
    if (const QString district = outlook::regionText(first.districtName); !district.isEmpty())
        title += QStringLiteral(" (") + district + QLatin1Char(')');
    return Alert{QStringLiteral("advisory-") + placeId, isWarning(first) ? 4 : 3, title, adviceFor(QStringLiteral("pm25"))};
}

QList<AlertPolicy::Alert> AlertPolicy::outlookAlerts(const QList<forecast::AlarmItem> &inForce, const QList<outlook::ForecastLine> &lines,
                                                    const QDateTime &now, bool dashboardOpen, bool evening, const QString &tomorrowRain)
{
    const QTimeZone &seoul = Clock::seoulZone();
    const QDateTime local = now.toTimeZone(seoul);
    QList<Alert> alerts;
    QList<forecast::AlarmItem> fresh = untold(inForce);
    // The new ones in one notice, which replaces the previous one: a warning (경보) before an
    // advisory (주의보), the newest first; "초미세먼지 경보 외 2건 · 서울".
    if (!fresh.isEmpty() && !dashboardOpen) { // an open dashboard shows them in its banner
        sortWarningsFirst(fresh);
        const forecast::AlarmItem &first = fresh.first();
        QString title = outlook::advisoryText(first, local.date());
        if (fresh.size() > 1) {
            title = outlook::advisoryWhat(first) + QCoreApplication::translate("AlertPolicy", " 외 %1건").arg(fresh.size() - 1);
            if (const QString district = outlook::regionText(first.districtName); !district.isEmpty())
                title += QStringLiteral(" · ") + district;
        }
        alerts.append({QStringLiteral("advisory"), isWarning(first) ? 4 : 3, title, adviceFor(QStringLiteral("pm25"))});
    }
    if (!evening || local.time() < QTime(17, 0) || m_eveningToldOn == local.date())
        return alerts;
    int worst = 0;
    QStringList bad;
    for (const outlook::ForecastLine &line : lines) {
        // Only the evening's issue: a morning forecast is not this notice.
        if (line.pollutant == forecast::Pollutant::O3 || !line.issuedAt.isValid() || line.issuedAt.toTimeZone(seoul).date() != local.date()
            || line.issuedAt.toTimeZone(seoul).time().hour() < 17)
            continue;
        for (const outlook::ForecastDay &day : line.days) {
            const int level = outlook::forecastGradeLevel(day.grade);
            if (day.day == local.date().addDays(1) && level >= 3) {
                worst = std::max(worst, level);
                bad << line.caption + QLatin1Char(' ') + day.grade;
            }
        }
    }
    if (worst == 0)
        return alerts;
    m_eveningToldOn = local.date();
    alerts.append({QStringLiteral("forecast"), worst, QCoreApplication::translate("AlertPolicy", "내일 ") + bad.join(QStringLiteral(" · ")) + QCoreApplication::translate("AlertPolicy", " 예보"),
                   tomorrowRain.isEmpty() ? adviceFor(QStringLiteral("pm10")) : tomorrowRain + QLatin1Char('\n') + adviceFor(QStringLiteral("pm10"))});
    return alerts;
}

QList<AlertPolicy::Reading> AlertPolicy::readings(const PlaceState &place, const DashboardModel &model, const air::AirSummary &air)
{
    QList<Reading> out;
    if (air.pm10Grade > 0)
        out.append({QStringLiteral("pm10"), int(air.pm10Grade), 3, air.pm10, air.station});
    if (air.pm25Grade > 0)
        out.append({QStringLiteral("pm25"), int(air.pm25Grade), 3, air.pm25, air.station});
    for (const HealthRow &row : healthRows()) {
        if (!row.live)
            continue;
        const auto today = model.label(row.outlet(HealthDay::Today, HealthPart::Text));
        // A row hidden (in the settings, or out of season) or whose last attempt failed says
        // nothing new.
        if (today.hidden || !today.text || model.row(Row::health(row.id)).failure)
            continue;
        if (const int level = reads::healthStep(place, model, row, HealthDay::Today); level >= 0)
            out.append({row.prefix, level, 3});
    }
    return out;
}

QList<AlertPolicy::Alert> AlertPolicy::together(const QList<Alert> &alerts)
{
    static const QStringList grouped{QStringLiteral("warning"), QStringLiteral("advisory"), QStringLiteral("air")};
    QList<Alert> group, out;
    for (const Alert &alert : alerts)
        (grouped.contains(alert.key) ? group : out) << alert;
    if (group.size() < 2)
        return alerts;
    // The gravest first; at the same level, a warning, then the advisory, then the air.
    std::stable_sort(group.begin(), group.end(), [](const Alert &a, const Alert &b) {
        return a.level != b.level ? a.level > b.level : grouped.indexOf(a.key) < grouped.indexOf(b.key);
    });
    QStringList lines;
    const auto add = [&lines](const QString &text) {
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!lines.contains(line))
                lines << line;
        }
    };
    add(group.first().body);
    for (qsizetype i = 1; i < group.size(); ++i) {
        add(group.at(i).title);
        add(group.at(i).body);
    }
    Alert one{QStringLiteral("together"), group.first().level,
              group.first().title + QCoreApplication::translate("AlertPolicy", " 외 %1건").arg(group.size() - 1), lines.join(QLatin1Char('\n'))};
    out.prepend(one);
    return out;
}

} // namespace sorvel
