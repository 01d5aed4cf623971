// SPDX-License-Identifier: GPL-3.0-or-later
// One whole dashboard refresh against the fake provider server on 127.0.0.1 (all requests,
// decoding and model updates), next to the bare HTTP round trips of the same replies in the
// same order of dependency. The ratio is the cost of Sorvel's own work. Target: <= 1.2x.
#include "location/PositionService.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "dashboard/Dashboard.h"
#include "services/HttpClient.h"
#include "demo/DemoProvider.h"
#include "fakeprovider/FakeProviderServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "RefreshSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using Reply = sorvel::fake::FakeProviderServer::Reply;

namespace {

struct Environment {
    sorvel::fake::FakeProviderServer server;
    QTemporaryDir settings;
    QString base;

    Environment()
    {
        server.start();
        base = server.baseUrl();
        serveWholeRefresh(server);
        sorvel::SettingsStore::shared().setFilePath(settings.filePath(QStringLiteral("sorvel.conf")));
        sorvel::SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 37.5665);
        sorvel::SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 126.978);
    }
};

Environment *g_env = nullptr;

void settle()
{
    sorvel::net::waitForPendingRequests(60000);
}

void BM_FullRefresh(benchmark::State &state)
{
    sorvel::Dashboard dashboard{sorvel::ServiceConfig::current()};
    for (auto _ : state) {
        dashboard.refresh(sorvel::PositionService::resolve(), sorvel::Dashboard::Ask::Everything); // a whole refresh each time
        settle();
    }
    state.counters["requests"] = double(g_env->server.requests().size()) / double(state.iterations());
    g_env->server.clearRequests();
}
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole refresh against the embedded demo provider, which answers every service the dashboard
// asks (forecasts, indices and pollen included): the headless figure that
// bench/desktop-measure.sh sets beside one refresh of the running application on the demo. Its
// CPU is every thread's (Qt's HTTP thread works for each request), as the application's is.
void BM_DemoRefresh(benchmark::State &state)
{
    sorvel::demo::DemoProvider provider;
    if (!provider.start()) {
        state.SkipWithError("the demo provider could not listen");
        return;
    }
    const sorvel::ServiceConfig before = sorvel::ServiceConfig::current();
    sorvel::ServiceConfig::setCurrent(provider.configuration());
    sorvel::Dashboard dashboard{sorvel::ServiceConfig::current()};
    for (auto _ : state) {
        dashboard.refresh(sorvel::PositionService::resolve(), sorvel::Dashboard::Ask::Everything);
        settle();
    }
    sorvel::ServiceConfig::setCurrent(before);
}
BENCHMARK(BM_DemoRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The same eleven exchanges in the same order of dependency, bytes only.
void BM_BareRoundTrips(benchmark::State &state)
{
    const QString base = g_env->base;
    const auto get = [](const QString &url, std::function<void()> next = {}) {
        sorvel::net::get(url, {}, sorvel::net::BodyKind::Bytes, [next](sorvel::net::Result) {
            if (next)
                next();
        });
    };
    for (auto _ : state) {
        get(base + QStringLiteral("/v2/local/geo/coord2address.json?x=126.978&y=37.5665&input_coord=WGS84"));
        get(base + QStringLiteral("/v2/local/geo/transcoord.json?x=126.978&y=37.5665&input_coord=WGS84&output_coord=TM"), [&] {
            get(base + QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList?tmX=1&tmY=2"), [&] {
                get(base + QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty?stationName=a"));
            });
        });
        get(base + QStringLiteral("/v2/local/geo/coord2regioncode.json?x=126.978&y=37.5665"), [&] {
            get(base + QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx?areaNo=1"));
            get(base + QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx?areaNo=1"));
        });
        get(base + QStringLiteral("/data/2.5/weather?lat=37.5665&lon=126.978"));
        get(base + QStringLiteral("/1480523/MetalMeasuringResultService/MetalService?date=1"), [&] {
            get(base + QStringLiteral("/1480523/MetalMeasuringResultService/MetalService?date=2"));
        });
        get(base + QStringLiteral("/B500001/rwis/waterQuality/list?sujCode=0"));
        settle();
    }
    state.counters["requests"] = double(g_env->server.requests().size()) / double(state.iterations());
    g_env->server.clearRequests();
}
BENCHMARK(BM_BareRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    ::setenv("TZ", "Asia/Seoul", 1);
    QCoreApplication app(argc, argv);
    sorvel::log::init({QStringLiteral("BENCH"), sorvel::log::Console::None, false, {}, false, {}});
    Environment env;
    g_env = &env;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
