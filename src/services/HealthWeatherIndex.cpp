// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/HealthWeatherIndex.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

const health::Service FoodPoisoning::service{
    "FoodPoisoning",
    "/1360000/HealthWthrIdxService/getFoodPoisoningIdx",
    "[FoodPoisoning] Success, Receive [",
    " Count] is Food Poisoning API.",
    "[FoodPoisoning] Error, Colud't Receive Food Poisoning API.",
    "[FoodPoisoning] Error, Could't Serialization JSON.",
};

const health::Service CommonCold::service{
    "CommonCold",
    "/1360000/HealthWthrIdxService/getColdIdx",
    "[CommonCold] Success, Receive [",
    " Count] is Common Cold API.",
    "[CommonCold] Error, Colud't Receive Common Cold API.",
    "[CommonCold] Error, Could't Serialization JSON.",
};

namespace health {

void decode(json::Reader &r, Attribute &out)
{
    out.code = r.text("code");
    out.areaNo = r.text("areaNo");
    out.date = r.text("date");
    out.today = r.text("today");
    out.tomorrow = r.text("tomorrow");
    out.theDayAfterTomorrow = r.text("theDayAfterTomorrow");
}

void decode(json::Reader &r, Item &out)
{
    out.item = r.list<Attribute>("item", 10); // the rows asked
}

void decode(json::Reader &r, Body &out)
{
    out.dataType = r.text("dataType");
    out.items = r.record<Item>("items");
    out.pageNo = r.integer("pageNo");
    out.numOfRows = r.integer("numOfRows");
    out.totalCount = r.integer("totalCount");
}

void decode(json::Reader &r, Result &out)
{
    out.header = r.record<Header>("header");
    out.body = r.record<Body>("body");
}

void decode(json::Reader &r, Response &out)
{
    out.response = r.record<Result>("response");
}

// The area code comes from another service's reply: it is percent-encoded as a query value so
// that it can only ever be the value of areaNo (an ordinary numeric code is unchanged).
std::optional<QString> indexUrl(const ServiceConfig &providers, const QString &path, const QString &areaCode, const QString &time, const QString &serviceKey)
{
    const auto area = encodeQueryValue(areaCode);
    if (!area)
        return std::nullopt;
    return providers.portalBaseUrl + path + QStringLiteral("?") + QStringLiteral("serviceKey=") + serviceKey
           + QStringLiteral("&pageNo=1&numOfRows=10&dataType=JSON") + QStringLiteral("&areaNo=") + *area
           + QStringLiteral("&time=") + time;
}

std::optional<QString> requestUrl(const ServiceConfig &providers, const Service &service, const QString &areaCode, const QDateTime &currentDate,
                                  const QString &serviceKey)
{
    return indexUrl(providers, QLatin1String(service.path), areaCode, formatDate(currentDate, QStringLiteral("yyyyMMddHH")), serviceKey);
}

std::optional<Response> decodeReply(const QJsonValue &reply, QString *error)
{
    return json::decodeDocument<Response>(reply, error);
}

void request(const ServiceConfig &providers, const Service &service, const QString &areaCode, const QDateTime &currentDate,
             services::Handler<Response> handler)
{
    const services::CallSite site{service.file, __LINE__, "getFoodPoisoningIdx(areaCode:currentDate:handler:)", service.file, services::Service::Health};
    const services::LogLines lines{service.receiveLine, spdlog::level::err, service.decodingLine, nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    const auto url = requestUrl(providers, service, areaCode, currentDate, *key);
    if (!url) {
        return services::failNow(handler,
                                      services::writeFailure(site, spdlog::level::err, lines.receive, services::Failure::Kind::Decoding,
                                                             QStringLiteral("the area code cannot be encoded")));
    }
    services::fetchJson<Response>(site, lines, *url, {}, std::move(handler), [&service](const Response &reply) {
        return services::countedLine(service.successPrefix, reply.response.body.totalCount, service.successSuffix);
    });
}

} // namespace health
} // namespace sorvel
