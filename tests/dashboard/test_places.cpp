// SPDX-License-Identifier: GPL-3.0-or-later
// The places kept, and switching between them: each place's own dashboard from its own cache,
// the periodic refresh for the current place only, the advisories of the others from the same
// reply.
#include "DashboardTest.h"

#include "dashboard/AlertPolicy.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/Places.h"
#include "core/UserSettings.h"

namespace {

const Coordinate kCityHall{37.5665, 126.978};
const Coordinate kGangnam{37.4979, 127.0276};

} // namespace

TEST(PlacesList, AddRenameRemoveMoveWithinTheRules)
{
    test::TemporarySettings settings;
    places::List list = places::load();
    EXPECT_TRUE(list.saved.isEmpty());
    EXPECT_EQ(list.current, places::kHereId);

    const auto home = places::add(list, QStringLiteral("  집 "), kCityHall);
    ASSERT_TRUE(std::holds_alternative<places::Place>(home));
    EXPECT_EQ(std::get<places::Place>(home).name, QStringLiteral("집"));
    const QString homeId = std::get<places::Place>(home).id;
    ASSERT_TRUE(std::holds_alternative<places::Place>(places::add(list, QStringLiteral("회사\n\t"), kGangnam)));
    EXPECT_EQ(list.saved[1].name, QStringLiteral("회사")); // control characters are not kept

    // Refused, each with its reason: a name taken (in any case), empty, too long, the location
    // service's own, a position that is none.
    for (const auto &[name, position] : {std::pair{QStringLiteral("집"), kGangnam}, std::pair{QStringLiteral(" "), kGangnam},
                                         std::pair{QString(places::kMaxName + 1, QLatin1Char('x')), kGangnam},
                                         std::pair{QStringLiteral("현재 위치"), kGangnam}, std::pair{QStringLiteral("바다"), Coordinate{}}}) {
        const auto refused = places::add(list, name, position);
        ASSERT_TRUE(std::holds_alternative<QString>(refused)) << name.toStdString();
        EXPECT_FALSE(std::get<QString>(refused).isEmpty());
    }
    EXPECT_TRUE(places::rename(list, homeId, QStringLiteral("회사")).has_value());
    EXPECT_FALSE(places::rename(list, homeId, QStringLiteral("우리 집")));
    EXPECT_FALSE(places::move(list, homeId, +5)); // to the end, not past it
    EXPECT_EQ(list.saved.last().id, homeId);
    for (int i = list.saved.size(); i < places::kMaxPlaces; ++i)
        ASSERT_TRUE(std::holds_alternative<places::Place>(places::add(list, QStringLiteral("곳 %1").arg(i), kGangnam)));
    EXPECT_TRUE(std::holds_alternative<QString>(places::add(list, QStringLiteral("스물한째"), kGangnam)));

    // Current: the single-place settings hold its position and choices, and give them back.
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 3); // chosen while "현재 위치" was current
    ASSERT_TRUE(places::switchTo(list, homeId));
    EXPECT_EQ(PositionService::fixedPosition(), kCityHall);
    // None chosen for it: no value, so that the station follows the province.
    EXPECT_FALSE(SettingsStore::shared().textValue(SV_STATION_AIR_DEFAULT_KEY));
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 9);
    ASSERT_TRUE(places::switchTo(list, places::kHereId));
    EXPECT_FALSE(PositionService::fixedPosition());
    EXPECT_EQ(SettingsStore::shared().integerValue(SV_STATION_AIR_DEFAULT_KEY), 3);
    ASSERT_TRUE(places::switchTo(list, homeId));
    EXPECT_EQ(SettingsStore::shared().integerValue(SV_STATION_AIR_DEFAULT_KEY), 9);
    places::save(list);
    EXPECT_EQ(places::load(), list);

    // Removing the current place gives way to the location service.
    EXPECT_FALSE(places::remove(list, homeId));
    EXPECT_EQ(list.current, places::kHereId);
    EXPECT_FALSE(PositionService::fixedPosition());
}

