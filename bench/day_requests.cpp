// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated day: the fixed clock walks 24 hours (Asia/Seoul) over the demo provider, with the
// position fixed, refreshing at the default period and at the shortest one the settings allow.
// For each data set it counts the refreshes that asked for it and the requests they sent,
// against the minimum that still shows every new value: one fetch at each refresh that follows
// a new publication (one per issue or per change; the place once). The requests per service are
// what the providers' daily limits count (the portal's development keys: 500 a day per service).
//     build/bench/day_requests [YYYY-MM-DD, default 2026-05-14, when every pollen and ozone is in season]
// Targets: at the default period at most 1.25 times the minimum in all; at the shortest period no
// scheduled service above 20 % of 500 a day, and the polled ones (the earthquake and typhoon
// notices, which come at any time) within their stated budget: one request per interval.
#include "core/Clock.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "dashboard/Dashboard.h"
#include "dashboard/RefreshScheduler.h"
#include "dashboard/RequestRhythm.h"
#include "demo/DemoProvider.h"
#include "services/HttpClient.h"
#include "services/Quota.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

using namespace sorvel;
using rhythm::DataSet;

namespace {

// The AirKorea values of an hour appear this late in the demo (the service is often later than
// the quarter past the rhythm expects): the dashboard asks again within the hour.
constexpr int kAirLateMinutes = 25;

// The data set a request serves, by its path (and, for the heavy metals, its day and page).
std::optional<DataSet> dataSetOf(const fake::FakeProviderServer::Request &request, const QDate &today, bool *extraPage)
{
    const QString path = request.path;
    *extraPage = false;
    const std::pair<const char *, DataSet> table[] = {
        {"coord2address", DataSet::Address},       {"coord2regioncode", DataSet::AreaCode},
        {"transcoord", DataSet::Stations},         {"getNearbyMsrstnList", DataSet::Stations},
        {"/data/2.5/weather", DataSet::Weather},   {"getMsrstnAcctoRltmMesureDnsty", DataSet::Air},
        {"getFoodPoisoningIdx", DataSet::HealthIndex}, {"getColdIdx", DataSet::HealthIndex},
        {"getUVIdx", DataSet::Uv},                 {"Pollen", DataSet::Pollen},
        {"waterQuality/list", DataSet::Water},     {"getMinuDustFrcstDspth", DataSet::AirForecast},
        {"getMinuDustWeekFrcstDspth", DataSet::WeeklyForecast}, {"getUlfptcaAlarmInfo", DataSet::Advisories},
        {"getUltraSrtNcst", DataSet::Nowcast},     {"getUltraSrtFcst", DataSet::UltraShort},
        {"getVilageFcst", DataSet::ShortTerm},     {"getPwnCd", DataSet::Warnings},
        {"MidFcstInfoService", DataSet::MidTerm},  {"getEqkMsg", DataSet::Earthquakes},
        {"TyphoonInfoService", DataSet::Typhoons},
    };
    if (path.contains(QLatin1String("MetalService"))) {
        const QUrlQuery query(QString::fromUtf8(request.query));
        *extraPage = query.queryItemValue(QStringLiteral("pageNo")).toInt() > 1;
        return query.queryItemValue(QStringLiteral("date")) == today.toString(QStringLiteral("yyyyMMdd")) ? DataSet::MetalToday
                                                                                                            : DataSet::MetalYesterday;
    }
    for (const auto &[needle, set] : table) {
        if (path.contains(QLatin1String(needle)))
            return set;
    }
    return std::nullopt;
}

struct DayResult {
    std::map<int, int> askedTicks, neededTicks, requests; // by data set
    QMap<QString, int> perService;
    int refreshes = 0;
};

DayResult simulateDay(demo::DemoProvider &provider, const QDate &day, int periodMinutes, Dashboard::Ask ask = Dashboard::Ask::Due)
{
    DayResult out;
    services::quota::reset();
    Dashboard dashboard{ServiceConfig::current()};
    const Coordinate seoul{demo::DemoProvider::kDefaultLatitude, demo::DemoProvider::kDefaultLongitude};
    // A start seven minutes into the day, then the timer's period.
    const QDateTime first(day, QTime(0, 7), Clock::seoulZone());
    const QDateTime end(day.addDays(1), QTime(0, 0), Clock::seoulZone());
    QDateTime previous;
    std::map<int, QDateTime> lastNeeded;
    for (QDateTime at = first; at < end; at = at.addSecs(qint64(periodMinutes) * 60)) {
        Clock::setFixed(at);
        // What is new since the last refresh: the minimum to show every new value.
        for (const rhythm::Rule &rule : rhythm::table()) {
            bool needed = !previous.isValid();
            if (!needed && rule.kind == rhythm::Rule::Kind::Issues)
                needed = rhythm::latestPublication(rule.set, at) > previous.toUTC();
            if (!needed && rule.kind == rhythm::Rule::Kind::Interval)
                needed = lastNeeded[int(rule.set)].secsTo(at) >= qint64(rule.minutes) * 60 - 30;
            if (needed) {
                ++out.neededTicks[int(rule.set)];
                lastNeeded[int(rule.set)] = at;
            }
        }
        provider.server().clearRequests();
        dashboard.refresh(seoul, ask);
        net::waitForPendingRequests(60000);
        ++out.refreshes;
        std::map<int, bool> asked;
        for (const auto &request : provider.server().requests()) {
            bool extraPage = false;
            if (const auto set = dataSetOf(request, at.toTimeZone(Clock::seoulZone()).date(), &extraPage)) {
                ++out.requests[int(*set)];
                asked[int(*set)] = true;
            }
        }
        for (const auto &[set, yes] : asked)
            out.askedTicks[set] += yes ? 1 : 0;
        previous = at;
    }
    out.perService = services::quota::today();
    return out;
}

// The requests per service; the highest share of 500 a day among the scheduled services, and
// whether the polled ones kept to their budget: one request per interval (typhoons: twice as
// often while one is in force).
std::pair<double, bool> printServices(const DayResult &r)
{
    std::printf("  requests per service (share of 500 a day):\n");
    double highest = 0;
    bool polledWithin = true;
    for (auto it = r.perService.begin(); it != r.perService.end(); ++it) {
        std::printf("    %-18s %5d  %5.1f %%\n", qPrintable(it.key()), it.value(), 100.0 * it.value() / 500.0);
        std::optional<int> budget;
        for (const rhythm::DataSet polled : {rhythm::DataSet::Earthquakes, rhythm::DataSet::Typhoons}) {
            if (services::serviceName(rhythm::rule(polled).service) == it.key())
                budget = rhythm::publicationsPerDay(polled) * (polled == rhythm::DataSet::Typhoons ? 2 : 1);
        }
        if (budget)
            polledWithin = polledWithin && it.value() <= *budget;
        else
            highest = std::max(highest, 100.0 * it.value() / 500.0);
    }
    return {highest, polledWithin};
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    QCoreApplication app(argc, argv);
    log::init({QStringLiteral("00000000-0000-4000-8000-000000000000"), log::Console::None, false, {}, false, {}});
    const QDate day = argc > 1 ? QDate::fromString(QString::fromLatin1(argv[1]), Qt::ISODate) : QDate(2026, 5, 14);
    if (!day.isValid()) {
        std::fprintf(stderr, "usage: day_requests [YYYY-MM-DD]\n");
        return 2;
    }
    QTemporaryDir settings;
    SettingsStore::shared().setFilePath(settings.filePath(QStringLiteral("sorvel.conf")));
    demo::DemoProvider provider;
    if (!provider.start())
        return 1;
    provider.server().setRecording(true);
    // The hour's air values late, as the service often is.
    provider.server().setHandler([&provider](const fake::FakeProviderServer::Request &request) {
        if (!request.path.contains(QLatin1String("getMsrstnAcctoRltmMesureDnsty")))
            return provider.reply(request);
        const QDateTime now = Clock::now();
        Clock::setFixed(now.addSecs(-kAirLateMinutes * 60)); // the demo answers with the hour under way
        auto reply = provider.reply(request);
        Clock::setFixed(now);
        return reply;
    });
    ServiceConfig::setCurrent(provider.configuration());

    const int shortest = int(RefreshScheduler::kMinimumRefreshMinutes);
    bool met = true;
    std::printf("A simulated day, %s (Asia/Seoul), demo provider, position fixed.\n", qPrintable(day.toString(Qt::ISODate)));
    for (const int period : {60, shortest}) {
        const DayResult r = simulateDay(provider, day, period);
        std::printf("\nRefresh every %d minutes: %d refreshes\n", period, r.refreshes);
        std::printf("  %-15s %8s %8s %9s %9s\n", "data set", "asked", "needed", "requests", "minimum");
        int total = 0;
        double minimum = 0;
        for (const rhythm::Rule &rule : rhythm::table()) {
            const int set = int(rule.set);
            const int asked = r.askedTicks.count(set) ? r.askedTicks.at(set) : 0;
            const int needed = r.neededTicks.count(set) ? r.neededTicks.at(set) : 0;
            const int requests = r.requests.count(set) ? r.requests.at(set) : 0;
            // The requests one fetch of the set takes (pages, one per index or pollutant in season).
            const double perFetch = asked > 0 ? double(requests) / asked : 0.0;
            const double least = asked > 0 ? needed * perFetch : 0.0;
            total += requests;
            minimum += least;
            std::printf("  %-15s %8d %8d %9d %9.0f\n", rule.name, asked, needed, requests, least);
        }
        const double ratio = minimum > 0 ? total / minimum : 0.0;
        std::printf("  %-15s %8s %8s %9d %9.0f   ratio %.2f\n", "all", "", "", total, minimum, ratio);
        const auto [highest, polledWithin] = printServices(r);
        if (period == 60) {
            const bool ok = ratio <= 1.25;
            met = met && ok;
            std::printf("  target: at most 1.25 times the minimum: %s\n", ok ? "met" : "MISSED");
        } else {
            const bool ok = highest <= 20.0;
            met = met && ok && polledWithin;
            std::printf("  target: no scheduled service above 20 %% of 500 a day (highest %.1f %%): %s\n", highest, ok ? "met" : "MISSED");
            std::printf("  target: the polled notices within one request per interval: %s\n", polledWithin ? "met" : "MISSED");
        }
    }
    // For comparison: every data set asked at every refresh, as before the rhythm.
    const DayResult all = simulateDay(provider, day, 60, Dashboard::Ask::Everything);
    int everything = 0;
    for (auto it = all.perService.begin(); it != all.perService.end(); ++it)
        everything += it.value();
    std::printf("\nFor comparison, everything at every refresh every 60 minutes: %d requests a day.\n", everything);
    Clock::release();
    net::shutdown();
    log::shutdown();
    return met ? 0 : 1;
}
