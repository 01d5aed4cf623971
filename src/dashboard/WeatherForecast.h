// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "core/KmaGrid.h"
#include "services/ShortTermForecast.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QJsonArray;

// The next hours and days from the weather service's short-term forecasts, and the hour's
// observation, as values, and their JSON (the cache's and the snapshot's). Read from the rows
// in ForecastRows.h, said in words in WeatherWords.h.
namespace sorvel::weather {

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

// Half a day of the mid-term forecast: its sky, its rain and its chance of rain.
struct HalfDay {
    int sky = 0;
    int rainType = -1;
    std::optional<int> probability;
    friend bool operator==(const HalfDay &, const HalfDay &) = default;
};

struct DayForecast {
    QDate day;
    std::optional<double> minimum; // TMN, else the lowest hourly temperature of the day
    std::optional<double> maximum; // TMX, else the highest
    int sky = 0;                   // the cloudiest of the day (a mid-term day: its afternoon's)
    int rainType = -1;             // the worst of the day
    std::optional<int> probability; // the highest of the day
    // Which forecast says it; the short-term's hours it was read from (0: not known).
    enum class Source { ShortTerm, MidTerm };
    Source source = Source::ShortTerm;
    int hours = 0;
    // A mid-term day with a morning and an afternoon has both; the later days have neither.
    std::optional<HalfDay> morning;
    std::optional<HalfDay> afternoon;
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

// A region's mid-term days and the issue they are of.
struct MidTermDays {
    QDateTime issue;
    QList<DayForecast> days;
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
    // The mid-term forecast's days for the place's regions (MidTermRegion::key), and the issue
    // they are of.
    QDateTime midTermIssue;
    QString midTermRegion;
    QList<DayForecast> midTerm;
    // The other saved places' regions' days, asked with the place's (by MidTermRegion::key).
    QHash<QString, MidTermDays> midTermElsewhere;
};

// What the place left knew of the mid-term forecast, carried to the next place shown: its own
// region's days where newer than the next one's, and every other region's newest (none asked
// twice in one issue for a switch).
void carryMidTerm(const WeatherOutlook &left, WeatherOutlook &next);

// An observation as the cache keeps it, and read back (nothing without a valid hour).
QJsonObject observationToJson(const Observation &observation);
std::optional<Observation> observationFromJson(const QJsonObject &json);

// The outlook as the cache keeps it and read back (texts and numbers, anything else ignored).
QJsonObject weatherOutlookToJson(const WeatherOutlook &outlook);
WeatherOutlook weatherOutlookFromJson(const QJsonObject &json);

} // namespace sorvel::weather