TEST(PlacesList, AFixedPositionBecomesAPlaceNamedByItsAddressAndBadEntriesAreLeftOut)
{
    test::TemporarySettings settings;
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    SettingsStore::shared().setInteger(SV_STATION_WATER_DEFAULT_KEY, 331);
    places::List list = places::load();
    ASSERT_EQ(list.saved.size(), 1);
    EXPECT_EQ(list.current, list.saved[0].id);
    EXPECT_EQ(list.saved[0].position, kCityHall);
    EXPECT_EQ(list.saved[0].waterFacility, 331);
    EXPECT_TRUE(list.saved[0].provisionalName);
    EXPECT_EQ(PositionService::fixedPosition(), kCityHall); // what the location service used stays
    // Once its address is known it is named after it.
    EXPECT_TRUE(places::noteAddress(list, list.current, QStringLiteral("서울특별시"), QStringLiteral("중구"), QStringLiteral("서울특별시 중구 세종대로 110")));
    places::save(list);
    EXPECT_EQ(places::load().saved[0].name, QStringLiteral("서울특별시 중구 세종대로 110"));
    EXPECT_EQ(places::load().saved[0].province, QStringLiteral("서울특별시"));

    // A file edited by hand: an id that is not ours (it names a cache file), a name twice, no
    // position. Each is left out.
    SettingsStore::shared().setText(SV_PLACES_KEY, QStringLiteral(R"({"places":[
        {"id":"p1","name":"집","latitude":37.5665,"longitude":126.978},
        {"id":"../../x","name":"밖","latitude":37.5,"longitude":127},
        {"id":"p2","name":"집","latitude":37.5,"longitude":127},
        {"id":"p3","name":"회사"},
        {"id":"p4","name":"<b>회사</b>","latitude":37.4979,"longitude":127.0276}]})"));
    const places::List read = places::load();
    ASSERT_EQ(read.saved.size(), 2);
    EXPECT_EQ(read.saved[1].name, QStringLiteral("<b>회사</b>")); // plain text, shown as such
    EXPECT_EQ(PlaceSwitcher::cachePath(read.saved[1].id, false).section(QLatin1Char('/'), -1), QStringLiteral("p4.json"));
}

// A settings file edited into ten thousand entries (twenty places, the rest not places at all):
// the twenty are read, and what is left out is one line per load, not one per entry.
TEST(PlacesList, ALongFileIsOneLineOfWhatIsLeftOut)
{
    test::TemporarySettings settings;
    QJsonArray stored;
    for (int i = 0; i < 10000; ++i) {
        stored.append(i % 2 ? QJsonObject{{QStringLiteral("id"), QStringLiteral("p%1").arg(i)}, {QStringLiteral("name"), QStringLiteral("곳 %1").arg(i)},
                                          {QStringLiteral("latitude"), 37.5}, {QStringLiteral("longitude"), 127.0}}
                            : QJsonObject{{QStringLiteral("id"), QStringLiteral("../%1").arg(i)}});
    }
    SettingsStore::shared().setText(SV_PLACES_KEY, QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("places"), stored}}).toJson(QJsonDocument::Compact)));
    test::LogCapture log;
    EXPECT_EQ(places::load().saved.size(), places::kMaxPlaces);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("[Places] Error, Left Out 9980 Stored Places (Not Places, Or Over 20).")});
}

class PlaceSwitching : public DashboardTest
{
protected:
    void SetUp() override
    {
        DashboardTest::SetUp();
        ASSERT_TRUE(cache.isValid());
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        places::List list = places::load();
        home = std::get<places::Place>(places::add(list, QStringLiteral("집"), kCityHall)).id;
        office = std::get<places::Place>(places::add(list, QStringLiteral("회사"), kGangnam)).id;
        places::save(list);
        keeper = new dashboard_cache::Keeper(dashboard, QString());
        switcher = std::make_unique<PlaceSwitcher>(dashboard, *keeper, false);
    }
    void TearDown() override
    {
        switcher.reset();
        qunsetenv("XDG_CACHE_HOME");
        DashboardTest::TearDown();
    }
    // Switches and refreshes what is due there, to the end.
    void showAndRefresh(const QString &id)
    {
        switcher->switchTo(id);
        scheduler.refreshNow(Dashboard::Ask::Due);
        ASSERT_TRUE(test::waitUntil([this] { return !dashboard.isRefreshing(); }));
        ASSERT_TRUE(test::settle());
    }
    QString road() const { return text("addressRoadLabel"); }

    QTemporaryDir cache;
    QString home, office;
    dashboard_cache::Keeper *keeper = nullptr;
    std::unique_ptr<PlaceSwitcher> switcher;
};

