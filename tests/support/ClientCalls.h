// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/MetalMeasuring.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/OpenWeather.h"
#include "services/TransformAdministrative.h"

#include "support/TestSupport.h"

namespace sorvel::test {

// A provider test with one ordinary call of four clients that stand for the rest: OpenWeatherMap
// (key in the query), Kakao (key in a header), AirKorea (XML) and the portal's JSON.
class ClientCallTest : public ProviderTest
{
protected:
    static inline const QString kWeatherPath = QStringLiteral("/data/2.5/weather");
    static inline const QString kRegionPath = QStringLiteral("/v2/local/geo/coord2regioncode.json");
    static inline const QString kNearbyPath = QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList");
    static inline const QString kMetalPath = QStringLiteral("/1480523/MetalMeasuringResultService/MetalService");

    Outcome weather(const fake::FakeProviderServer::Reply &reply)
    {
        return exchange(kWeatherPath, reply, [](auto handled) {
            OpenWeather::getOpenWeather(ServiceConfig::current(), 37.5665, 126.978, test::onRecord([handled](auto) { handled(); }));
        });
    }
    Outcome region(const fake::FakeProviderServer::Reply &reply)
    {
        return exchange(kRegionPath, reply, [](auto handled) {
            TransformAdministrative::getTransformAdministrativeAreaCode(ServiceConfig::current(), 37.5665, 126.978, test::onRecord([handled](auto) { handled(); }));
        });
    }
    Outcome nearby(const fake::FakeProviderServer::Reply &reply)
    {
        return exchange(kNearbyPath, reply, [](auto handled) {
            MsrstnInfoInqireSvc::getNearbyMsrstnList(ServiceConfig::current(), 198056.3, 451430.1, test::onRecord([handled](auto) { handled(); }));
        });
    }
    Outcome metal(const fake::FakeProviderServer::Reply &reply)
    {
        return exchange(kMetalPath, reply, [](auto handled) {
            MetalMeasuring::measuringMetalAir(ServiceConfig::current(), QDateTime(QDate(2026, 6, 15), QTime(14, 7)), MetalMeasuring::Metal::Lead, test::onRecord([handled](auto) { handled(); }));
        });
    }
};

} // namespace sorvel::test
