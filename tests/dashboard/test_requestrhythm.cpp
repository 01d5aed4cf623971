// SPDX-License-Identifier: GPL-3.0-or-later
// What a refresh asks for: each data set at its provider's rhythm.
#include "DashboardTest.h"
#include "services/KeyCheck.h"

#include <QSet>
#include <QUrlQuery>

#include <algorithm>

// When each data set is due, in Seoul time whatever the machine's zone.
TEST(RequestRhythm, EachDataSetAtItsProvidersRhythm)
{
    using rhythm::DataSet;
    const auto seoul = [](int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Clock::seoulZone()).toUTC(); };
    const struct {
        DataSet set;
        QDateTime received;
        QDateTime now;
        bool due;
    } cases[] = {
        {DataSet::Air, {}, seoul(14, 9, 0), true},                               // never
        {DataSet::Air, seoul(14, 9, 16), seoul(14, 10, 14), false},              // the 10 o'clock hour not out yet
        {DataSet::Air, seoul(14, 9, 16), seoul(14, 10, 15), true},
        {DataSet::Weather, seoul(14, 9, 0), seoul(14, 9, 10), false},            // at most every quarter of an hour
        {DataSet::Weather, seoul(14, 9, 0), seoul(14, 9, 15), true},
        {DataSet::Weather, seoul(14, 9, 30), seoul(14, 9, 0), true},             // the clock went back
        {DataSet::MetalYesterday, seoul(14, 0, 31), seoul(14, 23, 59), false},   // once a day
        {DataSet::MetalYesterday, seoul(14, 0, 31), seoul(15, 0, 30), true},
        {DataSet::MetalToday, seoul(14, 12, 31), seoul(14, 14, 29), false},      // every two hours
        {DataSet::MetalToday, seoul(14, 12, 31), seoul(14, 14, 30), true},
        {DataSet::Uv, seoul(14, 6, 10), seoul(14, 9, 9), false},                 // every three hours
        {DataSet::Uv, seoul(14, 6, 10), seoul(14, 9, 10), true},
        {DataSet::Pollen, seoul(13, 18, 10), seoul(14, 6, 9), false},            // 06 and 18
        {DataSet::Pollen, seoul(13, 18, 10), seoul(14, 6, 10), true},
        {DataSet::ShortTerm, seoul(14, 5, 10), seoul(14, 8, 9), false},          // 02, 05, 08 …
        {DataSet::MidTerm, seoul(14, 6, 10), seoul(14, 18, 9), false},           // 06 and 18
        {DataSet::MidTerm, seoul(14, 6, 10), seoul(14, 18, 10), true},
        {DataSet::Earthquakes, seoul(14, 9, 0), seoul(14, 9, 9), false},         // every 10 minutes
        {DataSet::Earthquakes, seoul(14, 9, 0), seoul(14, 9, 10), true},
        {DataSet::Typhoons, seoul(14, 9, 0), seoul(14, 9, 50), false},           // hourly
        {DataSet::Typhoons, seoul(14, 9, 0), seoul(14, 10, 0), true},
        {DataSet::Address, seoul(1, 0, 0), seoul(14, 9, 0), false},              // only where the place moves
    };
    for (const char *zone : {"Asia/Seoul", "UTC", "America/Los_Angeles"}) {
        qputenv("TZ", zone);
        ::tzset();
        for (const auto &c : cases)
            EXPECT_EQ(rhythm::isDue(c.set, c.received, c.now), c.due)
                << zone << " " << rhythm::rule(c.set).name << " " << c.received.toString(Qt::ISODate).toStdString() << " → "
                << c.now.toString(Qt::ISODate).toStdString();
    }
    qputenv("TZ", "Asia/Seoul");
    ::tzset();
    // About 100 m: 0.0005° of latitude is 56 m, 0.02° is 2.2 km.
    const Coordinate here{37.5665, 126.978};
    EXPECT_FALSE(rhythm::hasMoved(here, {37.5670, 126.978}));
    EXPECT_TRUE(rhythm::hasMoved(here, {37.5865, 126.978}));
    EXPECT_TRUE(rhythm::hasMoved(std::nullopt, here));
    // One row per data set, in the enumeration's order, each counted against a service the key
    // check and the about box know.
    for (int i = 0; i < rhythm::table().size(); ++i) {
        EXPECT_EQ(int(rhythm::table().at(i).set), i);
        EXPECT_NE(std::find(std::begin(services::kServices), std::end(services::kServices), rhythm::table().at(i).service), std::end(services::kServices))
            << rhythm::table().at(i).name;
    }
    EXPECT_EQ(rhythm::table().size(), int(DataSet::Typhoons) + 1);
}