TEST_F(PlaceSwitching, EachPlaceShowsItsOwnDashboardAndACurrentOneAsksNothing)
{
    showAndRefresh(home);
    EXPECT_TRUE(road().contains(QStringLiteral("세종대로 110"))) << road().toStdString();
    server.setReply(kAddressPath, Reply::json(test::mutateJson(test::fixture(QStringLiteral("kakao/coord2address.json")),
                                                               QStringLiteral("documents[0].road_address.address_name"),
                                                               QJsonValue(QStringLiteral("서울특별시 강남구 강남대로 396")))));
    showAndRefresh(office);
    EXPECT_TRUE(road().contains(QStringLiteral("강남대로 396")));
    EXPECT_TRUE(server.requestsTo(kAddressPath).last().query.contains("x=127.0276&y=37.4979"));
    EXPECT_TRUE(QFile::exists(PlaceSwitcher::cachePath(office, false)));

    // Both caches are current: a switch shows the place's own dashboard at once and asks nothing.
    server.clearRequests();
    for (const auto &[id, address] : {std::pair{home, QStringLiteral("세종대로 110")}, std::pair{office, QStringLiteral("강남대로 396")},
                                      std::pair{home, QStringLiteral("세종대로 110")}}) {
        switcher->switchTo(id);
        EXPECT_TRUE(road().contains(address)) << road().toStdString();
        EXPECT_GT(dashboard.airTable().rowCount(), 0);
        scheduler.refreshNow(Dashboard::Ask::Due);
        ASSERT_TRUE(test::waitUntil([this] { return !dashboard.isRefreshing(); }));
        ASSERT_TRUE(test::settle());
        // What is still current is not shown as old saved data.
        for (const Section section : kSections)
            EXPECT_FALSE(dashboard.model().section(section).stale()) << int(section) << " at " << address.toStdString();
    }
    QStringList sent;
    for (const auto &request : server.requests())
        sent << QString::fromUtf8(request.target);
    EXPECT_TRUE(sent.isEmpty()) << sent.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(switcher->list().currentName(), QStringLiteral("집"));

    // Back after a few minutes: only what is due is asked, and nothing is greyed once it is in.
    for (const QString &id : {office, home}) {
        Clock::advance(150);
        switcher->switchTo(id);
        scheduler.refreshNow(Dashboard::Ask::Due);
        ASSERT_TRUE(test::waitUntil([this] { return !dashboard.isRefreshing(); }));
        ASSERT_TRUE(test::settle());
        for (const Section section : kSections)
            EXPECT_FALSE(dashboard.model().section(section).stale()) << int(section);
    }
}

TEST_F(PlaceSwitching, AReplyForThePlaceLeftIsDropped)
{
    // The office's address is slow; the user switches home before it comes.
    server.setReply(kAddressPath, Reply::json(test::fixture(QStringLiteral("kakao/coord2address.json"))).delayedBy(300));
    switcher->switchTo(office);
    scheduler.refreshNow(Dashboard::Ask::Everything);
    switcher->switchTo(home);
    EXPECT_EQ(road(), QStringLiteral("<unset>"));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(road(), QStringLiteral("<unset>")); // the office's reply did not land at home
    EXPECT_FALSE(dashboard.isRefreshing());
}

TEST_F(PlaceSwitching, ThePeriodicRefreshAsksForTheCurrentPlaceOnly)
{
    showAndRefresh(office);
    showAndRefresh(home);
    server.clearRequests();
    Clock::setFixed(kFixturesNow.addSecs(3 * 3600)); // everything hourly is due again
    ASSERT_TRUE(scheduler.refreshIfIdle("setRefreshDispatchTimer()"));
    ASSERT_TRUE(test::waitUntil([this] { return !dashboard.isRefreshing(); }));
    ASSERT_TRUE(test::settle());
    int here = 0;
    for (const auto &request : server.requests()) {
        EXPECT_FALSE(request.query.contains("127.0276") || request.query.contains("37.4979")) << request.target.toStdString();
        here += request.query.contains("126.978") ? 1 : 0;
    }
    EXPECT_GT(here, 0);
}

TEST_F(PlaceSwitching, AnAdvisoryAtAnotherSavedPlaceIsToldOnceNamingIt)
{
    showAndRefresh(home); // the advisories of the whole country come with the home's refresh
    places::List list = places::load();
    places::Place *parents = nullptr;
    for (places::Place &p : list.saved)
        parents = p.id == office ? &p : parents;
    ASSERT_TRUE(parents);
    parents->name = QStringLiteral("부모님 댁");
    parents->province = QStringLiteral("경기도");
    parents->city = QStringLiteral("수원시 장안구");
    places::save(list);
    switcher->reload();
    server.clearRequests();

    const auto elsewhere = switcher->advisoriesElsewhere();
    ASSERT_EQ(elsewhere.size(), 1);
    EXPECT_EQ(elsewhere[0].place.name, QStringLiteral("부모님 댁"));
    AlertPolicy alerts;
    const auto told = alerts.placeAdvisoryAlert(elsewhere[0].inForce, elsewhere[0].place.id, elsewhere[0].place.name);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->title, QStringLiteral("미세먼지 경보 · 부모님 댁 (경기)"));
    EXPECT_EQ(told->level, 4);
    EXPECT_FALSE(alerts.placeAdvisoryAlert(elsewhere[0].inForce, elsewhere[0].place.id, elsewhere[0].place.name)); // once
    EXPECT_TRUE(server.requests().isEmpty()); // no request of its own
}

