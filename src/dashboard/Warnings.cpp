// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Warnings.h"

#include "core/DateText.h"
#include "core/Log.h"
#include "dashboard/ForecastRegion.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <map>

namespace sorvel::warnings {
namespace {

struct Kind {
    int code;
    const char *key;    // the JSON's name
    const char *text;   // the service's word
    const char *advice; // what to do under it, in a line (translated in the notices' context)
};
// In the order a banner lists them when two are at the same level: what endangers life first.
constexpr Kind kKinds[] = {
    {7, "typhoon", QT_TRANSLATE_NOOP("Warnings", "태풍"),
     QT_TRANSLATE_NOOP("AlertPolicy", "바깥 활동을 삼가고, 창문을 단단히 닫고, 해안과 저지대를 피하세요.")},
    {2, "heavyRain", QT_TRANSLATE_NOOP("Warnings", "호우"),
     QT_TRANSLATE_NOOP("AlertPolicy", "하천변·저지대·지하 공간을 피하고, 물이 불어난 길은 건너지 마세요.")},
    {8, "heavySnow", QT_TRANSLATE_NOOP("Warnings", "대설"),
     QT_TRANSLATE_NOOP("AlertPolicy", "눈길 미끄럼에 주의하고, 비닐하우스·지붕의 눈을 미리 치우세요.")},
    {12, "heatWave", QT_TRANSLATE_NOOP("Warnings", "폭염"),
     QT_TRANSLATE_NOOP("AlertPolicy", "물을 자주 마시고, 한낮에는 그늘이나 시원한 곳에서 쉬세요.")},
    {3, "coldWave", QT_TRANSLATE_NOOP("Warnings", "한파"),
     QT_TRANSLATE_NOOP("AlertPolicy", "수도관 동파에 대비하고, 바깥에서는 몸을 따뜻하게 하세요.")},
    {1, "strongWind", QT_TRANSLATE_NOOP("Warnings", "강풍"),
     QT_TRANSLATE_NOOP("AlertPolicy", "간판·화분처럼 날아갈 수 있는 물건을 치우거나 묶어 두세요.")},
    {5, "stormSurge", QT_TRANSLATE_NOOP("Warnings", "폭풍해일"), QT_TRANSLATE_NOOP("AlertPolicy", "해안과 방파제에 가까이 가지 마세요.")},
    {6, "highSeas", QT_TRANSLATE_NOOP("Warnings", "풍랑"), QT_TRANSLATE_NOOP("AlertPolicy", "해안과 방파제에 가까이 가지 마세요.")},
    {9, "yellowDust", QT_TRANSLATE_NOOP("Warnings", "황사"),
     QT_TRANSLATE_NOOP("AlertPolicy", "바깥 활동을 줄이고, 나갈 때는 보건용 마스크를 쓰세요.")},
    {4, "dryAir", QT_TRANSLATE_NOOP("Warnings", "건조"), QT_TRANSLATE_NOOP("AlertPolicy", "불씨를 조심하고, 산과 들에서는 불을 피우지 마세요.")},
};

const Kind *kindOf(int code)
{
    for (const Kind &kind : kKinds) {
        if (kind.code == code)
            return &kind;
    }
    return nullptr;
}

int rankOf(int code)
{
    for (qsizetype i = 0; i < qsizetype(std::size(kKinds)); ++i) {
        if (kKinds[i].code == code)
            return int(i);
    }
    return int(std::size(kKinds));
}

bool keepsInForce(int command)
{
    return command == 1 || command == 2 || command == 5 || command == 6; // 발표, 대치, 연장, 변경
}

// The service's times, yyyyMMddHHmm in Seoul; invalid for none.
QDateTime timeOf(const QString &digits)
{
    return digits.isEmpty() ? QDateTime() : readDate(digits, QStringLiteral("yyyyMMddHHmm")).value_or(QDateTime());
}

using Key = std::pair<QString, qint64>; // tmFc, tmSeq: the order of a zone's announcements
Key orderOf(const warnings::Announcement &a)
{
    return {a.tmFc, a.tmSeq};
}

// Each zone's and kind's announcements that count (not called off), oldest first.
std::map<std::pair<QString, int>, QList<warnings::Announcement>> byZoneAndKind(const QList<warnings::Announcement> &announcements,
                                                                               const QStringList &zones)
{
    std::map<std::pair<QString, int>, QList<warnings::Announcement>> out;
    for (const warnings::Announcement &a : announcements) {
        if (a.cancel == 1 || !zones.contains(a.areaCode) || !timeOf(a.tmFc).isValid())
            continue;
        out[{a.areaCode, a.warnVar}].append(a);
    }
    for (auto &[key, list] : out)
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return orderOf(a) < orderOf(b); });
    return out;
}

} // namespace

