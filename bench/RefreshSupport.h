// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BenchSupport.h"

#include "core/ServiceConfig.h"
#include "fakeprovider/FakeProviderServer.h"

// Every path of one whole refresh answered from the fixtures, and the configuration that points
// every provider at the server with made-up keys.
inline void serveWholeRefresh(sorvel::fake::FakeProviderServer &server)
{
    using Reply = sorvel::fake::FakeProviderServer::Reply;
    const std::pair<const char *, Reply> replies[] = {
        {"/v2/local/geo/transcoord.json", Reply::json(readFixture("kakao/transcoord.json"))},
        {"/v2/local/geo/coord2regioncode.json", Reply::json(readFixture("kakao/coord2regioncode.json"))},
        {"/v2/local/geo/coord2address.json", Reply::json(readFixture("kakao/coord2address.json"))},
        {"/data/2.5/weather", Reply::json(readFixture("openweather/seoul.json"))},
        {"/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList", Reply::xml(readFixture("airkorea/nearby.xml"))},
        {"/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty", Reply::xml(readFixture("airkorea/realtime.xml"))},
        {"/1480523/MetalMeasuringResultService/MetalService", Reply::json(readFixture("portal/metal.json"))},
        {"/1360000/HealthWthrIdxService/getFoodPoisoningIdx", Reply::json(readFixture("portal/foodpoisoning.json"))},
        {"/1360000/HealthWthrIdxService/getColdIdx", Reply::json(readFixture("portal/foodpoisoning.json"))},
        {"/B500001/rwis/waterQuality/list", Reply::json(readFixture("portal/waterquality.json"))},
    };
    for (const auto &[path, reply] : replies)
        server.setReply(QString::fromLatin1(path), reply);
    sorvel::ServiceConfig config;
    config.kakaoRestKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    config.openWeatherAppId = QStringLiteral("fedcba9876543210fedcba9876543210");
    config.portalServiceKey = QStringLiteral("BENCH%2BKEY%3D%3D");
    const QString base = server.baseUrl();
    config.kakaoBaseUrl = config.portalBaseUrl = config.openWeatherBaseUrl = config.openWeatherIconBaseUrl = base;
    config.airKoreaBaseUrl = base + QStringLiteral("/openapi/services/rest");
    sorvel::ServiceConfig::setCurrent(config);
}