TEST_F(PlaceSwitching, RemovingTheCurrentPlaceGivesWayToTheLocationServiceWithoutItsData)
{
    showAndRefresh(office);
    ASSERT_TRUE(road().contains(QStringLiteral("세종대로")));
    // As the settings remove it: the list without it, "현재 위치" current.
    places::List list = places::load();
    ASSERT_FALSE(places::remove(list, office));
    places::save(list);
    PlaceSwitcher::forgetCache(office);
    switcher->reload();
    EXPECT_EQ(switcher->list().current, places::kHereId);
    EXPECT_EQ(road(), QStringLiteral("<unset>")); // nothing of the office is shown here
    EXPECT_FALSE(QFile::exists(PlaceSwitcher::cachePath(places::kHereId, false))); // nor kept as the location service's
    EXPECT_FALSE(QFile::exists(PlaceSwitcher::cachePath(office, false)));
    EXPECT_FALSE(PositionService::fixedPosition());
}

TEST_F(PlaceSwitching, TheDemoStartedInTheRunKeepsEveryPlacesDemoFile)
{
    switcher->useDemoFiles();
    showAndRefresh(office);
    showAndRefresh(home);
    EXPECT_TRUE(QFile::exists(PlaceSwitcher::cachePath(office, true)));
    EXPECT_FALSE(QFile::exists(PlaceSwitcher::cachePath(office, false))); // the demo never stands in for real data
}

// A switch is one change for whoever shows the model (nothing one by one, then "replaced" once),
// and a place left as it was read back is not written again; one that got a reply since is.
TEST_F(PlaceSwitching, ASwitchIsOneChangeAndAnUnchangedPlaceIsNotWrittenAgain)
{
    showAndRefresh(home);
    showAndRefresh(office);
    QSignalSpy labels(&dashboard.model(), &DashboardModel::labelChanged);
    QSignalSpy replaced(&dashboard.model(), &DashboardModel::replaced);
    ASSERT_TRUE(switcher->switchTo(home));
    EXPECT_EQ(labels.count(), 0);
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_TRUE(road().contains(QStringLiteral("세종대로 110")));

    // Home was read back and nothing came since: leaving it does not write its file.
    QFile::remove(PlaceSwitcher::cachePath(home, false));
    ASSERT_TRUE(switcher->switchTo(office));
    EXPECT_FALSE(QFile::exists(PlaceSwitcher::cachePath(home, false)));
    // The office gets a reply (everything asked): leaving it writes it.
    QFile::remove(PlaceSwitcher::cachePath(office, false));
    scheduler.refreshNow(Dashboard::Ask::Everything);
    ASSERT_TRUE(test::waitUntil([this] { return !dashboard.isRefreshing(); }));
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(switcher->switchTo(home));
    EXPECT_TRUE(QFile::exists(PlaceSwitcher::cachePath(office, false)));
}

// Each place keeps its own choices (the forecast region, the lead station, the water facility):
// a switch gives the dashboard the place's, and what it reads follows the place, not whatever
// the settings say later.
TEST_F(PlaceSwitching, EachPlaceKeepsItsChoicesAndTheDashboardReadsThePlaces)
{
    switcher->switchTo(home);
    dashboard.setChoices({.metalStation = 3, .waterFacility = 0, .forecastRegion = QStringLiteral("제주")});
    UserSettings::savePlaceChoices({3, 0, QStringLiteral("제주"), UserSettings::placeChoices().fixedPosition}); // as the settings screen saves them
    showAndRefresh(office);
    EXPECT_EQ(dashboard.place().choices, PlaceState::Choices{.name = QStringLiteral("회사")}); // and its name
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("서울")); // Gangnam's own, by its address
    EXPECT_EQ(dashboard.metalStation(), MetalMeasuring::MeasuringStation::SeoulMetropolitan);
    // A settings key changed behind the dashboard's back is not read by it.
    UserSettings::savePlaceChoices({0, 0, QStringLiteral("부산"), UserSettings::placeChoices().fixedPosition});
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("서울"));
    UserSettings::savePlaceChoices({0, 0, QString(), UserSettings::placeChoices().fixedPosition});

    switcher->switchTo(home);
    EXPECT_EQ(dashboard.place().choices.forecastRegion, QStringLiteral("제주"));
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("제주"));
    EXPECT_EQ(dashboard.metalStation(), MetalMeasuring::MeasuringStation::JeollaDoProvince);
}
