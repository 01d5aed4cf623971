// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "services/PortalEnvelope.h"

#include <functional>

namespace sorvel {

// The AirKorea stations nearest to a point in TM plane coordinates (XML). The dashboard asks
// the first station for its measurements.
class MsrstnInfoInqireSvc
{
public:
    struct MsrstnItem {
        QString addr;
        QString stationName;
        double tm = 0.0;
    };
    using MsrstnHeader = portal::Header;
    using MsrstnBody = portal::Body<MsrstnItem>;
    using MsrstnResponse = portal::Response<MsrstnItem>;

    static void getNearbyMsrstnList(const ServiceConfig &providers, double tmX, double tmY, services::Handler<MsrstnResponse> handler);

    static QString requestUrl(const ServiceConfig &providers, double tmX, double tmY, const QString &serviceKey);
    static std::optional<MsrstnResponse> decodeReply(const QByteArray &body, QString *error = nullptr);
};

} // namespace sorvel
