// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "core/Coordinate.h"
#include "services/GeographicTransform.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace sorvel {

// The lot-number and road-name addresses of a position (Kakao Local API, coord2address).
class TransformRoadAddress
{
public:
    struct KakaoAKMeta {
        qint64 totalCount = 0;
    };
    struct KakaoAKAddress {
        QString addressName;
        QString region1depthName;
        QString region2depthName;
        QString region3depthName;
        QString mountainYN;
        QString mainAddressNO;
        QString subAddressNO;
        std::optional<QString> zipCode;
    };
    struct KakaoAKRoadAddress {
        QString addressName;
        QString region1depthName;
        QString region2depthName;
        QString region3depthName;
        QString roadName;
        QString undergroundYN;
        QString mainBuildingNO;
        QString subBuildingNO;
        QString buildingName;
        QString zoneNO;
    };
    struct KakaoAKDocuments {
        std::optional<KakaoAKAddress> address;
        std::optional<KakaoAKRoadAddress> roadAddress;
    };
    struct KakaoAKTransformRoadAddress {
        KakaoAKMeta meta;
        QList<KakaoAKDocuments> documents;
    };

    static void transformCoordinateToRoadAddress(const ServiceConfig &providers, CoordinateSystem input, Coordinate coordinate,
                                                 services::Handler<KakaoAKTransformRoadAddress> handler);

    static QString requestUrl(const ServiceConfig &providers, CoordinateSystem input, Coordinate coordinate);
    static std::optional<KakaoAKTransformRoadAddress> decodeReply(const QJsonValue &reply, QString *error = nullptr);
};

} // namespace sorvel
