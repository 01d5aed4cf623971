// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/DashboardModel.h"
#include "dashboard/PlaceState.h"
#include "dashboard/AirSummary.h"
#include "dashboard/AirOutlook.h"
#include "dashboard/Warnings.h"
#include "dashboard/WeatherForecast.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace sorvel {

// When the desktop is told that the air or today's UV or pollen turned bad. Each pollutant or
// index has a level (a grade 1 to 4, or a level 0 낮음 to 4 위험) and the level from which it
// is told. It is told when its level rises to or past that one: once per rise, and not again
// within three hours unless the level rises further. While the dashboard is open nothing is
// told (the user sees it), and what was shown there is not told later.
class AlertPolicy
{
public:
    struct Reading {
        QString key;  // "pm10", "pm25", "uvIndex", "oakPollen", …
        int level = 0;
        int threshold = 0;
        std::optional<qint64> value; // the fine dust's concentration, in ㎍/㎥
        QString where;                // the station the fine dust was measured at
    };
    struct Alert {
        QString key;
        int level = 0;
        QString title;
        QString body;
    };
    static constexpr qint64 kQuietSeconds = 3 * 3600;

    // The alerts for these readings at `now`; remembers what it told and saw. PM10 and PM2.5
    // turning bad together are one alert (key "air"): "미세먼지 나쁨 86 · 초미세먼지 나쁨 47 · 중구".
    QList<Alert> evaluate(const QList<Reading> &readings, const QDateTime &now, bool dashboardOpen);

    // What was told, to be kept across starts (a login would otherwise tell the same advisory
    // again): the levels told and when, the advisories told (the newest kKeptAdvisories, by a
    // stable hash of their identity) and the day of the evening notice. remember() takes it back,
    // checking every part.
    QJsonObject memory() const;
    void remember(const QJsonObject &memory);
    static constexpr qsizetype kKeptAdvisories = 512;

    // What the dashboard shows now: the newest measured PM10 and PM2.5 grades (told from 나쁨),
    // and today's UV index and pollens (told from 매우높음), with their texts.
    static QList<Reading> readings(const PlaceState &place, const DashboardModel &model, const air::AirSummary &air);
    // The level of a health row's text ("[오늘] 매우높음" is 3); -1 for none.
    static int healthLevel(const QString &text);

    // What is coming: the advisories in force in the region that are new since the last call,
    // in one notice ("초미세먼지 경보 외 2건 · 서울"; an open dashboard shows them in its
    // banner: seen, not told later); and, with `evening` on, once a day from 17
    // o'clock, tomorrow's PM10 or PM2.5 forecast at 나쁨 or worse from that day's 17 o'clock
    // issue.
    // `tomorrowRain` (tomorrowRainText()), when not empty, is said in the evening's notice too.
    QList<Alert> outlookAlerts(const QList<forecast::AlarmItem> &inForce, const QList<outlook::ForecastLine> &lines,
                               const QDateTime &now, bool dashboardOpen, bool evening, const QString &tomorrowRain = {});

    // The weather warnings of the saved places (the current one first). A warning issued, or
    // raised to 경보 by a replacement, is told once per announcement, all of a refresh in one
    // notice (key "warning", level 4 for a 경보, else 3): "한파주의보 · 서울 · 12-14 21:00부터",
    // another place's by its name. An extension or a change is not told again. A warning lifted
    // in the last kLiftedHours is told in a quieter notice (key "warning-lifted", level 2). While
    // the dashboard is open the current place's are in its banner: seen, not told later.
    struct PlaceWarnings {
        QString placeName; // empty for the current place
        QList<warnings::Warning> inForce;
        QList<warnings::Lifted> lifted;
    };
    QList<Alert> warningAlerts(const QList<PlaceWarnings> &places, const QDateTime &now, bool dashboardOpen);

    // What comes at one refresh, as the desktop is to show it: a weather warning, a fine-dust
    // advisory and bad air together are one notice ("together"): the gravest's title with
    // "외 N건", the others' titles under it, and each piece of advice once. Anything else, or
    // one of them alone, stays as it is.
    static QList<Alert> together(const QList<Alert> &alerts);
    static constexpr int kLiftedHours = 6;
    // Rain or snow (PTY above 0, or a probability of kRainProbability % or more) starting within
    // the next three hours after a dry hour, once per spell: "15시부터 비 · 강수확률 70% · 우산을
    // 챙기세요" (key "rain"). A spell goes on while fewer than three dry hours part it from the one told.
    std::optional<Alert> rainAlert(const QList<weather::HourForecast> &hours, const QDateTime &now);
    static constexpr int kRainProbability = 60;
    // Tomorrow's rain or snow for the evening's notice: "내일 09시부터 비 · 강수확률 70%"; empty when dry.
    static QString tomorrowRainText(const QList<weather::HourForecast> &hours, const QDate &today);

    // The advisories in force at another saved place, new since they were last told, in one
    // notice naming the place: "초미세먼지 주의보 · 부모님 댁 (대구)". Told whether the dashboard is
    // open or not (its banner is the current place's).
    std::optional<Alert> placeAdvisoryAlert(const QList<forecast::AlarmItem> &inForce, const QString &placeId, const QString &placeName);

    // The earthquakes and typhoons that concern the saved places (the current one first), each
    // told once across starts. A quake of the last hours once per magnitude reported (a revised
    // magnitude edits the same notice, key "quake-<time>"), critical within kQuakeCriticalKm of a
    // place or at intensity Ⅳ or more in its province; a typhoon once per place when its 15 m/s
    // winds reach it (now or on the track) or it is to pass within kTyphoonNoticeKm in the next
    // 48 hours (key "typhoon-<number>", critical when the winds reach one).
    QList<Alert> quakeAlerts(const hazards::Kept &kept, const QList<hazards::Where> &places, const QDateTime &now);
    QList<Alert> typhoonAlerts(const hazards::Kept &kept, const QList<hazards::Where> &places, const QDateTime &now);
    static constexpr int kQuakeCriticalKm = 100;
    static constexpr int kTyphoonNoticeKm = 300;

private:
    // The advisories not told yet, remembered as told from now on.
    QList<forecast::AlarmItem> untold(const QList<forecast::AlarmItem> &inForce);
    // Whether this identity is told for the first time (it is remembered as told from now on).
    bool firstTime(const QString &identity);

    struct State {
        int lastLevel = 0;
        int toldLevel = 0;
        QDateTime toldAt;
    };
    QHash<QString, State> m_states;
    static constexpr qsizetype kRememberedAdvisories = 4096;
    QSet<quint64> m_toldAdvisories; // stable hashes of their identities
    QList<quint64> m_toldOrder;     // the same, oldest first
    QDate m_eveningToldOn;
    QDateTime m_rainToldStart, m_rainToldEnd; // the spell told (its first and last wet hour)
};

} // namespace sorvel
