// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "services/PortalEnvelope.h"

#include <functional>

namespace sorvel {

// The code list of K-water's water-supply facilities (public data portal, JSON): the names and
// codes the settings screen offers.
class WaterFcltyList
{
public:
    struct WaterFcltyListItem {
        QString fcltyMngNm; // the facility's name
        qint64 sujCode = 0; // its code, the fcode of the water-quality request
    };
    using WaterFcltyListHeader = portal::Header;
    using WaterFcltyListBody = portal::Body<WaterFcltyListItem>;
    using WaterFcltyListResponse = portal::Response<WaterFcltyListItem>;

    static void getWaterFcltyList(const ServiceConfig &providers, services::Handler<WaterFcltyListResponse> handler);

    static QString requestUrl(const ServiceConfig &providers, const QString &serviceKey);
    static std::optional<WaterFcltyListResponse> decodeReply(const QJsonValue &reply, QString *error = nullptr);
};

} // namespace sorvel
