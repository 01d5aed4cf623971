// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/TransformRoadAddress.h"

#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

void decode(json::Reader &r, TransformRoadAddress::KakaoAKMeta &out)
{
    out.totalCount = r.integer("total_count");
}

void decode(json::Reader &r, TransformRoadAddress::KakaoAKAddress &out)
{
    out.addressName = r.text("address_name");
    out.region1depthName = r.text("region_1depth_name");
    out.region2depthName = r.text("region_2depth_name");
    out.region3depthName = r.text("region_3depth_name");
    out.mountainYN = r.text("mountain_yn");
    out.mainAddressNO = r.text("main_address_no");
    out.subAddressNO = r.text("sub_address_no");
    out.zipCode = r.optionalText("zip_code");
}

void decode(json::Reader &r, TransformRoadAddress::KakaoAKRoadAddress &out)
{
    out.addressName = r.text("address_name");
    out.region1depthName = r.text("region_1depth_name");
    out.region2depthName = r.text("region_2depth_name");
    out.region3depthName = r.text("region_3depth_name");
    out.roadName = r.text("road_name");
    out.undergroundYN = r.text("underground_yn");
    out.mainBuildingNO = r.text("main_building_no");
    out.subBuildingNO = r.text("sub_building_no");
    out.buildingName = r.text("building_name");
    out.zoneNO = r.text("zone_no");
}

void decode(json::Reader &r, TransformRoadAddress::KakaoAKDocuments &out)
{
    out.address = r.optionalRecord<TransformRoadAddress::KakaoAKAddress>("address");
    out.roadAddress = r.optionalRecord<TransformRoadAddress::KakaoAKRoadAddress>("road_address");
}

void decode(json::Reader &r, TransformRoadAddress::KakaoAKTransformRoadAddress &out)
{
    out.meta = r.record<TransformRoadAddress::KakaoAKMeta>("meta");
    out.documents = r.list<TransformRoadAddress::KakaoAKDocuments>("documents", 10); // a position has one or two
}

QString TransformRoadAddress::requestUrl(const ServiceConfig &providers, CoordinateSystem input, Coordinate coordinate)
{
    return providers.kakaoBaseUrl + QStringLiteral("/v2/local/geo/coord2address.json")
           + QStringLiteral("?x=") + decimalText(coordinate.longitude) + QStringLiteral("&y=")
           + decimalText(coordinate.latitude) + QStringLiteral("&input_coord=") + queryText(input);
}

std::optional<TransformRoadAddress::KakaoAKTransformRoadAddress>
TransformRoadAddress::decodeReply(const QJsonValue &reply, QString *error)
{
    return json::decodeDocument<KakaoAKTransformRoadAddress>(reply, error);
}

void TransformRoadAddress::transformCoordinateToRoadAddress(const ServiceConfig &providers, CoordinateSystem input, Coordinate coordinate,
                                                            services::Handler<KakaoAKTransformRoadAddress> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__,
                                             "transformCoordinateToRoadAddress(input:coordinate:handler:)", "TransformRoadAddress", services::Service::Kakao};
    // The tag of this client's lines is spelt "TrasnformRoadAddress".
    static constexpr services::LogLines lines{
        "[TrasnformRoadAddress] Error, Colud't Convert Transform RoadAddress.", spdlog::level::err,
        "[TrasnformRoadAddress] Error, Could't Serialization JSON.",
        "[TrasnformRoadAddress] Success, Convert Coordiante To Administration Address."};
    const QString url = requestUrl(providers, input, coordinate);
    const auto authorization = services::kakaoAuthorization(site, providers);
    if (!authorization)
        return services::failNow(handler, authorization.failure());
    services::fetchJson<KakaoAKTransformRoadAddress>(
        site, lines, url,
        {{"Content-Type", "application/json;charset=UTF-8"}, {"Authorization", *authorization}},
        std::move(handler));
}

} // namespace sorvel
