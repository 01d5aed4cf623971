// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/TransformAdministrative.h"

#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

void decode(json::Reader &r, TransformAdministrative::KakaoAKMeta &out)
{
    out.totalCount = r.integer("total_count");
}

void decode(json::Reader &r, TransformAdministrative::KakaoAKDocuments &out)
{
    out.regionType = r.text("region_type");
    out.addressName = r.text("address_name");
    out.region1depthName = r.text("region_1depth_name");
    out.region2depthName = r.text("region_2depth_name");
    out.region3depthName = r.text("region_3depth_name");
    out.region4depthName = r.text("region_4depth_name");
    out.code = r.text("code");
    out.mapX = r.decimal("x");
    out.mapY = r.decimal("y");
}

void decode(json::Reader &r, TransformAdministrative::KakaoAKResponse &out)
{
    out.meta = r.record<TransformAdministrative::KakaoAKMeta>("meta");
    out.documents = r.list<TransformAdministrative::KakaoAKDocuments>("documents", 10); // a position has one or two
}

QString TransformAdministrative::requestUrl(const ServiceConfig &providers, double latitude, double longitude)
{
    return providers.kakaoBaseUrl + QStringLiteral("/v2/local/geo/coord2regioncode.json?")
           + QStringLiteral("x=") + decimalText(longitude) + QStringLiteral("&y=") + decimalText(latitude);
}

std::optional<TransformAdministrative::KakaoAKResponse> TransformAdministrative::decodeReply(const QJsonValue &reply, QString *error)
{
    return json::decodeDocument<KakaoAKResponse>(reply, error);
}

void TransformAdministrative::getTransformAdministrativeAreaCode(const ServiceConfig &providers, double latitude, double longitude,
                                                                 services::Handler<QList<KakaoAKDocuments>> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__,
                                             "getTransformAdministrativeAreaCode(latitude:longitude:handler:)", "TransformAdministrative", services::Service::Kakao};
    static constexpr services::LogLines lines{
        "[TransformAdministrative] Error, Colud't Transform Administrative Area Code.", spdlog::level::err,
        "[TransformAdministrative] Error, Could't Serialization JSON.",
        "[TransformAdministrative] Success, Transform Administrative Area Code."};
    const QString url = requestUrl(providers, latitude, longitude);
    const auto authorization = services::kakaoAuthorization(site, providers);
    if (!authorization)
        return services::failNow(handler, authorization.failure());
    services::fetchJson<KakaoAKResponse>(
        site, lines, url,
        {{"Content-Type", "application/json;charset=UTF-8"}, {"Authorization", *authorization}},
        [handler = std::move(handler)](services::Outcome<KakaoAKResponse> reply) {
            if (!handler)
                return;
            if (!reply)
                handler(reply.failedAs<QList<KakaoAKDocuments>>());
            else
                handler(std::move(reply.value().documents));
        });
}

} // namespace sorvel