QList<Warning> warningsInForce(const QList<warnings::Announcement> &announcements, const QStringList &zones)
{
    QHash<int, Warning> byKind;
    for (const auto &[key, list] : byZoneAndKind(announcements, zones)) {
        // The newest announcement decides; of several made together (a replacement lifts one
        // level and issues the other), one that keeps the warning in force wins, at its level.
        const Key newest = orderOf(list.last());
        const warnings::Announcement *deciding = nullptr;
        for (const warnings::Announcement &a : list) {
            if (orderOf(a) == newest && keepsInForce(a.command) && (!deciding || a.warnStress > deciding->warnStress))
                deciding = &a;
        }
        if (!deciding)
            continue;
        // Since: the start of the run of announcements that kept it in force at this level (an
        // extension keeps the start; a raise to 경보 starts the 경보), each announcement's
        // start, else when it was made.
        QDateTime since;
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const warnings::Announcement &a = list.at(i);
            if (orderOf(a) == newest && a.warnStress != deciding->warnStress)
                continue; // the other half of a replacement
            if (!keepsInForce(a.command) || a.warnStress != deciding->warnStress)
                break;
            since = timeOf(a.startTime).isValid() ? timeOf(a.startTime) : timeOf(a.tmFc);
        }
        Warning w;
        w.kind = deciding->warnVar;
        w.level = deciding->warnStress == 1 ? 1 : 0;
        w.zone = deciding->areaCode;
        w.area = deciding->areaName;
        w.since = since;
        w.until = timeOf(deciding->endTime);
        w.announced = timeOf(deciding->tmFc);
        w.identity = deciding->identity();
        w.command = deciding->command;
        w.raised = deciding->command == 2 && w.level == 1;
        // The same kind for the city and its province: the higher level, then the newer.
        const auto it = byKind.constFind(w.kind);
        if (it == byKind.constEnd() || std::pair(w.level, w.announced) > std::pair(it->level, it->announced))
            byKind.insert(w.kind, w);
    }
    QList<Warning> out = byKind.values();
    std::sort(out.begin(), out.end(), [](const Warning &a, const Warning &b) {
        if (a.level != b.level)
            return a.level > b.level;
        if (rankOf(a.kind) != rankOf(b.kind))
            return rankOf(a.kind) < rankOf(b.kind);
        return a.announced > b.announced;
    });
    return out;
}

QList<Lifted> warningsLifted(const QList<warnings::Announcement> &announcements, const QStringList &zones)
{
    QList<Lifted> out;
    const QList<Warning> inForce = warningsInForce(announcements, zones);
    for (const auto &[key, list] : byZoneAndKind(announcements, zones)) {
        const warnings::Announcement &last = list.last();
        const bool stillInForce = std::any_of(inForce.begin(), inForce.end(), [&](const Warning &w) { return w.kind == last.warnVar; });
        if (keepsInForce(last.command) || stillInForce)
            continue;
        out.append({last.warnVar, last.warnStress == 1 ? 1 : 0, last.areaName, timeOf(last.tmFc), last.identity()});
    }
    std::sort(out.begin(), out.end(), [](const Lifted &a, const Lifted &b) { return a.announced > b.announced; });
    return out;
}

QString warningKindText(int code)
{
    if (const Kind *kind = kindOf(code))
        return QCoreApplication::translate("Warnings", kind->text);
    // A kind the service added since: shown by its code (said in the log when a reply has it).
    return QCoreApplication::translate("Warnings", "특보 %1").arg(code);
}

void sayUnknownKinds(const QList<warnings::Announcement> &announcements)
{
    // Once per run for each kind, and one line for a reply however many it brings.
    static QSet<int> said;
    QList<int> fresh;
    for (const warnings::Announcement &a : announcements) {
        if (!kindOf(a.warnVar) && !said.contains(a.warnVar)) {
            said.insert(a.warnVar);
            fresh << a.warnVar;
        }
    }
    if (fresh.size() == 1) {
        SV_WARN(QStringLiteral("[WthrWrnInfo] Warning, Unknown Warning Kind %1 Is Shown By Its Code.").arg(fresh.first()));
    } else if (fresh.size() > 1) {
        QStringList codes;
        for (qsizetype i = 0; i < fresh.size() && i < 5; ++i)
            codes << QString::number(fresh.at(i));
        SV_WARN(QStringLiteral("[WthrWrnInfo] Warning, %1 Unknown Warning Kinds (%2%3) Are Shown By Their Codes.")
                    .arg(fresh.size())
                    .arg(codes.join(QStringLiteral(", ")), fresh.size() > 5 ? QStringLiteral(", …") : QString()));
    }
}

