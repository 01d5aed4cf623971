// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/AirForecast.h"

#include "core/Clock.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace sorvel::forecast {
namespace {

// An optional text, empty when absent; a name, code, date or value takes json::kShortText.
QString optional(json::Reader &r, const char *key, qsizetype longest = json::kLongText)
{
    return r.optionalText(key, longest).value_or(QString());
}

// The rows each request asks for, and the most a reply is read for: a day's issues, a week's,
// a year's advisories (a few dozen in a bad spring).
constexpr int kRows = 100;

// A reply whose envelope says anything but success does not decode: the caller's failure is
// then the provider's own code and message, read from the same reply.
template<class Item> std::optional<portal::Response<Item>> decodeChecked(const QJsonValue &reply, QString *error)
{
    auto decoded = portal::decodeJson<Item>(reply, error, kRows);
    if (decoded && decoded->header.resultCode != QLatin1String("00")) {
        if (error)
            *error = QStringLiteral("response/header/resultCode is %1").arg(decoded->header.resultCode);
        return std::nullopt;
    }
    return decoded;
}

} // namespace

void decode(json::Reader &r, DailyItem &out)
{
    out.dataTime = r.shortText("dataTime");
    out.informCode = r.shortText("informCode");
    out.informData = r.shortText("informData");
    out.informGrade = optional(r, "informGrade");
    out.informOverall = optional(r, "informOverall");
    out.informCause = optional(r, "informCause");
    out.actionKnack = optional(r, "actionKnack");
}

void decode(json::Reader &r, WeeklyItem &out)
{
    static const char *const days[] = {"frcstOneDt", "frcstTwoDt", "frcstThreeDt", "frcstFourDt"};
    static const char *const texts[] = {"frcstOneCn", "frcstTwoCn", "frcstThreeCn", "frcstFourCn"};
    out.presnatnDt = r.text("presnatnDt");
    for (int i = 0; i < 4; ++i) {
        out.frcstDt[i] = optional(r, days[i]);
        out.frcstCn[i] = optional(r, texts[i]);
    }
    out.gwthcnd = optional(r, "gwthcnd");
}

void decode(json::Reader &r, AlarmItem &out)
{
    // Names, codes, dates and values: a few dozen characters at most.
    out.districtName = r.shortText("districtName");
    out.itemCode = r.shortText("itemCode");
    out.issueGbn = r.shortText("issueGbn");
    out.issueDate = r.shortText("issueDate");
    out.issueTime = optional(r, "issueTime", json::kShortText);
    out.dataDate = optional(r, "dataDate", json::kShortText);
    out.moveName = optional(r, "moveName", json::kShortText);
    out.issueVal = optional(r, "issueVal", json::kShortText);
    out.clearDate = optional(r, "clearDate", json::kShortText);
    out.clearTime = optional(r, "clearTime", json::kShortText);
    out.clearVal = optional(r, "clearVal", json::kShortText);
}

QString code(Pollutant pollutant)
{
    switch (pollutant) {
    case Pollutant::PM10: return QStringLiteral("PM10");
    case Pollutant::PM25: return QStringLiteral("PM25");
    case Pollutant::O3: return QStringLiteral("O3");
    }
    return {};
}

std::optional<Pollutant> pollutantOf(const QString &text)
{
    for (const Pollutant p : kPollutants) {
        if (code(p) == text.trimmed())
            return p;
    }
    return std::nullopt;
}

bool inSeason(Pollutant pollutant, const QDate &day)
{
    return pollutant != Pollutant::O3 || (day.month() >= 4 && day.month() <= 10);
}

QHash<QString, QString> regionGrades(const QString &text)
{
    QHash<QString, QString> out;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString region = piece.left(colon).trimmed();
        const QString grade = piece.mid(colon + 1).trimmed();
        if (!region.isEmpty() && !grade.isEmpty())
            out.insert(region, grade);
    }
    return out;
}

QDateTime issueTime(const QString &dataTime)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4}-\\d{2}-\\d{2})\\s+(\\d{1,2})시"));
    const auto match = pattern.match(dataTime);
    if (!match.hasMatch())
        return {};
    const QDate day = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
    const int hour = match.captured(2).toInt();
    if (!day.isValid() || hour < 0 || hour > 23)
        return {};
    return QDateTime(day, QTime(hour, 0), Clock::seoulZone());
}

