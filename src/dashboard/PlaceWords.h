// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/HealthRows.h"
#include "dashboard/PlaceState.h"

#include <QString>

#include <optional>

// The words the dashboard shows of a place's values: the address's two lines, the current
// weather (from OpenWeatherMap or the weather service's observation) with today's low and high,
// and each health row's three days. Plain functions of the place: the dashboard shows them when
// a value changes, and again when a place is shown or read back from the cache.
namespace sorvel::words {

// "해당 정보가 측정되지 않았습니다."
QString notMeasured();
// "없음": no rain or snow fell in the hour.
QString nothingFell();
// The compass word of a direction in degrees ("NNE").
QString windDirectionName(qint64 degree);
// "기상청 관측 · 14시": where the observation's values come from.
QString observationSource(const weather::Observation &observation);
// Where the current weather comes from ("OpenWeatherMap", "기상청 관측 · 14시"); empty before
// either came.
QString weatherSource(const PlaceState &place);

// The two address lines ("📍 도로명주소 - …"); a line the reply lacked is hidden. Nothing while
// no address is known.
DashboardModel::Words address(const PlaceState &place);
// The current weather: its picture, the sky, the temperature, the sun's times, humidity, wind,
// rain and snow, where it comes from, and today's low and high from the forecast ("-" until it
// is in). Nothing while neither the current weather nor the forecast's days are known.
DashboardModel::Words currentWeather(const PlaceState &place, const ServiceConfig &providers);
// A health row's three days from its values ("[오늘] 보통" with its dot; "[오늘] -" without a
// dot where no value is given), or "제공 종료" once its index was withdrawn; nothing before
// either.
DashboardModel::Words health(const PlaceState &place, const HealthRow &row);
// All of them.
DashboardModel::Words all(const PlaceState &place, const ServiceConfig &providers);

} // namespace sorvel::words
