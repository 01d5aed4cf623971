// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/WeatherForecast.h"
#include "services/MidTermForecast.h"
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

// The sky of the mid-term forecast's words as a sky and a rain code: "맑음" (1, 0), "구름많음"
// (3, 0), "흐리고 비" (4, 1), "구름많고 비/눈" (3, 2), "흐리고 눈" (4, 3), "구름많고 소나기" (3, 4).
HalfDay midTermSky(const QString &words);
// The mid-term forecast's days of one issue: its land days (skies and chances of rain) beside
// its temperature days, each on the issue's date plus its offset. A day with halves takes its
// afternoon's sky and the larger chance; a day only one of the replies has is left out.
QList<DayForecast> midTermDays(const QDate &issueDate, const QList<midterm::LandDay> &land, const QList<midterm::TemperatureDay> &temperatures);
// Every day shown, today first, up to `last` days ahead: the short-term forecast's days
// (the whole ones: a day it holds all the hours of, today and the two after whatever it holds),
// then the mid-term's; where both have a day, the short-term's.
QList<DayForecast> forecastDays(const QList<DayForecast> &shortTerm, const QList<DayForecast> &midTerm, const QDate &today, int last = 10);

} // namespace sorvel::weather
