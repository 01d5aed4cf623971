// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/DemoProvider.h"

#include "demo/DemoData.h"

namespace sorvel::demo {

using namespace detail;

DemoProvider::DemoProvider()
{
    m_server.setHandler([this](const Request &request) { return reply(request); });
    m_server.setRecording(false);
}

std::unique_ptr<DemoProvider> DemoProvider::startAndUse()
{
    auto provider = std::make_unique<DemoProvider>();
    if (!provider->start())
        return nullptr;
    ServiceConfig::setCurrent(provider->configuration());
    return provider;
}

bool DemoProvider::start()
{
    return m_server.start();
}

ServiceConfig DemoProvider::configuration() const
{
    ServiceConfig config = ServiceConfig::current();
    config.kakaoRestKey = QStringLiteral("00000000000000000000000000000000");
    config.openWeatherAppId = QStringLiteral("00000000000000000000000000000000");
    config.portalServiceKey = QStringLiteral("DEMO%2BKEY%3D%3D");
    const QString base = m_server.baseUrl();
    config.kakaoBaseUrl = base;
    config.airKoreaBaseUrl = base + QStringLiteral("/openapi/services/rest");
    config.portalBaseUrl = base;
    config.openWeatherBaseUrl = base;
    config.openWeatherIconBaseUrl = base;
    config.demo = true;
    return config;
}

std::optional<Reply> DemoProvider::reply(const Request &request) const
{
    const QUrlQuery q = queryOf(request);
    const QString &path = request.path;
    if (path == QLatin1String("/v2/local/geo/transcoord.json"))
        return transcoord(q);
    if (path == QLatin1String("/v2/local/geo/coord2regioncode.json"))
        return regionCode(q);
    if (path == QLatin1String("/v2/local/geo/coord2address.json"))
        return address(q);
    if (path == QLatin1String("/v2/local/search/keyword.json"))
        return keywordSearch(q);
    if (path == QLatin1String("/v2/local/search/address.json"))
        return addressSearch(q);
    if (path == QLatin1String("/data/2.5/weather"))
        return weather(q);
    if (path.startsWith(QLatin1String("/img/wn/")))
        return weatherIcon(path);
    if (path == QLatin1String("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList"))
        return nearbyStations(q);
    if (path == QLatin1String("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty"))
        return realtime(q);
    if (path == QLatin1String("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth"))
        return dailyForecast(q);
    if (path == QLatin1String("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth"))
        return weeklyForecast();
    if (path == QLatin1String("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"))
        return advisories();
    if (path == QLatin1String("/1480523/MetalMeasuringResultService/MetalService"))
        return metal(q);
    if (path == QLatin1String("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"))
        return healthIndex(q, false);
    if (path == QLatin1String("/1360000/HealthWthrIdxService/getColdIdx"))
        return healthIndex(q, true);
    if (path == QLatin1String("/1360000/LivingWthrIdxServiceV5/getUVIdxV5") || path == QLatin1String("/1360000/LivingWthrIdxServiceV4/getUVIdxV4"))
        return uvIndex(q);
    if (path == QLatin1String("/1360000/HealthWthrIdxServiceV3/getOakPollenRiskIdxV3"))
        return pollenRisk(q, "oak", 3, 6);
    if (path == QLatin1String("/1360000/HealthWthrIdxServiceV3/getPinePollenRiskIdxV3"))
        return pollenRisk(q, "pine", 3, 6);
    if (path == QLatin1String("/1360000/HealthWthrIdxServiceV3/getWeedsPollenRiskndxV3"))
        return pollenRisk(q, "weeds", 8, 10);
    static const QString kma = QStringLiteral("/1360000/VilageFcstInfoService_2.0/");
    if (path.startsWith(kma)) {
        const QString operation = path.mid(kma.size());
        if (operation == QLatin1String("getUltraSrtNcst") || operation == QLatin1String("getUltraSrtFcst") || operation == QLatin1String("getVilageFcst"))
            return kmaForecast(operation, q);
    }
    if (path == QLatin1String("/1360000/WthrWrnInfoService/getPwnCd"))
        return weatherWarnings(q);
    if (path == QLatin1String("/1360000/MidFcstInfoService/getMidLandFcst") || path == QLatin1String("/1360000/MidFcstInfoService/getMidTa"))
        return midTermForecast(path.section(QLatin1Char('/'), -1), q);
    if (path == QLatin1String("/1360000/EqkInfoService/getEqkMsg"))
        return earthquakes(q);
    if (path == QLatin1String("/1360000/TyphoonInfoService/getTyphoonInfo"))
        return typhoonInfo(q);
    if (path == QLatin1String("/1360000/TyphoonInfoService/getTyphoonFcst"))
        return typhoonTrack(q);
    if (path == QLatin1String("/B500001/rwis/waterQuality/fcltylist/codelist"))
        return facilityList();
    if (path == QLatin1String("/B500001/rwis/waterQuality/list"))
        return waterQuality(q);
    return std::nullopt;
}

} // namespace sorvel::demo