QString warningWhat(int kind, int level)
{
    const QString levelText = level == 1 ? QCoreApplication::translate("Warnings", "경보") : QCoreApplication::translate("Warnings", "주의보");
    // "한파주의보", "Cold wave advisory"; a kind by its code keeps a space: "특보 13 주의보".
    return kindOf(kind) ? QCoreApplication::translate("Warnings", "%1%2").arg(warningKindText(kind), levelText)
                        : warningKindText(kind) + QLatin1Char(' ') + levelText;
}

QString warningText(const Warning &warning)
{
    QStringList parts{warningWhat(warning.kind, warning.level)};
    if (!warning.area.isEmpty())
        parts << outlook::regionText(warning.area);
    if (warning.since.isValid())
        parts << QCoreApplication::translate("Warnings", "%1부터").arg(formatDate(warning.since, QStringLiteral("MM-dd HH:mm")));
    return parts.join(QStringLiteral(" · "));
}

QString warningAdvice(int code)
{
    const Kind *kind = kindOf(code);
    return kind ? QCoreApplication::translate("AlertPolicy", kind->advice)
                : QCoreApplication::translate("AlertPolicy", "기상청 특보입니다. 바깥 활동에 주의하세요.");
}

QString warningKindKey(int code)
{
    const Kind *kind = kindOf(code);
    return kind ? QString::fromLatin1(kind->key) : QStringLiteral("kind%1").arg(code);
}

QString warningLevelKey(int level)
{
    return level == 1 ? QStringLiteral("warning") : QStringLiteral("advisory");
}

QStringList alertLines(const QList<Warning> &warnings, const QStringList &advisoryTexts)
{
    QStringList all;
    for (const Warning &warning : warnings)
        all << warningText(warning);
    all << advisoryTexts;
    QStringList lines;
    for (qsizetype i = 0; i < all.size() && i < kAdvisoriesListed; ++i)
        lines << QStringLiteral("⚠ ") + all.at(i);
    if (all.size() > kAdvisoriesListed)
        lines << QStringLiteral("⚠ ") + QCoreApplication::translate("AirOutlook", "외 %1건").arg(all.size() - kAdvisoriesListed);
    return lines;
}

// --- the cache --------------------------------------------------------------------------------

namespace {

constexpr qsizetype kKeptPerZone = 200;
constexpr qsizetype kKeptZones = 32;

QJsonObject announcementJson(const warnings::Announcement &a)
{
    return QJsonObject{{QStringLiteral("areaCode"), a.areaCode}, {QStringLiteral("areaName"), a.areaName},
                       {QStringLiteral("warnVar"), a.warnVar},   {QStringLiteral("warnStress"), a.warnStress},
                       {QStringLiteral("command"), a.command},   {QStringLiteral("cancel"), a.cancel},
                       {QStringLiteral("startTime"), a.startTime}, {QStringLiteral("endTime"), a.endTime},
                       {QStringLiteral("allEndTime"), a.allEndTime}, {QStringLiteral("stnId"), a.stnId},
                       {QStringLiteral("tmFc"), a.tmFc},         {QStringLiteral("tmSeq"), a.tmSeq}};
}

} // namespace

QJsonObject warningsToJson(const QHash<QString, QList<warnings::Announcement>> &byZone)
{
    // As much as the reader takes back, no more.
    QJsonObject out;
    for (auto it = byZone.begin(); it != byZone.end() && out.size() < kKeptZones; ++it) {
        if (!isWarningZone(it.key()))
            continue;
        QJsonArray list;
        for (const warnings::Announcement &a : it.value().first(std::min(it.value().size(), kKeptPerZone)))
            list.append(announcementJson(a));
        out.insert(it.key(), list);
    }
    return out;
}

QHash<QString, QList<warnings::Announcement>> warningsFromJson(const QJsonObject &json)
{
    QHash<QString, QList<warnings::Announcement>> out;
    for (auto it = json.begin(); it != json.end() && out.size() < kKeptZones; ++it) {
        if (!isWarningZone(it.key()))
            continue;
        // Read back by the service's own row reader: what does not fit is left out.
        QList<warnings::Announcement> list;
        const QJsonArray array = it.value().toArray();
        for (qsizetype i = 0; i < array.size() && i < kKeptPerZone; ++i) {
            json::Reader reader(array.at(i).toObject());
            warnings::Announcement a;
            warnings::decode(reader, a);
            if (reader.ok())
                list.append(a);
        }
        out.insert(it.key(), list);
    }
    return out;
}

} // namespace sorvel::warnings
