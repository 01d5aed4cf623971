// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "core/KmaGrid.h"
#include "services/ShortTermForecast.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QJsonArray;

// The next hours and days from the weather service's short-term forecasts, and the hour's
// observation: read from the replies' rows into hours and days, merged, and said in words.
namespace sorvel::sections {

// SKY: 1 맑음, 3 구름많음, 4 흐림 (0: not given). PTY of the forecasts: 0 없음, 1 비, 2 비/눈,
// 3 눈, 4 소나기; of the observations also 5 빗방울, 6 빗방울눈날림, 7 눈날림 (-1: not given).
struct HourForecast {
    QDateTime at; // the hour (Asia/Seoul)
    std::optional<double> temperature;
    int sky = 0;
    int rainType = -1;
    std::optional<int> probability; // POP, %
    kma::Amount rain;               // PCP, or RN1 of the ultra-short forecast
    kma::Amount snow;               // SNO
    bool ultraShort = false;        // from the ultra-short forecast
};

struct DayForecast {
    QDate day;
    std::optional<double> minimum; // TMN, else the lowest hourly temperature of the day
    std::optional<double> maximum; // TMX, else the highest
    int sky = 0;                   // the cloudiest of the day
    int rainType = -1;             // the worst of the day
    std::optional<int> probability; // the highest of the day
};

struct Observation {
    QDateTime at; // the hour observed
    std::optional<double> temperature; // T1H
    std::optional<double> humidity;    // REH
    std::optional<double> windSpeed;   // WSD, m/s
    std::optional<double> windDirection; // VEC, degrees
    kma::Amount rain;                  // RN1, the last hour
    int rainType = -1;                 // PTY
};

// Everything received, as the cache keeps it: the grid point it is for, the issue each
// operation's rows are of, the hours of each forecast and the days.
struct WeatherOutlook {
    std::optional<kma::GridPoint> grid;
    QDateTime nowcastIssue;
    QDateTime ultraShortIssue;
    QDateTime shortTermIssue;
    std::optional<Observation> observation;
    QList<HourForecast> ultraShort;
    QList<HourForecast> shortTerm;
    QList<DayForecast> days;
};

// The rows of a forecast reply by hour, in time order; hours without any value are left out.
QList<HourForecast> hoursOf(const QList<kma::Item> &items, bool ultraShort);
// The days of a short-term forecast reply, in day order.
QList<DayForecast> daysOf(const QList<kma::Item> &items);
// The observation's values, or nothing when the rows hold none.
std::optional<Observation> observationOf(const QList<kma::Item> &items);
// The days of a newer reply replace those it has; days it no longer has (today after the late
// issues) stay, from `today` on.
QList<DayForecast> mergeDays(const QList<DayForecast> &older, const QList<DayForecast> &newer, const QDate &today);

// One hourly list from both forecasts, after `from`: where both have an hour, the ultra-short
// one's values win, and what it does not give (the probability, snow) comes from the other.
QList<HourForecast> mergeHours(const QList<HourForecast> &ultraShort, const QList<HourForecast> &shortTerm, const QDateTime &from);
// The strip under the current weather: the next 24 hours from `now`, every hour for the first
// six, then every three hours.
QList<HourForecast> stripHours(const QList<HourForecast> &merged, const QDateTime &now);
// Today, tomorrow and the day after.
QList<DayForecast> threeDays(const QList<DayForecast> &days, const QDate &today);

// "맑음", "구름많음", "흐림"; "비", "비/눈", "눈", "소나기", "빗방울", "빗방울눈날림", "눈날림";
// empty for codes not known.
QString skyText(int sky);
QString rainTypeText(int rainType);
// What the hour looks like: the rain when there is any, else the sky ("비", "구름많음").
QString conditionText(int sky, int rainType);
// The icon's name in the set: "clear-day", "clear-night", "partly-cloudy-day",
// "partly-cloudy-night", "cloudy", "rain", "sleet", "snow", "shower-day", "shower-night";
// empty when neither the sky nor the rain is known.
QString iconName(int sky, int rainType, bool night);
// The resource of that icon: ":/weather/rain.svg".
QString iconResource(const QString &name);

// Sunrise and sunset at a place on a day (NOAA's approximation, within a minute or two), in
// Asia/Seoul; nothing in polar day or night.
std::optional<std::pair<QDateTime, QDateTime>> sunTimes(const QDate &day, const Coordinate &place);
// Whether the sun is down at that moment (before sunrise or from sunset), at the place.
bool isNight(const QDateTime &at, const Coordinate &place);

// "15시" (the hour), "내일 03시" after midnight of today; for the strip and the lines.
QString hourLabel(const QDateTime &at, const QDate &today);
// "3°", "-2°": a whole-degree temperature; "-" when none.
QString degreesText(std::optional<double> temperature);
// The temperature now, to a tenth: "-1.9°"; "-" for none. Forecasts are in whole degrees.
QString temperatureText(std::optional<double> temperature);
// The hour in a few words: "15시 구름많음 3° 30% ~1mm".
QString hourText(const HourForecast &hour, const QDate &today);
// The first `count` hours in one line, joined with " · ".
QString hoursLine(const QList<HourForecast> &strip, int count, const QDate &today);
// "오늘 -3°/5° 구름많음 20%".
QString dayLabel(const QDate &day, const QDate &today);
QString dayText(const DayForecast &day, const QDate &today);

// The outlook as the cache keeps it and read back (texts and numbers, anything else ignored).
QJsonObject weatherOutlookToJson(const WeatherOutlook &outlook);
WeatherOutlook weatherOutlookFromJson(const QJsonObject &json);
// The snapshot's hourly and daily arrays.
QJsonArray hourlyJson(const QList<HourForecast> &hours);
QJsonArray dailyJson(const QList<DayForecast> &days);

} // namespace sorvel::sections
