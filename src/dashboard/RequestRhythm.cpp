// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/RequestRhythm.h"

#include "core/Clock.h"

#include <QJsonObject>

#include <cmath>

namespace sorvel::rhythm {
namespace {

using Kind = Rule::Kind;
using services::Service;

QList<int> everyHour()
{
    QList<int> hours;
    for (int h = 0; h < 24; ++h)
        hours << h;
    return hours;
}

QList<int> every(int step)
{
    QList<int> hours;
    for (int h = 0; h < 24; h += step)
        hours << h;
    return hours;
}

// A timer that fires a little early still finds an interval over.
constexpr qint64 kIntervalSlackSeconds = 30;

} // namespace

const QList<Rule> &table()
{
    static const QList<Rule> rules{
        {DataSet::Address, "address", nullptr, Panel::Section, Service::Kakao, Kind::Place, 0, {}, "a road address changes only with the place"},
        {DataSet::AreaCode, "areaCode", nullptr, Panel::Section, Service::Kakao, Kind::Place, 0, {}, "so does the administrative area"},
        {DataSet::Stations, "stations", nullptr, Panel::Section, Service::AirKorea, Kind::Place, 0, {}, "and the nearest stations (with the TM conversion)"},
        {DataSet::Weather, "weather", nullptr, Panel::Section, Service::OpenWeather, Kind::Interval, 15, {},
         "OpenWeatherMap asks for no more than one call per place every ten minutes; its values move slowly"},
        {DataSet::Air, "air", nullptr, Panel::Section, Service::AirKoreaRealtime, Kind::Issues, 15, everyHour(),
         "AirKorea publishes each hour's values some 15 minutes after the hour (asked again within the hour while that hour is missing)"},
        {DataSet::MetalToday, "metalToday", nullptr, Panel::Section, Service::Metal, Kind::Issues, 30, every(2), "the heavy-metal stations report every two hours"},
        {DataSet::MetalYesterday, "metalYesterday", nullptr, Panel::Section, Service::Metal, Kind::Issues, 30, {0}, "yesterday is over: once a day"},
        {DataSet::HealthIndex, "health", "", Panel::Health, Service::Health, Kind::Issues, 10, {6, 18}, "the health-weather indices are issued at 06 and 18"},
        {DataSet::Uv, "uv", "", Panel::Health, Service::Uv, Kind::Issues, 10, every(3), "the UV index is issued every three hours"},
        {DataSet::Pollen, "pollen", "", Panel::Health, Service::Pollen, Kind::Issues, 10, {6, 18}, "the pollen indices are issued at 06 and 18"},
        {DataSet::Water, "water", nullptr, Panel::Section, Service::Water, Kind::Issues, 10, everyHour(), "K-water measures hourly"},
        {DataSet::AirForecast, "airForecast", "", Panel::Outlook, Service::AirKoreaForecast, Kind::Issues, 10, {5, 11, 17, 23},
         "the daily forecasts are issued at 05, 11, 17 and 23"},
        {DataSet::WeeklyForecast, "weeklyForecast", "weeklyForecast", Panel::Outlook, Service::AirKoreaForecast, Kind::Issues, 40, {17}, "the weekly forecast at 17"},
        {DataSet::Advisories, "advisories", "advisories", Panel::Outlook, Service::AirKoreaAdvisory, Kind::Issues, 15, everyHour(),
         "advisories follow the hourly values"},
        {DataSet::Nowcast, "nowcast", "weatherNowcast", Panel::WeatherForecast, Service::KmaForecast, Kind::Issues, 10, everyHour(), "the hour's observation from HH:10"},
        {DataSet::UltraShort, "ultraShort", "weatherUltraShort", Panel::WeatherForecast, Service::KmaForecast, Kind::Issues, 45, everyHour(), "the ultra-short forecast from HH:45"},
        {DataSet::ShortTerm, "shortTerm", "weatherShortTerm", Panel::WeatherForecast, Service::KmaForecast, Kind::Issues, 10, {2, 5, 8, 11, 14, 17, 20, 23},
         "the short-term forecast ten minutes after 02, 05, … 23"},
        {DataSet::Warnings, "warnings", "warnings", Panel::Outlook, Service::KmaWarning, Kind::Interval, 30, {},
         "warnings are announced as issued, at any hour: asked every 30 minutes, and at once for a new zone or after a start"},
        {DataSet::MidTerm, "midTerm", "weatherMidTerm", Panel::WeatherForecast, Service::KmaMidTerm, Kind::Issues, 10, {6, 18},
         "the mid-term forecast is issued at 06 and 18 (land and temperatures, per region)"},
        {DataSet::Earthquakes, "earthquakes", "earthquakes", Panel::Outlook, Service::KmaEarthquake, Kind::Interval, 10, {},
         "earthquake notices come at any time, minutes after a quake: asked every 10 minutes (one reply for every place)"},
        {DataSet::Typhoons, "typhoons", "typhoons", Panel::Outlook, Service::KmaTyphoon, Kind::Interval, 60, {},
         "typhoon bulletins come four times a day, three-hourly when close: asked hourly, every 30 minutes while one is in force"},
    };
    return rules;
}

const Rule &rule(DataSet set)
{
    return table().at(int(set));
}

QDateTime latestPublication(DataSet set, const QDateTime &now)
{
    const Rule &r = rule(set);
    if (r.kind != Kind::Issues || !now.isValid())
        return {};
    const QDateTime local = now.toTimeZone(Clock::seoulZone());
    for (int back = 0; back < 2; ++back) {
        const QDate day = local.date().addDays(-back);
        for (auto it = r.hours.crbegin(); it != r.hours.crend(); ++it) {
            const QDateTime at = QDateTime(day, QTime(*it, 0), Clock::seoulZone()).addSecs(qint64(r.minutes) * 60);
            if (at <= local)
                return at.toUTC();
        }
    }
    return {};
}

bool isDue(DataSet set, const QDateTime &received, const QDateTime &now)
{
    if (!received.isValid() || received > now.addSecs(60))
        return true;
    const Rule &r = rule(set);
    switch (r.kind) {
    case Kind::Place: return false;
    case Kind::Interval: return received.secsTo(now) >= qint64(r.minutes) * 60 - kIntervalSlackSeconds;
    case Kind::Issues: return received < latestPublication(set, now);
    }
    return true;
}

int publicationsPerDay(DataSet set)
{
    const Rule &r = rule(set);
    switch (r.kind) {
    case Kind::Place: return 0;
    case Kind::Interval: return 24 * 60 / r.minutes;
    case Kind::Issues: return int(r.hours.size());
    }
    return 0;
}

double metresBetween(const Coordinate &a, const Coordinate &b)
{
    constexpr double kEarthRadius = 6371000.0;
    constexpr double kRad = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * kRad;
    const double dLon = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                     + std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

bool hasMoved(const std::optional<Coordinate> &before, const Coordinate &here)
{
    return !before || !(metresBetween(*before, here) <= kPlaceMetres);
}

bool Memory::dueHere(const QString &key, const Coordinate &here) const
{
    if (!received.value(key).isValid())
        return true;
    const auto it = at.constFind(key);
    return hasMoved(it == at.constEnd() ? std::nullopt : std::optional<Coordinate>(*it), here);
}

void Memory::receive(const QString &key, const QDateTime &now, std::optional<Coordinate> here)
{
    received.insert(key, now);
    if (here)
        at.insert(key, *here);
}

QJsonObject Memory::toJson() const
{
    QJsonObject times;
    for (auto it = received.begin(); it != received.end(); ++it)
        times.insert(it.key(), it.value().toUTC().toString(Qt::ISODate));
    QJsonObject places;
    for (auto it = at.begin(); it != at.end(); ++it)
        places.insert(it.key(), QJsonObject{{QStringLiteral("latitude"), it->latitude}, {QStringLiteral("longitude"), it->longitude}});
    return QJsonObject{{QStringLiteral("received"), times},
                       {QStringLiteral("at"), places},
                       {QStringLiteral("airAsked"), airAsked.isValid() ? QJsonValue(airAsked.toUTC().toString(Qt::ISODate)) : QJsonValue()}};
}

Memory Memory::fromJson(const QJsonObject &json)
{
    // Read back from a file: only the keys of known shape, times that read as times, positions
    // that are places.
    constexpr qsizetype kMaxKeys = 100;
    Memory memory;
    const QJsonObject times = json.value(QLatin1String("received")).toObject();
    for (auto it = times.begin(); it != times.end() && memory.received.size() < kMaxKeys; ++it) {
        const QDateTime at = QDateTime::fromString(it.value().toString(), Qt::ISODate);
        if (at.isValid() && it.key().size() <= 64)
            memory.received.insert(it.key(), at.toUTC());
    }
    const QJsonObject places = json.value(QLatin1String("at")).toObject();
    for (auto it = places.begin(); it != places.end() && memory.at.size() < kMaxKeys; ++it) {
        const QJsonObject place = it.value().toObject();
        const Coordinate c{place.value(QLatin1String("latitude")).toDouble(), place.value(QLatin1String("longitude")).toDouble()};
        if (isKnownPosition(c) && it.key().size() <= 64)
            memory.at.insert(it.key(), c);
    }
    const QDateTime asked = QDateTime::fromString(json.value(QLatin1String("airAsked")).toString(), Qt::ISODate);
    if (asked.isValid())
        memory.airAsked = asked.toUTC();
    return memory;
}

} // namespace sorvel::rhythm
