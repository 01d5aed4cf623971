// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"
#include "services/PortalEnvelope.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// AirKorea's forecasts and advisories (JSON, under the AirKorea base address, with the portal
// key): the daily forecast of PM10, PM2.5 and ozone by region for today and the next days, the
// weekly PM2.5 forecast for the days after, and the fine-dust advisories of a year.
namespace sorvel::forecast {

enum class Pollutant { PM10, PM25, O3 };
inline constexpr Pollutant kPollutants[] = {Pollutant::PM10, Pollutant::PM25, Pollutant::O3};
// "PM10", "PM25", "O3": the service's InformCode and itemCode.
QString code(Pollutant pollutant);
std::optional<Pollutant> pollutantOf(const QString &code);
// Ozone is forecast from April to October only.
bool inSeason(Pollutant pollutant, const QDate &day);

// --- the daily forecast (getMinuDustFrcstDspth) ----------------------------------------------

struct DailyItem {
    QString dataTime;      // "2026-12-13 11시 발표"
    QString informCode;    // "PM10"
    QString informData;    // the day forecast, "2026-12-14"
    QString informOverall; // the forecaster's text
    QString informCause;
    QString informGrade;   // "서울 : 보통,제주 : 좋음,…"
    QString actionKnack;   // may be null: empty
};
using DailyReply = portal::Response<DailyItem>;

// The forecast of one pollutant for one day, from its newest issue.
struct DayForecast {
    QDate day;
    QDateTime issuedAt;               // the issue (Asia/Seoul); invalid when the text was not read
    QString issued;                   // the service's text, "2026-12-13 11시 발표"
    QString overall;
    QString cause;
    QHash<QString, QString> grades;   // region → 좋음, 보통, 나쁨, 매우나쁨 or 예보없음
};

// "서울 : 보통,제주 : 좋음" → {서울: 보통, 제주: 좋음}: split on commas, then on the colon, and
// trimmed; a piece without a colon or with an empty side is left out.
QHash<QString, QString> regionGrades(const QString &text);
// "2026-12-13 11시 발표" → 13 December 2026, 11:00 in Seoul; invalid for any other text.
QDateTime issueTime(const QString &dataTime);
// The rows of one pollutant, one per day forecast, each from its newest issue; in day order.
QList<DayForecast> newestByDay(const QList<DailyItem> &items, Pollutant pollutant);

QString dailyUrl(const ServiceConfig &providers, const QDate &searchDate, Pollutant pollutant, const QString &serviceKey);
std::optional<DailyReply> decodeDaily(const QJsonValue &reply, QString *error = nullptr);
void getDailyForecast(const ServiceConfig &providers, const QDate &searchDate, Pollutant pollutant, services::Handler<DailyReply> handler);

// --- the weekly PM2.5 forecast (getMinuDustWeekFrcstDspth) ------------------------------------

struct WeeklyItem {
    QString presnatnDt;                 // the issue day, "2026-12-13"
    QString frcstDt[4];                 // the four days, "2026-12-16" …
    QString frcstCn[4];                 // "서울 : 낮음, 인천 : 낮음, … 신뢰도 : 높음"
    QString gwthcnd;
};
using WeeklyReply = portal::Response<WeeklyItem>;

// One day of the weekly forecast for every region (낮음 or 높음), with the forecast's confidence.
struct WeekDay {
    QDate day;
    QDate issuedOn;
    QHash<QString, QString> grades; // the weekly names: 강원영서, 강원영동
    QString confidence;             // "높음", or empty
};
// The newest issue's days, in day order.
QList<WeekDay> weekDays(const QList<WeeklyItem> &items);

QString weeklyUrl(const ServiceConfig &providers, const QDate &searchDate, const QString &serviceKey);
std::optional<WeeklyReply> decodeWeekly(const QJsonValue &reply, QString *error = nullptr);
void getWeeklyForecast(const ServiceConfig &providers, const QDate &searchDate, services::Handler<WeeklyReply> handler);

// --- the advisories (UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo) --------------------------------

struct AlarmItem {
    QString dataDate;
    QString districtName; // "서울", "경기", …
    QString moveName;     // the part of it: "남부권"
    QString itemCode;     // "PM10", "PM25"
    QString issueGbn;     // "주의보" or "경보"
    QString issueDate, issueTime, issueVal;
    QString clearDate, clearTime, clearVal; // empty while in force

    bool inForce() const { return clearDate.trimmed().isEmpty() && clearTime.trimmed().isEmpty(); }
    // What tells one advisory from another (a notification is sent once per advisory).
    QString identity() const;
};
using AlarmReply = portal::Response<AlarmItem>;

QString advisoryUrl(const ServiceConfig &providers, int year, const QString &serviceKey);
std::optional<AlarmReply> decodeAdvisories(const QJsonValue &reply, QString *error = nullptr);
void getAdvisories(const ServiceConfig &providers, int year, services::Handler<AlarmReply> handler);

} // namespace sorvel::forecast
