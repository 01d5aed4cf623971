#pragma once

#include "dashboard/DashboardModel.h"
#include "dashboard/StatusDot.h"
#include "services/Failure.h"
#include "services/HealthWeatherIndex.h"
#include "services/OpenWeather.h"
#include "services/TransformRoadAddress.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>

// The dashboard's sections: each turns one decoded record into the texts and dots of the
// model. Plain functions of their input, apart from the refresh cycle that calls them.
namespace sorvel::sections {

enum class HealthIndex { FoodPoisoning, CommonCold };

// "해당 정보가 측정되지 않았습니다."
extern const QString kNotMeasured;

void setAddressInformation(DashboardModel &model, const QList<TransformRoadAddress::KakaoAKDocuments> &documents);
void setWeatherInformation(DashboardModel &model, const OpenWeather::OpenWeatherResponse &weather,
                           const QString &notMeasured);
void setHealthIndexInformation(DashboardModel &model, const health::Response &reply, HealthIndex index);
// The index's service answered that it is withdrawn: each day reads "제공 종료" with an empty dot.
void setHealthIndexWithdrawn(DashboardModel &model, HealthIndex index);
// The index a health-index failure belongs to, by the failing client.
std::optional<HealthIndex> healthIndexOf(const services::Failure &failure);

QString windDirectionName(qint64 degree);
std::pair<QString, StatusDot> foodPoisoningLevel(qint64 value);
std::pair<QString, StatusDot> commonColdLevel(qint64 value);
// The OpenWeatherMap icon address, or nothing for an icon code that is not letters and digits.
std::optional<QString> weatherIconAddress(const QString &icon);

// The notice above the sections while keys are missing: "서비스 키 없음: 공공데이터포털, 카카오
// (설정에서 입력)", naming each provider once, from the MissingKey failures given; empty when
// there are none.
QString missingKeyNotice(const QList<services::Failure> &failures);

// A chart screen's contents: its title and its lines, each with the key the JSON snapshot uses
// for its points, its legend label and its points.
struct ChartLine {
    QString key;
    QString label;
    QList<QPointF> points;
};
struct Chart {
    QString title;
    QList<ChartLine> lines;
};
// Lead at the chosen heavy-metal station.
Chart heavyMetalChart();
// Today's PM10 and PM2.5 at the nearest station.
Chart airPollutionChart();

} // namespace sorvel::sections
