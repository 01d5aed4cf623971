// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/MidTermForecast.h"

#include "core/Clock.h"
#include "core/UrlText.h"
#include "services/ServiceCall.h"

#include <QJsonObject>

#include <cmath>

namespace sorvel::midterm {
namespace {

// The days an item may carry: the service's rules have moved its first day (3, then 4 and 5, and
// later perhaps 6) and its last (10 or 11); anything within this span is read.
constexpr int kFirstOffset = 1;
constexpr int kLastOffset = 14;
// One region's item; a few with room.
constexpr int kRows = 10;

struct Op {
    const char *name;
    const char *service;
    const char *function;
    const char *successSuffix;
    const char *receiveLine;
    const char *decodingLine;
};

constexpr Op kOps[] = {
    {"getMidLandFcst", "MidLandFcst", "getMidLandFcst(regId:tmFc:handler:)", " Count] is Mid-term Land Forecast API.",
     "[MidLandFcst] Error, Couldn't Receive Mid-term Land Forecast API.", "[MidLandFcst] Error, Couldn't Decode Mid-term Land Forecast JSON."},
    {"getMidTa", "MidTa", "getMidTa(regId:tmFc:handler:)", " Count] is Mid-term Temperature API.",
     "[MidTa] Error, Couldn't Receive Mid-term Temperature API.", "[MidTa] Error, Couldn't Decode Mid-term Temperature JSON."},
};

const Op &op(Operation operation)
{
    return kOps[int(operation)];
}

QByteArray key(const char *stem, int offset, const char *half = "")
{
    return QByteArray(stem) + QByteArray::number(offset) + half;
}

// A chance of rain as the service writes it: a number or a text of digits, 0 to 100.
std::optional<int> percentOf(json::Reader &r, const QByteArray &name)
{
    const auto value = r.raw(name.constData());
    if (!value || value->isNull())
        return std::nullopt;
    std::optional<qint64> number;
    if (value->isString()) {
        bool ok = false;
        const qint64 parsed = value->toString().trimmed().left(json::kShortText).toLongLong(&ok);
        if (ok)
            number = parsed;
    } else {
        number = json::toInteger(*value);
    }
    if (!number || *number < 0 || *number > 100) {
        r.fail(QString::fromLatin1(name) + QStringLiteral(": not a per cent"));
        return std::nullopt;
    }
    return int(*number);
}

// A temperature as a number or a text; nothing for null, an empty text or the service's -999.
std::optional<double> degreesOf(json::Reader &r, const QByteArray &name)
{
    const auto value = r.raw(name.constData());
    if (!value || value->isNull())
        return std::nullopt;
    double number = 0;
    if (value->isString()) {
        const QString text = value->toString().trimmed().left(json::kShortText);
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok) {
            r.fail(QString::fromLatin1(name) + QStringLiteral(": not a temperature"));
            return std::nullopt;
        }
    } else if (value->isDouble()) {
        number = value->toDouble();
    } else {
        r.fail(QString::fromLatin1(name) + QStringLiteral(": not a temperature"));
        return std::nullopt;
    }
    if (!std::isfinite(number) || std::abs(number) >= 90.0)
        return std::nullopt;
    return number;
}

std::optional<QString> skyOf(json::Reader &r, const QByteArray &name)
{
    const auto text = r.optionalShortText(name.constData());
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

void decode(json::Reader &r, LandItem &out)
{
    out.regId = r.shortText("regId").trimmed();
    for (int n = kFirstOffset; n <= kLastOffset && r.ok(); ++n) {
        LandDay day;
        day.offset = n;
        day.skyMorning = skyOf(r, key("wf", n, "Am"));
        day.skyAfternoon = skyOf(r, key("wf", n, "Pm"));
        day.sky = skyOf(r, key("wf", n));
        day.rainMorning = percentOf(r, key("rnSt", n, "Am"));
        day.rainAfternoon = percentOf(r, key("rnSt", n, "Pm"));
        day.rain = percentOf(r, key("rnSt", n));
        if (day.skyMorning || day.skyAfternoon || day.sky || day.rainMorning || day.rainAfternoon || day.rain)
            out.days << day;
    }
}

void decode(json::Reader &r, TemperatureItem &out)
{
    out.regId = r.shortText("regId").trimmed();
    for (int n = kFirstOffset; n <= kLastOffset && r.ok(); ++n) {
        // A day is in the item when either of its fields is (a null value is a day without one).
        if (!r.raw(key("taMin", n).constData()) && !r.raw(key("taMax", n).constData()))
            continue;
        out.days << TemperatureDay{n, degreesOf(r, key("taMin", n)), degreesOf(r, key("taMax", n))};
    }
}

QString operationName(Operation operation)
{
    return QString::fromLatin1(op(operation).name);
}

QDateTime latestIssue(const QDateTime &now)
{
    // Out about ten minutes after 06:00 and 18:00.
    const QDateTime made = now.toTimeZone(Clock::seoulZone()).addSecs(-10 * 60);
    const QDate day = made.date();
    const int hour = made.time().hour();
    if (hour >= 18)
        return QDateTime(day, QTime(18, 0), Clock::seoulZone());
    if (hour >= 6)
        return QDateTime(day, QTime(6, 0), Clock::seoulZone());
    return QDateTime(day.addDays(-1), QTime(18, 0), Clock::seoulZone());
}

QDateTime previousIssue(const QDateTime &issue)
{
    return issue.toTimeZone(Clock::seoulZone()).addSecs(-12 * 3600);
}

QString requestUrl(const ServiceConfig &providers, Operation operation, const QString &regionId, const QDateTime &issue, const QString &serviceKey)
{
    return providers.portalBaseUrl + providers.kmaMidtermPath + QLatin1Char('/') + operationName(operation) + QStringLiteral("?serviceKey=")
           + serviceKey + QStringLiteral("&pageNo=1&numOfRows=") + QString::number(kRows) + QStringLiteral("&dataType=JSON&regId=")
           + encodeQueryValue(regionId).value_or(QString()) + QStringLiteral("&tmFc=")
           + issue.toTimeZone(Clock::seoulZone()).toString(QStringLiteral("yyyyMMddHHmm"));
}

namespace {

// The region's item of either operation into the reply: its region and its days.
template<class Item, class Day> bool readItem(const QJsonValue &value, Reply &reply, QList<Day> &days, QString *error)
{
    auto response = portal::decodeJsonOrNoData<Item>(value, &reply.noData, error, kRows);
    if (!response)
        return false;
    reply.header = response->header;
    if (response->body.items.isEmpty()) {
        reply.noData = true;
    } else {
        reply.regionId = response->body.items.first().regId;
        days = response->body.items.first().days;
    }
    return true;
}

} // namespace

std::optional<Reply> decodeReply(Operation operation, const QJsonValue &value, QString *error)
{
    Reply reply;
    const bool read = operation == Operation::Land ? readItem<LandItem>(value, reply, reply.land, error)
                                                   : readItem<TemperatureItem>(value, reply, reply.temperatures, error);
    if (!read)
        return std::nullopt;
    return reply;
}

namespace {

void requestIssue(const ServiceConfig &providers, Operation operation, const QString &regionId, const QDateTime &issue, bool firstTry,
                  services::Handler<Reply> handler)
{
    const Op &o = op(operation);
    const services::CallSite site{__FILE__, __LINE__, o.function, o.service, services::Service::KmaMidTerm};
    const services::LogLines lines{o.receiveLine, spdlog::level::err, o.decodingLine, nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<Reply>(
        site, lines, requestUrl(providers, operation, regionId, issue, *key), {}, net::BodyKind::Json,
        [operation, regionId](const net::Response &response, QString *error) -> std::optional<Reply> {
            auto reply = decodeReply(operation, response.json, error);
            // Another region's forecast is none of this one's.
            if (reply && !reply->noData && reply->regionId != regionId) {
                *error = QStringLiteral("regId %1, asked for %2").arg(reply->regionId.left(20), regionId);
                return std::nullopt;
            }
            return reply;
        },
        [providers, operation, regionId, issue, firstTry, handler](services::Outcome<Reply> outcome) {
            // Before an issue is out the service answers 03 or an empty list: the one before, once.
            if (outcome && outcome->noData && firstTry) {
                requestIssue(providers, operation, regionId, previousIssue(issue), false, handler);
                return;
            }
            if (outcome)
                outcome.value().issue = issue;
            if (handler)
                handler(std::move(outcome));
        },
        [operation](const Reply &reply) {
            const QByteArray prefix = QByteArray("[") + op(operation).service + "] Success, Receive [";
            return services::countedLine(prefix.constData(), operation == Operation::Land ? reply.land.size() : reply.temperatures.size(),
                                         op(operation).successSuffix);
        });
}

} // namespace

void request(const ServiceConfig &providers, Operation operation, const QString &regionId, const QDateTime &now, services::Handler<Reply> handler)
{
    requestIssue(providers, operation, regionId, latestIssue(now), true, std::move(handler));
}

} // namespace sorvel::midterm