QList<DayForecast> newestByDay(const QList<DailyItem> &items, Pollutant pollutant)
{
    QHash<QDate, DayForecast> byDay;
    for (const DailyItem &item : items) {
        if (pollutantOf(item.informCode) != pollutant)
            continue;
        const QDate day = QDate::fromString(item.informData.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            continue;
        const QDateTime issued = issueTime(item.dataTime);
        const auto it = byDay.constFind(day);
        // The newest issue wins; of two the same, the first listed.
        if (it != byDay.constEnd() && !(issued.isValid() && (!it->issuedAt.isValid() || issued > it->issuedAt)))
            continue;
        byDay.insert(day, DayForecast{day, issued, item.dataTime.trimmed(), item.informOverall.trimmed(), item.informCause.trimmed(),
                                      regionGrades(item.informGrade)});
    }
    QList<DayForecast> out = byDay.values();
    std::sort(out.begin(), out.end(), [](const DayForecast &a, const DayForecast &b) { return a.day < b.day; });
    return out;
}

QString dailyUrl(const ServiceConfig &providers, const QDate &searchDate, Pollutant pollutant, const QString &serviceKey)
{
    return providers.airKoreaBaseUrl + QStringLiteral("/ArpltnInforInqireSvc/getMinuDustFrcstDspth?serviceKey=") + serviceKey
           + QStringLiteral("&returnType=json&numOfRows=") + QString::number(kRows) + QStringLiteral("&pageNo=1&searchDate=") + searchDate.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral("&InformCode=") + code(pollutant);
}

std::optional<DailyReply> decodeDaily(const QJsonValue &reply, QString *error)
{
    return decodeChecked<DailyItem>(reply, error);
}

void getDailyForecast(const ServiceConfig &providers, const QDate &searchDate, Pollutant pollutant, services::Handler<DailyReply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getMinuDustFrcstDspth(searchDate:informCode:handler:)", "MinuDustFrcstDspth", services::Service::AirKoreaForecast};
    static constexpr services::LogLines lines{"[MinuDustFrcstDspth] Error, Couldn't Receive Air Forecast API.", spdlog::level::err,
                                              "[MinuDustFrcstDspth] Error, Couldn't Decode Air Forecast JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<DailyReply>(
        site, lines, dailyUrl(providers, searchDate, pollutant, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeDaily(response.json, error); }, std::move(handler),
        [](const DailyReply &reply) {
            return services::countedLine("[MinuDustFrcstDspth] Success, Receive [", reply.body.items.size(), " Count] is Air Forecast API.");
        });
}

QList<WeekDay> weekDays(const QList<WeeklyItem> &items)
{
    const WeeklyItem *newest = nullptr;
    for (const WeeklyItem &item : items) {
        if (!newest || item.presnatnDt > newest->presnatnDt)
            newest = &item;
    }
    QList<WeekDay> out;
    if (!newest)
        return out;
    for (int i = 0; i < 4; ++i) {
        const QDate day = QDate::fromString(newest->frcstDt[i].trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            continue;
        WeekDay entry{day, QDate::fromString(newest->presnatnDt.trimmed().left(10), QStringLiteral("yyyy-MM-dd")), regionGrades(newest->frcstCn[i]), {}};
        entry.confidence = entry.grades.take(QStringLiteral("신뢰도"));
        out.append(entry);
    }
    std::sort(out.begin(), out.end(), [](const WeekDay &a, const WeekDay &b) { return a.day < b.day; });
    return out;
}

QString weeklyUrl(const ServiceConfig &providers, const QDate &searchDate, const QString &serviceKey)
{
    return providers.airKoreaBaseUrl + QStringLiteral("/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth?serviceKey=") + serviceKey
           + QStringLiteral("&returnType=json&numOfRows=") + QString::number(kRows) + QStringLiteral("&pageNo=1&searchDate=") + searchDate.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<WeeklyReply> decodeWeekly(const QJsonValue &reply, QString *error)
{
    return decodeChecked<WeeklyItem>(reply, error);
}

void getWeeklyForecast(const ServiceConfig &providers, const QDate &searchDate, services::Handler<WeeklyReply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getMinuDustWeekFrcstDspth(searchDate:handler:)", "MinuDustWeekFrcstDspth", services::Service::AirKoreaForecast};
    static constexpr services::LogLines lines{"[MinuDustWeekFrcstDspth] Error, Couldn't Receive Weekly Air Forecast API.", spdlog::level::err,
                                              "[MinuDustWeekFrcstDspth] Error, Couldn't Decode Weekly Air Forecast JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<WeeklyReply>(
        site, lines, weeklyUrl(providers, searchDate, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeWeekly(response.json, error); }, std::move(handler),
        [](const WeeklyReply &reply) {
            return services::countedLine("[MinuDustWeekFrcstDspth] Success, Receive [", reply.body.items.size(),
                                         " Count] is Weekly Air Forecast API.");
        });
}

QString AlarmItem::identity() const
{
    return QStringList{districtName, moveName, itemCode, issueGbn, issueDate, issueTime}.join(QLatin1Char('|'));
}

QString advisoryUrl(const ServiceConfig &providers, int year, const QString &serviceKey)
{
    return providers.airKoreaBaseUrl + QStringLiteral("/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo?serviceKey=") + serviceKey
           + QStringLiteral("&returnType=json&numOfRows=") + QString::number(kRows) + QStringLiteral("&pageNo=1&year=") + QString::number(year);
}

std::optional<AlarmReply> decodeAdvisories(const QJsonValue &reply, QString *error)
{
    return decodeChecked<AlarmItem>(reply, error);
}

void getAdvisories(const ServiceConfig &providers, int year, services::Handler<AlarmReply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getUlfptcaAlarmInfo(year:handler:)", "UlfptcaAlarmInfo", services::Service::AirKoreaAdvisory};
    static constexpr services::LogLines lines{"[UlfptcaAlarmInfo] Error, Couldn't Receive Air Advisory API.", spdlog::level::err,
                                              "[UlfptcaAlarmInfo] Error, Couldn't Decode Air Advisory JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<AlarmReply>(
        site, lines, advisoryUrl(providers, year, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeAdvisories(response.json, error); }, std::move(handler),
        [](const AlarmReply &reply) {
            return services::countedLine("[UlfptcaAlarmInfo] Success, Receive [", reply.body.items.size(), " Count] is Air Advisory API.");
        });
}

} // namespace sorvel::forecast
