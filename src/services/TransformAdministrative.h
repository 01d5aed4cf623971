// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace sorvel {

// The administrative regions containing a position (Kakao Local API, coord2regioncode). The
// health-index section takes the code of the last region as its area code.
class TransformAdministrative
{
public:
    struct KakaoAKMeta {
        qint64 totalCount = 0;
    };
    struct KakaoAKDocuments {
        QString regionType;
        QString addressName;
        QString region1depthName;
        QString region2depthName;
        QString region3depthName;
        QString region4depthName;
        QString code;
        double mapX = 0.0; // the reply's "x"
        double mapY = 0.0; // the reply's "y"
    };
    struct KakaoAKResponse {
        KakaoAKMeta meta;
        QList<KakaoAKDocuments> documents;
    };

    // The handler receives the reply's documents only.
    static void getTransformAdministrativeAreaCode(const ServiceConfig &providers, double latitude, double longitude,
                                                   services::Handler<QList<KakaoAKDocuments>> handler);

    static QString requestUrl(const ServiceConfig &providers, double latitude, double longitude);
    static std::optional<KakaoAKResponse> decodeReply(const QJsonValue &reply, QString *error = nullptr);
};

} // namespace sorvel
