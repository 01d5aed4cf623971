// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/WaterFcltyList.h"

#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

void decode(json::Reader &r, WaterFcltyList::WaterFcltyListItem &out)
{
    out.fcltyMngNm = r.text("fcltyMngNm");
    out.sujCode = r.integerOrText("sujCode"); // a number or a text of digits
}

QString WaterFcltyList::requestUrl(const ServiceConfig &providers, const QString &serviceKey)
{
    return providers.portalBaseUrl + QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist")
           + QStringLiteral("?serviceKey=") + serviceKey
           + QStringLiteral("&fcltyDivCode=2&numOfRows=100&pageNo=1&_type=json");
}

std::optional<WaterFcltyList::WaterFcltyListResponse> WaterFcltyList::decodeReply(const QJsonValue &reply, QString *error)
{
    return portal::decodeJson<WaterFcltyListItem>(reply, error, 100); // the rows asked
}

void WaterFcltyList::getWaterFcltyList(const ServiceConfig &providers, services::Handler<WaterFcltyListResponse> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getWaterFcltyList(handler:)", "WaterFcltyList", services::Service::Water};
    static constexpr services::LogLines lines{"[WaterFcltyList] Error, Colud't Receive WaterFcltyList API.",
                                              spdlog::level::err, "[WaterFcltyList] Error, Could't Serialization JSON.",
                                              nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<WaterFcltyListResponse>(
        site, lines, requestUrl(providers, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeReply(response.json, error); }, std::move(handler),
        [](const WaterFcltyListResponse &reply) {
            return services::countedLine("[WaterFcltyList] Success, Receive [", reply.body.totalCount,
                                         " Count] is WaterFcltyList API.");
        });
}

} // namespace sorvel
