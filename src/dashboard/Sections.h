#pragma once

#include "dashboard/AirTableModel.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/StatusDot.h"
#include "services/Failure.h"
#include "services/HealthWeatherIndex.h"
#include "services/LivingIndex.h"
#include "services/OpenWeather.h"
#include "services/TransformRoadAddress.h"

#include <QDateTime>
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

// The rows of the health section, in their order: the two indices of the form, then the UV
// index and the three pollens. Each has its outlets' prefix, its captions, the client whose
// failures are its own, the setting that shows it, and the tag of its "설명" button.
struct HealthRow {
    QString prefix;       // "foodPoisoning", "uvIndex", …
    QString caption;      // "식중독지수", "자외선지수", "꽃가루 (참나무)", …
    QString shortCaption; // the text panel's: "식중독", "감기", or the caption
    QString service;      // "FoodPoisoning", "UVIndex", …
    const char *shownKey;
    int detailTag;
    std::optional<living::Index> live; // the live indices
};
const QList<HealthRow> &healthRows();
// The row a client's failures belong to; nullptr for other clients.
const HealthRow *healthRowOfService(const QString &service);
// Whether the settings show the row.
bool isHealthRowShown(const HealthRow &row);
// Whether a label or dot outlet belongs to a health row.
bool isHealthOutlet(const QString &outlet);

// The live indices' rows: the outlet prefix ("uvIndex", "oakPollen", …), the caption, and
// each day's level ("[오늘] 보통" with its dot; "[오늘] -" without a dot where no value is given).
QString livingIndexPrefix(living::Index index);
QString livingIndexCaption(living::Index index);
std::pair<QString, StatusDot> uvLevel(qint64 value);
std::pair<QString, StatusDot> pollenLevel(qint64 value);
void setLivingIndexInformation(DashboardModel &model, living::Index index, const living::Reply &reply, const QDate &today);
// Out of its season: the row is hidden.
void setLivingIndexOutOfSeason(DashboardModel &model, living::Index index);
// Whether a pollen kind is in season in this month (UV always is).
bool inSeason(living::Index index, const QDate &day);

QString windDirectionName(qint64 degree);
std::pair<QString, StatusDot> foodPoisoningLevel(qint64 value);
std::pair<QString, StatusDot> commonColdLevel(qint64 value);
// The OpenWeatherMap icon address, or nothing for an icon code that is not letters and digits.
std::optional<QString> weatherIconAddress(const QString &icon);

// The notice above the sections while keys are missing: "서비스 키 없음: 공공데이터포털, 카카오
// (설정에서 입력)", naming each provider once, from the MissingKey failures given; empty when
// there are none.
QString missingKeyNotice(const QList<services::Failure> &failures);

// How old a moment is, for people: "방금" (under a minute, or ahead of now after the clock went
// back), "3분 전", "2시간 전", "4일 전".
QString ageText(const QDateTime &at, const QDateTime &now);
// The line under the title: "갱신 중…" while a refresh runs, else "12:03 갱신 · 3분 전" of the
// newest data (with "· 저장된 자료" while they come from the cache); empty before any data.
QString statusLine(const DashboardModel &model, const QDateTime &now);
// A section's own line: the reason of its last failure and the age of what it shows
// ("서비스 키가 등록되지 않았습니다 · 2시간 전 자료"), or only the reason when it never had data;
// empty when its last attempt succeeded.
QString sectionLine(const DashboardModel::SectionState &state, const QDateTime &now);
// What the dashboard says when there is no position, and when a fixed one is outside the area
// the services cover.
extern const QString kUnknownPosition;
extern const QString kOutsideKorea;

// The air at a glance: the newest hour with a measured PM10 or PM2.5, its values and the worse
// of their grades (1 좋음 to 4 매우나쁨; 0 when unknown).
struct AirSummary {
    std::optional<qint64> pm10;
    std::optional<qint64> pm25;
    qint64 pm10Grade = 0; // 1 to 4; 0 when unknown
    qint64 pm25Grade = 0;
    qint64 worstGrade = 0;
    // "PM10 45 · PM2.5 20 (보통)"; empty when nothing was measured.
    QString text() const;
};
AirSummary airSummary(const AirTableModel &air);
QString gradeName(qint64 grade);   // "좋음" … "매우나쁨", "-" for others
DotImage gradeDot(qint64 grade);   // the four status dots; nothing for an unknown grade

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
// Lead at the given heavy-metal station.
Chart heavyMetalChart(const MetalTableModel &metal, MetalMeasuring::MeasuringStation station);
// Today's PM10 and PM2.5 at the nearest station.
Chart airPollutionChart(const AirTableModel &air);

} // namespace sorvel::sections
