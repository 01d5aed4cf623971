// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/WeatherForecast.h"

#include <QDate>
#include <QJsonArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The weather forecast in words and icons: the sky and the rain, an hour's and a day's lines,
// temperatures.
namespace sorvel::weather {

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
// "목 12-17": a day of the week ahead, by its weekday and date.
QString weekdayLabel(const QDate &day);
// "목": the day's weekday alone.
QString weekdayName(const QDate &day);
QString dayText(const DayForecast &day, const QDate &today);
// The same with a day after the three named by its weekday: "일 12-20 -5°/7° 구름많음 20%".
QString weekDayText(const DayForecast &day, const QDate &today);

// The snapshot's hourly and daily arrays.
QJsonArray hourlyJson(const QList<HourForecast> &hours);
QJsonArray dailyJson(const QList<DayForecast> &days);

} // namespace sorvel::weather