// The list of services holds each of the enumeration's once, and each has a name of its own
// that reads back as it.
TEST(RequestRhythm, EveryServiceIsListedOnceByAName)
{
    using services::Service;
    constexpr int count = int(Service::KmaTyphoon) + 1;
    EXPECT_EQ(int(std::size(services::kServices)), count);
    QSet<QString> names;
    for (int i = 0; i < count; ++i) {
        const auto service = Service(i);
        EXPECT_EQ(std::count(std::begin(services::kServices), std::end(services::kServices), service), 1) << i;
        const QString name = services::serviceName(service);
        EXPECT_FALSE(name.isEmpty()) << i;
        EXPECT_EQ(services::serviceNamed(name), service) << name.toStdString();
        names.insert(name);
    }
    EXPECT_EQ(names.size(), count);
}

// The rows are the ones the cache and the snapshot name (written before they were typed), each
// read back from its name, each remembered under the key the cache file holds, and each shown
// by the panel of its data set.
TEST(RequestRhythm, EachRowHasTheNameTheFilesSay)
{
    using rhythm::DataSet;
    using rhythm::Panel;
    const struct {
        Row row;
        const char *name;
        const char *memoryKey;
        Panel panel;
    } cases[] = {
        {Row::health(HealthRowId::FoodPoisoning), "foodPoisoning", "health.foodPoisoning", Panel::Health},
        {Row::health(HealthRowId::CommonCold), "commonCold", "health.commonCold", Panel::Health},
        {Row::health(HealthRowId::UVIndex), "uvIndex", "uv.uvIndex", Panel::Health},
        {Row::health(HealthRowId::OakPollen), "oakPollen", "pollen.oakPollen", Panel::Health},
        {Row::health(HealthRowId::PinePollen), "pinePollen", "pollen.pinePollen", Panel::Health},
        {Row::health(HealthRowId::WeedsPollen), "weedsPollen", "pollen.weedsPollen", Panel::Health},
        {Row::forecast(forecast::Pollutant::PM10), "pm10Forecast", "airForecast.PM10", Panel::Outlook},
        {Row::forecast(forecast::Pollutant::PM25), "pm25Forecast", "airForecast.PM25", Panel::Outlook},
        {Row::forecast(forecast::Pollutant::O3), "o3Forecast", "airForecast.O3", Panel::Outlook},
        {Row::of(DataSet::WeeklyForecast), "weeklyForecast", "weeklyForecast", Panel::Outlook},
        {Row::of(DataSet::Advisories), "advisories", "advisories", Panel::Outlook},
        {Row::of(DataSet::Warnings), "warnings", "warnings", Panel::Outlook},
        {Row::of(DataSet::Nowcast), "weatherNowcast", "nowcast", Panel::WeatherForecast},
        {Row::of(DataSet::UltraShort), "weatherUltraShort", "ultraShort", Panel::WeatherForecast},
        {Row::of(DataSet::ShortTerm), "weatherShortTerm", "shortTerm", Panel::WeatherForecast},
        {Row::of(DataSet::MidTerm), "weatherMidTerm", "midTerm", Panel::WeatherForecast},
        {Row::of(DataSet::Earthquakes), "earthquakes", "earthquakes", Panel::Outlook},
        {Row::of(DataSet::Typhoons), "typhoons", "typhoons", Panel::Outlook},
    };
    ASSERT_EQ(allRows().size(), qsizetype(std::size(cases)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(allRows().contains(c.row));
        EXPECT_EQ(c.row.name(), QLatin1String(c.name));
        EXPECT_EQ(rowNamed(QLatin1String(c.name)), c.row);
        EXPECT_EQ(c.row.memoryKey(), QLatin1String(c.memoryKey));
        EXPECT_EQ(c.row.panel(), c.panel);
    }
    EXPECT_FALSE(rowNamed(QStringLiteral("weather")));
    // A data set shown as its section's whole has no row.
    for (const rhythm::Rule &rule : rhythm::table())
        EXPECT_EQ(hasRows(rule.set), rule.panel != Panel::Section) << rule.name;
}

// A refresh asks only for what is due: within the hour the weather alone; a move of 50 m asks
// nothing of the place, one of 2 km all of it; yesterday's metals once a day, the UV index once
// per issue; a start in the same place from the cache asks nothing still current, and its
// sections, not asked, keep their age without being stale.
TEST_F(DashboardTest, AsksOnlyForWhatIsDue)
{
    const QString realtime = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty");
    const QString uv = QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5");
    const QString area = QStringLiteral("/v2/local/geo/coord2regioncode.json");
    const QString tm = QStringLiteral("/v2/local/geo/transcoord.json");
    const QString nearby = QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList");
    // The station's newest hour is 15:00, as it is a quarter past.
    server.setReply(realtime, Reply::xml(test::fixture(QStringLiteral("airkorea/realtime.xml")).replace("2021-03-05 14:00", "2021-03-05 15:00")));
    const QDateTime start(QDate(2021, 3, 5), QTime(15, 16), Clock::seoulZone());
    const auto refreshAt = [&](const QDateTime &at, std::optional<Coordinate> where = PositionService::resolve()) {
        Clock::setFixed(at);
        server.clearRequests();
        dashboard.refresh(where);
        EXPECT_TRUE(test::settle());
        QStringList paths;
        for (const auto &request : server.requests())
            paths << request.path;
        return paths;
    };
    const QStringList first = refreshAt(start);
    for (const QString &path : {kAddressPath, area, tm, nearby, realtime, kWeatherPath, kMetalPath, uv})
        EXPECT_TRUE(first.contains(path)) << path.toStdString();
    EXPECT_EQ(first.count(kMetalPath), 2); // yesterday, then today

    // Sixteen minutes later: only the weather, and the earthquake notices of every ten minutes.
    EXPECT_EQ(refreshAt(start.addSecs(16 * 60)), (QStringList{kWeatherPath, QStringLiteral("/1360000/EqkInfoService/getEqkMsg")}));
    const DashboardModel &model = dashboard.model();
    EXPECT_EQ(model.section(Section::Address).updatedAt, start.toUTC());
    EXPECT_FALSE(model.section(Section::Address).stale());
    EXPECT_EQ(model.section(Section::Weather).updatedAt, start.addSecs(16 * 60).toUTC());
    EXPECT_EQ(status::statusLine(model, Clock::nowUtc()), QStringLiteral("15:32 갱신 · 방금"));

    // 50 m north: nothing; 2 km north: the place's four requests (and the weather of the new place).
    EXPECT_EQ(refreshAt(start.addSecs(17 * 60), Coordinate{37.5670, 126.978}), QStringList());
    const QStringList moved = refreshAt(start.addSecs(18 * 60), Coordinate{37.5865, 126.978});
    for (const QString &path : {kAddressPath, area, tm, nearby, kWeatherPath})
        EXPECT_EQ(moved.count(path), 1) << path.toStdString();
    EXPECT_EQ(moved.count(realtime), 0); // the same nearest station, its hour current
    EXPECT_FALSE(moved.contains(QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"))); // the same area code

    // 16:31: today's metal pages (every two hours), not yesterday's; the UV issue of 15:00 not again.
    const Coordinate there{37.5865, 126.978};
    QStringList later = refreshAt(QDateTime(QDate(2021, 3, 5), QTime(16, 31), Clock::seoulZone()), there);
    EXPECT_EQ(later.count(kMetalPath), 1);
    EXPECT_TRUE(server.requestsTo(kMetalPath).first().query.contains("&date=20210305&"));
    EXPECT_EQ(later.count(uv), 0);
    EXPECT_EQ(refreshAt(QDateTime(QDate(2021, 3, 5), QTime(18, 11), Clock::seoulZone()), there).count(uv), 1);
    // After midnight: yesterday's pages again, once.
    later = refreshAt(QDateTime(QDate(2021, 3, 6), QTime(0, 31), Clock::seoulZone()), there);
    EXPECT_EQ(later.count(kMetalPath), 2);
    EXPECT_EQ(refreshAt(QDateTime(QDate(2021, 3, 6), QTime(0, 50), Clock::seoulZone()), there).count(kMetalPath), 0);

    // A start in the same place a minute later: the cache's dashboard, and nothing asked.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dashboard.json"));
    ASSERT_EQ(dashboard_cache::save(dashboard, file), dashboard_cache::SaveResult::Saved);
    const QJsonObject before = snapshot::toJson(dashboard, there, {});
    Dashboard restarted{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(restarted, file));
    EXPECT_TRUE(restarted.model().section(Section::Air).stale()); // from the cache, until confirmed
    Clock::setFixed(QDateTime(QDate(2021, 3, 6), QTime(0, 51), Clock::seoulZone()));
    server.clearRequests();
    restarted.refresh(there);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().first().path.toStdString();
    for (const Section name : kSections) {
        EXPECT_FALSE(restarted.model().section(name).stale()) << sectionName(name).toStdString();
        EXPECT_EQ(restarted.model().section(name).updatedAt, dashboard.model().section(name).updatedAt) << sectionName(name).toStdString();
    }
    // The same dashboard: tables, charts, the glance, from the records kept.
    const QJsonObject after = snapshot::toJson(restarted, there, {});
    for (const char *key : {"labels", "images", "tables", "charts", "series", "airStation", "airForecast", "weatherForecast", "sections"})
        EXPECT_EQ(after.value(QLatin1String(key)), before.value(QLatin1String(key)))
            << key << "\n" << QJsonDocument(after.value(QLatin1String(key)).toObject()).toJson().toStdString() << "\n"
            << QJsonDocument(before.value(QLatin1String(key)).toObject()).toJson().toStdString();
}

// The weather warnings: asked for the place's zone in the first refresh, then at most every 30
// minutes; at once for every watched zone after a start; and shown where the advisories are.
TEST_F(DashboardTest, WarningsAreAskedByZoneAndShown)
{
    const QString path = QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd");
    server.setReply(path, Reply::json(test::fixture(QStringLiteral("kma/warnings.json"))));
    const QDateTime start(QDate(2026, 12, 14), QTime(17, 0), Clock::seoulZone());
    const auto zonesAskedAt = [&](const QDateTime &at) {
        Clock::setFixed(at);
        server.clearRequests();
        dashboard.refresh(PositionService::resolve());
        EXPECT_TRUE(test::settle());
        QStringList zones;
        for (const auto &request : server.requestsTo(path))
            zones << QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("areaCode"));
        return zones;
    };
    // The first refresh learns the address, and asks its zone's warnings in the same refresh.
    EXPECT_EQ(zonesAskedAt(start), QStringList{QStringLiteral("L1100000")});
    EXPECT_EQ(zonesAskedAt(start.addSecs(20 * 60)), QStringList{});
    EXPECT_EQ(zonesAskedAt(start.addSecs(31 * 60)), QStringList{QStringLiteral("L1100000")});
    dashboard.watchElsewhere({{QStringLiteral("L1011900")}, {}}, true);
    EXPECT_EQ(zonesAskedAt(start.addSecs(35 * 60)), (QStringList{QStringLiteral("L1100000"), QStringLiteral("L1011900")}));
    EXPECT_TRUE(dashboard.place().warnings.contains(QStringLiteral("L1011900")));

    // Shown: the banner's lines (warnings first, three in all), the JSON and the waybar class.
    const QStringList lines = reads::alertLines(dashboard.place());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("⚠ 대설경보 · 서울 · 12-14 12:00부터"));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("⚠ 외 "))) << lines.last().toStdString();
    const QJsonArray json = snapshot::toJson(dashboard, *PositionService::resolve(), {}).value(QStringLiteral("weatherWarnings")).toArray();
    ASSERT_EQ(json.size(), 4);
    EXPECT_EQ(json.at(1).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("coldWave"));
    EXPECT_EQ(json.at(1).toObject().value(QStringLiteral("level")).toString(), QStringLiteral("advisory"));
    EXPECT_EQ(json.at(1).toObject().value(QStringLiteral("since")).toString(), QStringLiteral("2026-12-14T21:00:00+09:00"));
    EXPECT_TRUE(json.at(1).toObject().value(QStringLiteral("until")).isNull());
    EXPECT_EQ(waybar::toWaybar(dashboard).value(QStringLiteral("class")).toString(), QStringLiteral("warning"));

    // Kept in the cache with the place, read back as it was.
    const PlaceState back = PlaceState::fromJson(dashboard.wholePlace().toJson(), dashboard.providers().config());
    EXPECT_EQ(warnings::warningsInForce(back.warnings.value(QStringLiteral("L1100000")), {QStringLiteral("L1100000")}).size(), 4);
    Clock::release();
}

// Every service the dashboard asks (by the rhythm table) is one the key check tries: a new data
// set's service without a probe would let "키 확인" say every key works while its rows fail.
TEST(RequestRhythm, EveryServiceAskedIsOneTheKeyCheckTries)
{
    const QList<services::Service> checked = services::key_check::checkedServices();
    for (const rhythm::Rule &rule : rhythm::table())
        EXPECT_TRUE(checked.contains(rule.service)) << rhythm::key(rule.set).toStdString() << " counts against "
                                                    << services::serviceName(rule.service).toStdString();
}
