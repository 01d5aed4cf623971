// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/MsrstnInfoInqireSvc.h"

#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

QString MsrstnInfoInqireSvc::requestUrl(const ServiceConfig &providers, double tmX, double tmY, const QString &serviceKey)
{
    return providers.airKoreaBaseUrl + QStringLiteral("/MsrstnInfoInqireSvc/getNearbyMsrstnList")
           + QStringLiteral("?tmX=") + decimalText(tmX) + QStringLiteral("&tmY=") + decimalText(tmY)
           + QStringLiteral("&ServiceKey=") + serviceKey;
}

std::optional<MsrstnInfoInqireSvc::MsrstnResponse> MsrstnInfoInqireSvc::decodeReply(const QByteArray &body, QString *error)
{
    return portal::decodeXml<MsrstnItem>(body, [](const xml::Element &element, MsrstnItem &item) {
        xml::Reader r(element);
        item.addr = r.text("addr");
        item.stationName = r.text("stationName");
        item.tm = r.decimal("tm");
        return r.ok();
    }, error);
}

void MsrstnInfoInqireSvc::getNearbyMsrstnList(const ServiceConfig &providers, double tmX, double tmY, services::Handler<MsrstnResponse> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getNearbyMsrstnList(tmX:tmY:handler:)", "MsrstnInfoInqireSvc", services::Service::AirKorea};
    static constexpr services::LogLines lines{"[MsrstnInfoInqireSvc] Error, Colud't Receive MsrstnInfoInqireSvc API.",
                                              spdlog::level::err, "[MsrstnInfoInqireSvc] Error, Could't XML Decode.",
                                              nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<MsrstnResponse>(
        site, lines, requestUrl(providers, tmX, tmY, *key), {}, net::BodyKind::Bytes,
        [](const net::Response &response, QString *error) { return decodeReply(response.bytes, error); }, std::move(handler));
}

} // namespace sorvel
