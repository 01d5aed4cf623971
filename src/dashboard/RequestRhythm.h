// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Service.h"

#include "core/Coordinate.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// How often each data set of the dashboard can change, and so when it is asked for again: one
// table, below, with the providers' publication rhythm. A refresh asks only for the data sets
// that are due; the others keep their values and their age.
namespace sorvel::rhythm {

enum class DataSet {
    Address,        // Kakao: the road address
    AreaCode,       // Kakao: the administrative area code of the health indices
    Stations,       // Kakao's TM conversion and AirKorea's nearest stations
    Weather,        // OpenWeatherMap's current weather
    Air,            // AirKorea's real-time values at the nearest station
    MetalToday,     // the heavy-metal pages of today
    MetalYesterday, // the heavy-metal pages of yesterday (today's grading)
    HealthIndex,    // the food-poisoning and common-cold indices
    Uv,             // the UV index
    Pollen,         // the pollen indices, in their seasons
    Water,          // the tap-water quality of the chosen facility
    AirForecast,    // AirKorea's daily forecasts
    WeeklyForecast, // AirKorea's weekly PM2.5 forecast
    Advisories,     // AirKorea's advisories
    Nowcast,        // the weather service's hour observation
    UltraShort,     // its ultra-short forecast
    ShortTerm,      // its short-term forecast
    Warnings,       // its weather warnings, per warning zone
    MidTerm,        // its mid-term forecast (the days after the short-term's), per region
    Earthquakes,    // its earthquake notices, country-wide
    Typhoons,       // its typhoon bulletins, country-wide
};

// Where a data set's values are shown: as its section's whole, or as a row (dashboard/Row.h)
// of the health section, of the outlook (the forecast lines, the advisories, the warnings) or
// of the weather forecast. A panel refreshes for the rows of its own.
enum class Panel { Section, Health, Outlook, WeatherForecast };

struct Rule {
    enum class Kind {
        Place,    // changes only where the position moves more than kPlaceMetres
        Interval, // asked at most every `minutes`
        Issues,   // published `minutes` after each of `hours` (Asia/Seoul)
    };
    DataSet set;
    const char *name;    // the data set in the cache and the benchmark: "air"
    // Its row of a section, with an age and a failure of its own (dashboard/Row.h): the row's
    // name, "" for one row per part (a pollutant's forecast line, a health index), nullptr for
    // none (the data set is its section's whole).
    const char *rowName;
    Panel panel;
    services::Service service; // the service its requests count against (services/Quota.h)
    Kind kind;
    int minutes;
    QList<int> hours;
    const char *why;     // where the rhythm comes from
};

// Every data set, in the order above.
const QList<Rule> &table();
const Rule &rule(DataSet set);

// A move shorter than this keeps the address, the area code and the nearest stations.
inline constexpr double kPlaceMetres = 100.0;
// While the newest hour of the real-time values is still missing, they are asked again this
// often within the hour.
inline constexpr int kAirRetryMinutes = 15;

// The newest publication of an Issues data set at or before `now` (UTC; invalid for the other
// kinds).
QDateTime latestPublication(DataSet set, const QDateTime &now);
// Whether data received at `received` (UTC; invalid: never) are to be asked for again at `now`:
// never received, a newer publication out since, the interval over, or a clock that went back
// (received ahead of now). A Place data set is due only when never received (moves are
// checked by hasMoved()).
bool isDue(DataSet set, const QDateTime &received, const QDateTime &now);
// The publications of a day (Seoul) of an Issues data set, or the number of intervals in a day.
int publicationsPerDay(DataSet set);

// The distance between two positions in metres (haversine), and whether `here` is more than
// kPlaceMetres from `before` (always when there is no `before`).
double metresBetween(const Coordinate &a, const Coordinate &b);
bool hasMoved(const std::optional<Coordinate> &before, const Coordinate &here);

// What the dashboard remembers of its requests: when each data set (or one row of it, keyed
// "health.cold", "pollen.oak" …) was last received, where the data sets of the place were, and
// when the real-time values were last asked. Kept in the cache, so that a restart or a one-shot
// run in the same place asks only for what is due.
struct Memory {
    QHash<QString, QDateTime> received; // UTC
    QHash<QString, Coordinate> at;      // the position a Place data set (or the weather) was received for
    QDateTime airAsked;                 // the last request for the real-time values (UTC)

    QDateTime receivedAt(const QString &key) const { return received.value(key); }
    bool due(DataSet set, const QString &key, const QDateTime &now) const { return isDue(set, received.value(key), now); }
    // Due at this position: never received, or received more than kPlaceMetres away.
    bool dueHere(const QString &key, const Coordinate &here) const;
    void receive(const QString &key, const QDateTime &now, std::optional<Coordinate> here = std::nullopt);
    // A failed request leaves its data set due.
    void forget(const QString &key) { received.remove(key); }

    QJsonObject toJson() const;
    static Memory fromJson(const QJsonObject &json);
};

// The key of a data set's whole in the memory: its name.
inline QString key(DataSet set)
{
    return QString::fromLatin1(rule(set).name);
}

} // namespace sorvel::rhythm
