// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/GeographicTransform.h"

#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

QString queryText(CoordinateSystem system)
{
    switch (system) {
    case CoordinateSystem::WGS84: return QStringLiteral("WGS84");
    case CoordinateSystem::WCONGNAMUL: return QStringLiteral("WCONGNAMUL");
    case CoordinateSystem::CONGNAMUL: return QStringLiteral("CONGNAMUL");
    case CoordinateSystem::WTM: return QStringLiteral("WTM");
    case CoordinateSystem::TM: return QStringLiteral("TM");
    }
    return {};
}

void decode(json::Reader &r, GeographicTransform::Meta &out)
{
    out.totalCount = r.integer("total_count");
}

void decode(json::Reader &r, GeographicTransform::Documents &out)
{
    out.mapX = r.decimal("y");
    out.mapY = r.decimal("x");
}

void decode(json::Reader &r, GeographicTransform::Geographic &out)
{
    out.meta = r.record<GeographicTransform::Meta>("meta");
    out.documents = r.list<GeographicTransform::Documents>("documents", 10); // a position has one or two
}

QString GeographicTransform::requestUrl(const ServiceConfig &providers, CoordinateSystem input, CoordinateSystem output, Coordinate coordiante)
{
    return providers.kakaoBaseUrl + QStringLiteral("/v2/local/geo/transcoord.json")
           + QStringLiteral("?x=") + decimalText(coordiante.longitude) + QStringLiteral("&y=")
           + decimalText(coordiante.latitude) + QStringLiteral("&input_coord=") + queryText(input)
           + QStringLiteral("&output_coord=") + queryText(output);
}

std::optional<GeographicTransform::Geographic> GeographicTransform::decodeReply(const QJsonValue &reply, QString *error)
{
    return json::decodeDocument<Geographic>(reply, error);
}

void GeographicTransform::transformGeoGraphic(const ServiceConfig &providers, CoordinateSystem input, CoordinateSystem output, Coordinate coordiante,
                                              services::Handler<Geographic> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "transformGeoGraphic(input:output:coordiante:handler:)", "GeographicTransform", services::Service::Kakao};
    // It writes no success line. Its receive line is an error like every other client's: when
    // it fails, the whole dust section stays empty.
    static constexpr services::LogLines lines{
        "[GeographicTransform] Error, Colud't Convert Transform Geographic.", spdlog::level::err,
        "[GeographicTransform] Error, Could't JSONSerialize.", nullptr};
    const QString url = requestUrl(providers, input, output, coordiante);
    const auto authorization = services::kakaoAuthorization(site, providers);
    if (!authorization)
        return services::failNow(handler, authorization.failure());
    services::fetchJson<Geographic>(site, lines, url, {{"Authorization", *authorization}}, std::move(handler));
}

} // namespace sorvel
