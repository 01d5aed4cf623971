#pragma once

#include "dashboard/DashboardModel.h"
#include "dashboard/HealthRows.h"
#include "services/HealthWeatherIndex.h"
#include "services/LivingIndex.h"
#include "services/OpenWeather.h"
#include "services/TransformRoadAddress.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The record writers: each turns one decoded record into the texts and dots of the model.
// Plain functions of their input.
namespace sorvel::sections {

// "해당 정보가 측정되지 않았습니다."
extern const QString kNotMeasured;

void setAddressInformation(DashboardModel &model, const QList<TransformRoadAddress::KakaoAKDocuments> &documents);
void setWeatherInformation(DashboardModel &model, const OpenWeather::OpenWeatherResponse &weather,
                           const QString &notMeasured);
QString windDirectionName(qint64 degree);
// The OpenWeatherMap icon address, or nothing for an icon code that is not letters and digits.
std::optional<QString> weatherIconAddress(const QString &icon);

// A health-weather index's three days (the food-poisoning or common-cold row).
void setHealthIndexInformation(DashboardModel &model, const health::Response &reply, HealthRowId row);
// The index's service answered that it is withdrawn: each day reads "제공 종료" with an empty dot.
void setHealthIndexWithdrawn(DashboardModel &model, HealthRowId row);
// A live index's three days ("[오늘] 보통" with its dot; "[오늘] -" without a dot where no value
// is given), counted from `today` in Seoul.
void setLivingIndexInformation(DashboardModel &model, const HealthRow &row, const living::Reply &reply, const QDate &today);
// Out of its season: the row is hidden.
void setLivingIndexOutOfSeason(DashboardModel &model, const HealthRow &row);

} // namespace sorvel::sections
