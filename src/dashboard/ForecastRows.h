// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/WeatherForecast.h"
#include "services/ShortTermForecast.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

// The weather service's forecast and observation rows read into hours, days and the hour's
// observation, and the hours and days merged as the dashboard shows them.
namespace sorvel::weather {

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

} // namespace sorvel::weather
