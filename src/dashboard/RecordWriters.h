// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/DashboardModel.h"
#include "dashboard/HealthRows.h"
#include "dashboard/WeatherForecast.h"
#include "services/HealthWeatherIndex.h"
#include "services/LivingIndex.h"
#include "services/OpenWeather.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The record writers: each turns one decoded record into the texts and dots of the model.
// Plain functions of their input.
namespace sorvel::sections {

// "해당 정보가 측정되지 않았습니다."
QString notMeasured();
// "없음": no rain or snow fell in the hour.
QString nothingFell();

void setAddressInformation(DashboardModel &model, const QString &roadAddress, const QString &lotAddress);
void setWeatherInformation(DashboardModel &model, const ServiceConfig &providers, const OpenWeather::OpenWeatherResponse &weather,
                           const QString &notMeasured);
QString windDirectionName(qint64 degree);
// The current weather from the weather service's observation of the hour, when OpenWeatherMap
// has no key or failed: the temperature, humidity, wind and the last hour's rain; the sky from
// the ultra-short forecast (`sky`, 0: not known); sunrise and sunset reckoned for the place; our
// own icon.
void setWeatherFromObservation(DashboardModel &model, const Observation &observation, int sky,
const std::optional<Coordinate> &place,
                               const QString &notMeasured);
// "기상청 관측 · 14시": where the values come from, for the label under them.
QString observationSource(const Observation &observation);
// The OpenWeatherMap icon address, or nothing for an icon code that is not letters and digits.
std::optional<QString> weatherIconAddress(const ServiceConfig &providers, const QString &icon);

// A health row's three days from its values ("[오늘] 보통" with its dot; "[오늘] -" without a dot
// where no value is given). `unhide`: the row is shown again (a live index back in season).
void setHealthDays(DashboardModel &model, const HealthRow &row, const std::array<std::optional<qint64>, 3> &values, bool unhide);
// The index's service answered that it is withdrawn: each day reads "제공 종료" with an empty dot.
void setHealthIndexWithdrawn(DashboardModel &model, HealthRowId row);
// Out of its season: the row is hidden.
void setLivingIndexOutOfSeason(DashboardModel &model, const HealthRow &row);

} // namespace sorvel::sections
