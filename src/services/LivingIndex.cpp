// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/LivingIndex.h"

#include "core/Clock.h"

#include "services/HealthWeatherIndex.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

#include <QJsonObject>
#include <QTimeZone>

#include <memory>

namespace sorvel::living {
namespace {

constexpr Operation kOperations[] = {
    {"UVIndex", nullptr, "[UVIndex] Success, Receive [", " Count] is UV Index API.",
     "[UVIndex] Error, Colud't Receive UV Index API.", "[UVIndex] Error, Couldn't Serialization JSON."},
    {"OakPollen", "/1360000/HealthWthrIdxServiceV3/getOakPollenRiskIdxV3", "[OakPollen] Success, Receive [",
     " Count] is Oak Pollen Risk API.", "[OakPollen] Error, Colud't Receive Oak Pollen Risk API.",
     "[OakPollen] Error, Couldn't Serialization JSON."},
    {"PinePollen", "/1360000/HealthWthrIdxServiceV3/getPinePollenRiskIdxV3", "[PinePollen] Success, Receive [",
     " Count] is Pine Pollen Risk API.", "[PinePollen] Error, Colud't Receive Pine Pollen Risk API.",
     "[PinePollen] Error, Couldn't Serialization JSON."},
    {"WeedsPollen", "/1360000/HealthWthrIdxServiceV3/getWeedsPollenRiskndxV3", "[WeedsPollen] Success, Receive [",
     " Count] is Weeds Pollen Risk API.", "[WeedsPollen] Error, Colud't Receive Weeds Pollen Risk API.",
     "[WeedsPollen] Error, Couldn't Serialization JSON."},
};

// The UV steps: h0 to h75.
constexpr int kLastStep = 75;

struct UvItem {
    Item item;
};
struct PollenItem {
    Item item;
};

void decode(json::Reader &r, UvItem &out)
{
    out.item.code = r.text("code");
    out.item.areaNo = r.text("areaNo");
    out.item.date = r.text("date");
    for (int step = 0; step <= kLastStep; step += 3) {
        const QByteArray key = "h" + QByteArray::number(step);
        if (const auto value = r.optionalText(key.constData()))
            out.item.steps.insert(step, value->trimmed());
    }
}

void decode(json::Reader &r, PollenItem &out)
{
    out.item.code = r.text("code");
    out.item.areaNo = r.text("areaNo");
    out.item.date = r.text("date");
    out.item.today = r.optionalText("today").value_or(QString()).trimmed();
    out.item.tomorrow = r.optionalText("tomorrow").value_or(QString()).trimmed();
    out.item.dayAfterTomorrow = r.optionalText("dayaftertomorrow").value_or(QString()).trimmed();
}

template<class Row> std::optional<Reply> decodeRows(const QJsonValue &value, QString *error)
{
    auto response = portal::decodeJson<Row>(value, error);
    if (!response)
        return std::nullopt;
    Reply reply;
    reply.header = response->header;
    reply.totalCount = response->body.totalCount;
    for (const Row &row : response->body.items)
        reply.items << row.item;
    return reply;
}

// The header alone, for the two answers that carry no body.
std::optional<QString> resultCode(const QJsonValue &value)
{
    const QJsonValue code = value.toObject().value(QLatin1String("response")).toObject().value(QLatin1String("header")).toObject().value(QLatin1String("resultCode"));
    return code.isString() ? std::optional<QString>(code.toString()) : std::nullopt;
}

QDateTime inSeoul(const QDate &date, int hour)
{
    return QDateTime(date, QTime(hour, 0), Clock::seoulZone());
}

} // namespace

const Operation &operation(Index index)
{
    return kOperations[int(index)];
}

QDateTime latestIssue(Index index, const QDateTime &now)
{
    const QDateTime local = now.toTimeZone(Clock::seoulZone());
    const int hour = local.time().hour();
    if (index == Index::UV)
        return inSeoul(local.date(), hour / 3 * 3);
    if (hour >= 18)
        return inSeoul(local.date(), 18);
    if (hour >= 6)
        return inSeoul(local.date(), 6);
    return inSeoul(local.date().addDays(-1), 18);
}

QDateTime previousIssue(Index index, const QDateTime &issue)
{
    return latestIssue(index, issue.addSecs(-1));
}

QDate seoulDate(const QDateTime &moment)
{
    return moment.toTimeZone(Clock::seoulZone()).date();
}

QString issueText(const QDateTime &issue)
{
    return issue.toTimeZone(Clock::seoulZone()).toString(QStringLiteral("yyyyMMddHH"));
}

std::optional<QString> requestUrl(const ServiceConfig &providers, Index index, const QString &areaCode, const QDateTime &issue, const QString &serviceKey)
{
    const QString path = operation(index).path ? QString::fromLatin1(operation(index).path) : providers.uvIndexPath;
    return health::indexUrl(providers, path, areaCode, issueText(issue), serviceKey);
}

std::optional<Reply> decodeReply(Index index, const QJsonValue &value, QString *error)
{
    // Out of season (99) and not yet published (03) come as a header without rows.
    if (const auto code = resultCode(value)) {
        bool numeric = false;
        const int number = code->toInt(&numeric);
        if (numeric && (number == 99 || number == 3)) {
            Reply reply;
            reply.header.resultCode = *code;
            reply.header.resultMsg = value.toObject().value(QLatin1String("response")).toObject().value(QLatin1String("header")).toObject().value(QLatin1String("resultMsg")).toString();
            reply.outOfSeason = number == 99;
            reply.noData = number == 3;
            return reply;
        }
    }
    return index == Index::UV ? decodeRows<UvItem>(value, error) : decodeRows<PollenItem>(value, error);
}

namespace {

void requestIssue(const ServiceConfig &providers, Index index, const QString &areaCode, const QDateTime &issue, bool firstTry,
                  services::Handler<Reply> handler)
{
    const Operation &op = operation(index);
    const services::CallSite site{__FILE__, __LINE__, "getLivingIndex(areaCode:currentDate:handler:)", op.service, index == Index::UV ? services::Service::Uv : services::Service::Pollen};
    const services::LogLines lines{op.receiveLine, spdlog::level::err, op.decodingLine, nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    const auto url = requestUrl(providers, index, areaCode, issue, *key);
    if (!url) {
        return services::failNow(handler,
                                      services::writeFailure(site, spdlog::level::err, op.receiveLine, services::Failure::Kind::Decoding,
                                                             QStringLiteral("the area code cannot be encoded")));
    }
    services::fetch<Reply>(
        site, lines, *url, {}, net::BodyKind::Json,
        [index](const net::Response &response, QString *error) { return decodeReply(index, response.json, error); },
        [providers, index, areaCode, issue, firstTry, handler](services::Outcome<Reply> outcome) {
            if (outcome && outcome->noData && firstTry) {
                requestIssue(providers, index, areaCode, previousIssue(index, issue), false, handler);
                return;
            }
            if (outcome)
                outcome.value().issue = issue;
            if (handler)
                handler(std::move(outcome));
        },
        [index](const Reply &reply) {
            return services::countedLine(operation(index).successPrefix, reply.totalCount, operation(index).successSuffix);
        });
}

} // namespace

void request(const ServiceConfig &providers, Index index, const QString &areaCode, const QDateTime &now, services::Handler<Reply> handler)
{
    requestIssue(providers, index, areaCode, latestIssue(index, now), true, std::move(handler));
}

std::array<std::optional<qint64>, 3> days(Index index, const Item &item, const QDate &today)
{
    std::array<std::optional<qint64>, 3> out;
    const auto number = [](const QString &text) -> std::optional<qint64> {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
    };
    if (index != Index::UV) {
        out = {number(item.today), number(item.tomorrow), number(item.dayAfterTomorrow)};
        return out;
    }
    const QDateTime issued = QDateTime::fromString(item.date, QStringLiteral("yyyyMMddHH"));
    if (!issued.isValid())
        return out;
    const QDateTime issue(issued.date(), issued.time(), Clock::seoulZone());
    for (auto it = item.steps.cbegin(); it != item.steps.cend(); ++it) {
        const auto value = number(it.value());
        if (!value)
            continue;
        const qint64 day = today.daysTo(issue.addSecs(qint64(it.key()) * 3600).toTimeZone(Clock::seoulZone()).date());
        if (day < 0 || day > 2)
            continue;
        auto &slot = out[std::size_t(day)];
        slot = std::max(slot.value_or(0), *value);
    }
    return out;
}

} // namespace sorvel::living
