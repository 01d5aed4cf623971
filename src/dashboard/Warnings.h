// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/WeatherWarnings.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The weather warnings (기상특보) of a place: its warning zone, from the province and city of
// its address in one table (WarningZones.cpp), and what of the zone's announcements is in force.
namespace sorvel::warnings {

// A place's warning zone: the finest zone the table knows for it (a city, a county, a part of
// Seoul), and the zones it lies in, finest first ("L1011900" 수원시, then "L1010000" 경기도).
struct WarningZone {
    QString code;          // asked for: the finest
    QStringList codes;     // the zone and the ones it lies in: an announcement for any of them applies
    QString name;          // the finest zone's name: "수원시"
};
// The zone of a province ("경기도", "서울특별시") and city ("수원시 영통구", "강남구"); nothing for
// a province that is none of Korea's (or empty).
std::optional<WarningZone> warningZone(const QString &province, const QString &city);
// Whether a code is one of the table's zones (a code read back from a file is checked so).
bool isWarningZone(const QString &code);

// A warning in force: the newest announcement of its kind for one of the place's zones.
struct Warning {
    int kind = 0;       // warnVar
    int level = 0;      // 0 주의보, 1 경보
    QString zone;       // its zone's code
    QString area;       // the zone's name as the service wrote it: "서울"
    QDateTime since;    // its start (Asia/Seoul), else when it was announced
    QDateTime until;    // its announced end; invalid when none was given
    QDateTime announced;
    QString identity;   // of the announcement that put it in force as it is
    int command = 0;    // that announcement's: 1 발표, 2 대치, 5 연장, 6 변경
    bool raised = false; // a replacement that made it a 경보
};
// A warning lifted: the newest announcement of its kind lifts it.
struct Lifted {
    int kind = 0;
    int level = 0;
    QString area;
    QDateTime announced;
    QString identity;
};

// What is in force for a place in `zones` (WarningZone::codes) from the announcements of the
// last days: per zone and kind, the newest announcement that was not called off (by tmFc, then
// tmSeq) decides. An issue (발표), a replacement (대치), an extension (연장) or a change (변경)
// keeps it in force at its level; a lift (해제, 대치해제, 변경해제) ends it. Worst first: 경보
// before 주의보, then by kind (태풍, 호우, 대설, 폭염, 한파, …), then the newest.
QList<Warning> warningsInForce(const QList<warnings::Announcement> &announcements, const QStringList &zones);
// The warnings lifted by their zone's and kind's newest announcement, the newest first.
QList<Lifted> warningsLifted(const QList<warnings::Announcement> &announcements, const QStringList &zones);

// "한파", "Cold wave"; an unknown kind by its code ("특보 13"; see sayUnknownKinds).
QString warningKindText(int kind);
// Says in the log the kinds of a reply that have no word yet (shown by their codes): one line
// for the reply, each kind once per run.
void sayUnknownKinds(const QList<warnings::Announcement> &announcements);
// "한파주의보", "Cold wave advisory", "호우경보", "Heavy rain warning".
QString warningWhat(int kind, int level);
// "한파주의보 · 서울 · 12-14 21:00부터".
QString warningText(const Warning &warning);
// What to do under a warning of the kind, in a line (한파: pipes and warmth; an unknown kind: a
// general line).
QString warningAdvice(int kind);
// The kind and level as the JSON names them: "coldWave", "advisory" / "warning".
QString warningKindKey(int kind);
QString warningLevelKey(int level);

// How many lines of what is in force (warnings and advisories) a banner, a tooltip or a terminal
// lists before "외 N건".
inline constexpr int kAdvisoriesListed = 3;
// The warnings and the air's advisories as the banner, the tooltip and the terminal list them:
// "⚠ " before each line, the warnings first, kAdvisoriesListed lines in all, then "⚠ 외 N건".
QStringList alertLines(const QList<Warning> &warnings, const QStringList &advisoryTexts);

// What the cache keeps: every zone's announcements as received, and read back (bounded and
// checked: only the table's zones).
QJsonObject warningsToJson(const QHash<QString, QList<warnings::Announcement>> &byZone);
QHash<QString, QList<warnings::Announcement>> warningsFromJson(const QJsonObject &json);

} // namespace sorvel::warnings
