// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "core/Coordinate.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace sorvel {

// The coordinate systems of the Kakao Local API, written into a query by their names.
enum class CoordinateSystem { WGS84, WCONGNAMUL, CONGNAMUL, WTM, TM };
QString queryText(CoordinateSystem system);

// Converts a position between coordinate systems (Kakao Local API, transcoord). The dashboard
// turns WGS84 into the TM plane coordinates that the AirKorea station service expects.
class GeographicTransform
{
public:
    struct Meta {
        qint64 totalCount = 0;
    };
    // Bound crosswise: mapX holds the reply's "y", mapY its "x".
    struct Documents {
        double mapX = 0.0;
        double mapY = 0.0;
    };
    struct Geographic {
        Meta meta;
        QList<Documents> documents;
    };

    static void transformGeoGraphic(const ServiceConfig &providers, CoordinateSystem input, CoordinateSystem output, Coordinate coordiante,
                                    services::Handler<Geographic> handler);

    static QString requestUrl(const ServiceConfig &providers, CoordinateSystem input, CoordinateSystem output, Coordinate coordiante);
    static std::optional<Geographic> decodeReply(const QJsonValue &reply, QString *error = nullptr);
};

} // namespace sorvel
