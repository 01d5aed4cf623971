// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/ForecastRegion.h"
#include "dashboard/StatusDot.h"
#include "services/AirForecast.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What is coming: the forecasts and advisories as the services gave them (every region), and
// what of them is shown for the user's region.
namespace sorvel::outlook {

struct AirOutlook {
    QHash<forecast::Pollutant, QList<forecast::DayForecast>> daily;
    QList<forecast::WeekDay> weekly;
    QList<forecast::AlarmItem> advisories; // the year's, cleared ones too
};

// The outlook as the cache keeps it (every region, so that a start from the cache shows the
// forecast for whatever region applies), and read back: texts only, anything else ignored.
QJsonObject outlookToJson(const AirOutlook &outlook);
AirOutlook outlookFromJson(const QJsonObject &json);

// The providers' rhythm: the daily forecast is issued at 05, 11, 17 and 23 o'clock (out about
// ten minutes later), the weekly one once a day at about 17:30. A forecast last received at
// `last` (UTC; invalid: never) is due again once a newer issue is out at `now`.
bool dailyForecastDue(const QDateTime &last, const QDateTime &now);
bool weeklyForecastDue(const QDateTime &last, const QDateTime &now);

// "미세먼지", "초미세먼지", "오존".
QString pollutantCaption(forecast::Pollutant pollutant);
// A forecast grade's dot: 좋음 … 매우나쁨 as the air grades; none for 예보없음 or anything else.
DotImage forecastGradeDot(const QString &grade);
// 좋음 1 … 매우나쁨 4; 0 for anything else.
int forecastGradeLevel(const QString &grade);

// A day of the weekly PM2.5 forecast: its word as shown ("낮음", or another as written, "-"
// for none), and whether it is the high one (nothing for another word).
struct WeekDay {
    QDate day;
    QString text;
    std::optional<bool> high;
};
QList<WeekDay> weekDays(const AirOutlook &outlook, const ForecastRegion &region, const QDate &today);

struct ForecastDay {
    QDate day;
    QString label;   // "오늘", "내일", "모레"
    QString grade;   // the region's grade word, or "-" when the forecast does not name the region
    DotImage dot;
};
struct ForecastLine {
    forecast::Pollutant pollutant;
    QString caption;      // "미세먼지"
    QList<ForecastDay> days;
    QString issued;       // "12-13 11시 발표"
    QDateTime issuedAt;   // that issue (invalid when its text was not read)
    QString overall;      // the forecaster's text for the newest day shown
};
// The lines for today and the next two days, one per pollutant forecast (ozone only in its
// season), for the region.
QList<ForecastLine> forecastLines(const AirOutlook &outlook, const ForecastRegion &region, const QDate &today);
// "내일 미세먼지 나쁨 · 초미세먼지 보통": tomorrow at a glance; empty when nothing is known.
QString tomorrowText(const QList<ForecastLine> &lines);
// The weekly PM2.5 days after the daily ones: "12-16 낮음 · 12-17 높음 …"; empty when none.
QString weekText(const AirOutlook &outlook, const ForecastRegion &region, const QDate &today);

// The advisories in force in the region's district, the newest first.
QList<forecast::AlarmItem> advisoriesInForce(const AirOutlook &outlook, const ForecastRegion &region);
// "초미세먼지 주의보 발령 중 · 서울 · 13:00부터" (the day too when it began before today).
QString advisoryText(const forecast::AlarmItem &advisory, const QDate &today);
// "초미세먼지 경보": what is in force, without where and since.
QString advisoryWhat(const forecast::AlarmItem &advisory);


} // namespace sorvel::outlook
