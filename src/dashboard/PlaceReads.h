// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/AirOutlook.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/ForecastRegion.h"
#include "dashboard/PlaceState.h"
#include "dashboard/Warnings.h"
#include "dashboard/WeatherForecast.h"

#include <QList>
#include <QStringList>

#include <optional>

// What a place's state says of what is coming, as the window, the tray, the text panel, the
// waybar line and the snapshot read it: the forecast region and its lines, the advisories in
// force, the next hours and days, and why parts of them are missing.
namespace sorvel::reads {

// The forecast region: the one chosen in the settings, else the address's; nothing while
// neither is known (or the place is outside Korea).
std::optional<outlook::ForecastRegion> forecastRegion(const PlaceState &place);
// The same with the region chosen for that place (empty or unknown: the address's).
std::optional<outlook::ForecastRegion> forecastRegion(const PlaceState &place, const QString &chosen);
// The region's forecast lines for today and the next two days, and its weekly PM2.5 days.
QList<outlook::ForecastLine> forecastLines(const PlaceState &place);
// The daily forecasts came, and none is of today or the days after (nothing issued yet, or every
// issue is of days gone): said with status::noForecastYet().
bool noForecastYet(const PlaceState &place);
QString forecastWeekText(const PlaceState &place);
QList<outlook::WeekDay> forecastWeek(const PlaceState &place);
// The advisories in force in the region's district, the newest first.
QList<forecast::AlarmItem> advisoriesInForce(const PlaceState &place);
// The place's warning zone (nothing while its address is not known, or outside Korea), and the
// weather warnings in force there, worst first.
std::optional<warnings::WarningZone> warningZone(const PlaceState &place);
QList<warnings::Warning> warningsInForce(const PlaceState &place);
// The lines of what is in force: the earthquakes and typhoons that concern the place, the
// warnings, then the advisories ("⚠ …", then "⚠ 외 N건").
QStringList alertLines(const PlaceState &place);
// The place as the quakes and typhoons are told for it (at `position` where given).
hazards::Where hazardsWhere(const PlaceState &place, std::optional<Coordinate> position = std::nullopt);
// Why parts of the outlook are missing or old, one line per reason with its age: "예보·경보:
// …" when every part asked failed alike, else naming the parts ("경보: 활용 신청이 필요합니다").
QStringList outlookReasons(const DashboardModel &model);

// Both weather forecasts as one hourly list from now on; the strip of the next 24 hours; the
// three days.
QList<weather::HourForecast> forecastHours(const PlaceState &place);
QList<weather::HourForecast> weatherStrip(const PlaceState &place);
QList<weather::DayForecast> weatherDays(const PlaceState &place);
// Every day the forecasts give, today first and up to ten days ahead: the short-term's, then
// the mid-term's.
QList<weather::DayForecast> forecastDays(const PlaceState &place);
// Why parts of the weather forecast are missing or old, one line per reason, naming the parts.
QStringList weatherForecastReasons(const DashboardModel &model);

// The place's address in a line: the road address, else the lot's; empty while none is known.
QString addressLine(const PlaceState &place);
// The step (from the lowest, 0) of a health row's day, from the index's value kept in the place;
// -1 for a day without a value. A place read from a cache that kept no values has only its
// texts: the step is the level its text names there (what the model shows).
int healthStep(const PlaceState &place, const DashboardModel &model, const HealthRow &row, HealthDay day);
// The current weather's values, from whichever source gives it: the weather service's
// observation standing in, or OpenWeatherMap's; nothing before either came.
struct CurrentWeather {
    std::optional<double> temperature; // °C
    std::optional<double> humidity;    // %
    std::optional<double> windSpeed;   // m/s
    std::optional<double> windDirection; // degrees
    QDateTime at;
    bool observed = false; // the weather service's observation
};
std::optional<CurrentWeather> currentWeather(const PlaceState &place);
// The current temperature as the dashboard shows it ("21.0°"), from that value; `shown` (what
// the dashboard shows) for a place read from a cache that kept no value.
QString currentTemperatureText(const PlaceState &place, const std::optional<QString> &shown);
// Today's forecast day (its low and high), when the forecast has one.
std::optional<weather::DayForecast> todayForecast(const PlaceState &place);

} // namespace sorvel::reads
