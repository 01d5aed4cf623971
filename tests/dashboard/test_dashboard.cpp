// SPDX-License-Identifier: GPL-3.0-or-later
// Whole refreshes against the fake provider server, read back from the dashboard model and the
// three table data sources.
#include "DashboardTest.h"

#include "dashboard/PlaceReads.h"
#include "dashboard/SnapshotValues.h"

// Before any choice in the settings, the lead table and chart start with the station of the
// address's province; a choice in the settings wins.
TEST_F(DashboardTest, LeadStationByProvinceUntilOneIsChosen)
{
    dashboard.refresh(PositionService::resolve()); // the fixture's address is in Seoul
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(dashboard.metalStation(), MetalMeasuring::MeasuringStation::SeoulMetropolitan);
    EXPECT_EQ(cell(dashboard.metalTable(), "COL_STATION_NAME", 0).text, QStringLiteral("수도권측정소"));
    dashboard.setChoices({.metalStation = 7});
    EXPECT_EQ(dashboard.metalStation(), MetalMeasuring::MeasuringStation::GyeonggiDoProvince);

    using Station = MetalMeasuring::MeasuringStation;
    const std::pair<const char *, std::optional<Station>> regions[] = {
        {"서울특별시", Station::SeoulMetropolitan}, {"인천", Station::SeoulMetropolitan}, {"경기도", Station::GyeonggiDoProvince},
        {"부산광역시", Station::GyeongsangProvinces}, {"대전광역시", Station::ChungcheongDoProvince}, {"충청남도", Station::ChungcheongnamDoProvince},
        {"전북특별자치도", Station::JeonbukProvince}, {"광주광역시", Station::JeollaDoProvince}, {"강원특별자치도", Station::GangwonProvince},
        {"제주특별자치도", Station::JejuDoProvince}, {"", std::nullopt}, {"Tokyo", std::nullopt}};
    for (const auto &[region, station] : regions)
        EXPECT_EQ(MetalTableModel::stationForRegion(QString::fromUtf8(region)), station) << region;
}

TEST_F(DashboardTest, OneRefreshFillsEveryLabelAndDot)
{
    dashboard.setChoices({.metalStation = 1, .waterFacility = 333});
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());

    EXPECT_EQ(text("addressRoadLabel"), QStringLiteral("📍 도로명주소 - 서울특별시 중구 세종대로 110"));
    EXPECT_EQ(text("addressAdminStrativeLabel"), QStringLiteral("📍 행정주소 - 서울 중구 태평로1가 31"));
    EXPECT_EQ(text("weatherStateLabel"), QStringLiteral("박무")); // the last weather entry
    EXPECT_EQ(dashboard.model().weatherIcon(), server.baseUrl() + QStringLiteral("/img/wn/50d@2x.png"));
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0°"));
    // Today's low and high are the forecaster's: not the current weather's range across the
    // city (19.66 to 22.78 in its reply), and none before the forecast is in.
    EXPECT_EQ(text("weatherMinTemperatureLabel"), QStringLiteral("-"));
    EXPECT_EQ(text("weatherMaxTemperatureLabel"), QStringLiteral("-"));
    EXPECT_EQ(text("weatherSunRiseLabel"), QStringLiteral("05:06"));
    EXPECT_EQ(text("weatherSunSetLabel"), QStringLiteral("19:50"));
    EXPECT_EQ(text("weatherHumidityLabel"), QStringLiteral("78.0%"));
    EXPECT_EQ(text("weatherWindLabel"), QStringLiteral("3.6 m/s [S]"));
    EXPECT_EQ(text("weatherRainLabel"), QStringLiteral("1H - 0.25mm, 3H - 0.0mm"));
    EXPECT_EQ(text("weatherSnowLabel"), QStringLiteral("없음")); // mist: no snow fell
    EXPECT_EQ(text("foodPoisoningTodayLabel"), QStringLiteral("[오늘] 주의"));
    EXPECT_EQ(text("foodPoisoningTomorrowLabel"), QStringLiteral("[내일] 주의"));
    EXPECT_EQ(text("foodPoisoningAfterLabel"), QStringLiteral("[모레] 경고"));
    EXPECT_EQ(text("commonColdTodayLabel"), QStringLiteral("[오늘] 높음"));
    EXPECT_EQ(text("commonColdTomorrowLabel"), QStringLiteral("[내일] 매우높음"));
    EXPECT_EQ(dashboard.model().image(QStringLiteral("foodPoisoningTodayImageView")), DotImage(StatusDot::None));
    EXPECT_EQ(dashboard.model().image(QStringLiteral("foodPoisoningAfterImageView")), DotImage(StatusDot::PartiallyAvailable));
    EXPECT_EQ(dashboard.model().image(QStringLiteral("commonColdTomorrowImageView")), DotImage(StatusDot::Unavailable));
    // The live indices: oak and pine in season on 5 March, weeds not (hidden); the UV issue of
    // the fixture lies in another year, so no step falls on these days.
    EXPECT_EQ(text("oakPollenTodayLabel"), QStringLiteral("[오늘] 보통"));
    EXPECT_EQ(text("pinePollenAfterLabel"), QStringLiteral("[모레] 매우높음"));
    EXPECT_EQ(dashboard.model().image(QStringLiteral("oakPollenTomorrowImageView")), DotImage(StatusDot::PartiallyAvailable));
    EXPECT_EQ(text("uvIndexTodayLabel"), QStringLiteral("[오늘] -"));
    for (const QString &outlet : DashboardModel::labelOutlets())
        EXPECT_EQ(dashboard.model().label(outlet).hidden, outlet.startsWith(QLatin1String("weedsPollen"))) << outlet.toStdString();

}

// The same refresh fills the three tables and the series, from the requests it should send.
TEST_F(DashboardTest, OneRefreshFillsTheTablesAndSeries)
{
    dashboard.setChoices({.metalStation = 1, .waterFacility = 333});
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());

    // The dust table: the real-time rows of the first station, in the reply's order.
    const auto &dust = dashboard.airTable();
    ASSERT_EQ(dust.rowCount(), 3);
    // The station they come from, named wherever the air is shown.
    EXPECT_EQ(dashboard.airSummary().stationText(), QStringLiteral("중구 측정소 · 0.8 km"));
    EXPECT_TRUE(text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false).contains(QStringLiteral("중구 측정소 · 0.8 km")));
    EXPECT_EQ(snapshot::toJson(dashboard, Coordinate{37.5665, 126.978}, {}).value(QStringLiteral("airStation")).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("중구 측정소 · 0.8 km"));
    const QString today = Clock::today().toString(QStringLiteral("MM-dd"));
    EXPECT_EQ(cell(dust, "COL_MEASURE_DATE", 0).text, today + QStringLiteral(" 14:00"));
    EXPECT_EQ(cell(dust, "COL_MEASURE_DUST", 0).text, QStringLiteral("42 ㎍/㎥"));
    EXPECT_EQ(cell(dust, "COL_MEASURE_DUST", 0).dot, DotImage(StatusDot::None)); // grade 2
    EXPECT_EQ(cell(dust, "COL_SO2", 0).text, QStringLiteral("0.003 ppm"));
    EXPECT_EQ(cell(dust, "COL_SO2", 0).dot, DotImage(StatusDot::Available));
    EXPECT_EQ(cell(dust, "COL_MEASURE_DUST", 1).text, QStringLiteral("-")); // not measured
    EXPECT_EQ(cell(dust, "COL_MEASURE_DUST", 1).dot, std::nullopt);
    EXPECT_EQ(cell(dust, "COL_NO2", 2).text, QStringLiteral("-"));
    const auto pm10 = dust.getTodayMeasureValues(true);
    ASSERT_EQ(pm10.size(), 2); // 13:00 was not measured
    EXPECT_EQ(transformTimeInterval(pm10[0].x()), QStringLiteral("12:00"));
    EXPECT_EQ(pm10[0].y(), 35.0);
    EXPECT_EQ(transformTimeInterval(pm10[1].x()), QStringLiteral("14:00"));
    EXPECT_EQ(dust.getTodayMeasureValues(false).size(), 3);

    // The metal table: today's items reversed, the chosen station's first, graded against the
    // previous day's averages.
    const auto &metal = dashboard.metalTable();
    ASSERT_EQ(metal.rowCount(), 3);
    EXPECT_EQ(cell(metal, "COL_STATION_NAME", 0).text, QStringLiteral("수도권측정소"));
    EXPECT_EQ(cell(metal, "COL_MEASURE_DATE", 0).text, QStringLiteral("02:00"));
    EXPECT_EQ(cell(metal, "COL_STATUS_IMAGE", 0).dot, DotImage(StatusDot::PartiallyAvailable)); // 3 < avg 7.67
    EXPECT_EQ(cell(metal, "COL_METAL_VALUE", 1).text, QStringLiteral("12.346 ng/㎥"));
    EXPECT_EQ(cell(metal, "COL_STATUS_IMAGE", 1).dot, DotImage(StatusDot::Unavailable)); // 12.35 >= avg
    EXPECT_EQ(cell(metal, "COL_STATION_NAME", 2).text, QStringLiteral("경기도측정소"));
    const auto lead = dashboard.chart(Dashboard::ChartKind::HeavyMetal).lines.first().points;
    ASSERT_EQ(lead.size(), 2);
    EXPECT_EQ(lead[0].y(), 12.3456);
    EXPECT_EQ(transformTimeInterval(lead[0].x()), QStringLiteral("01:00"));

    // The water table.
    const auto &water = dashboard.waterTable();
    ASSERT_EQ(water.rowCount(), 2);
    EXPECT_EQ(cell(water, "COL_WATER_CL", 0).text, QStringLiteral("0.54 mg/L"));
    EXPECT_EQ(cell(water, "COL_WATER_CL", 0).dot, DotImage(StatusDot::Available));
    EXPECT_EQ(cell(water, "COL_WATER_DATE", 0).text, QStringLiteral("14:00"));
    EXPECT_EQ(cell(water, "COL_WATER_DATE", 1).text, QStringLiteral("24:00"));
    EXPECT_EQ(cell(water, "COL_WATER_FACT_NAME", 1).text, QStringLiteral("뚝도정수장"));

    // The requests carried the stored coordinate and the stored facility.
    EXPECT_TRUE(server.requestsTo(kAddressPath).first().query.startsWith("x=126.978&y=37.5665"));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/B500001/rwis/waterQuality/list")).first().query.contains("&sujCode=333&"));
    // The station lookup received the conversion's x as tmX.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList")).first().query.startsWith("tmX=198056.3&tmY=451430.1"));
    // The fixture's flags are known elements of today's rows: no line for them.
    EXPECT_TRUE(log->errors().filter(QStringLiteral("Error, Invaild XMLKeys Type.")).isEmpty());
}

TEST_F(DashboardTest, FailingServiceKeepsItsSectionWhileOthersUpdate)
{
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0°"));
    ASSERT_EQ(dashboard.waterTable().rowCount(), 2);

    server.setReply(kWeatherPath, Reply::text("<html>Internal Server Error</html>", "text/html", 500));
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/list"), Reply::misbehave(Misbehaviour::CloseConnection));
    server.setReply(kAddressPath, Reply::json(test::mutateJson(test::fixture(QStringLiteral("kakao/coord2address.json")),
                                                               QStringLiteral("documents[0].road_address"), QJsonValue(QJsonValue::Null))));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything); // within the minute: nothing would be due
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0°"));
    EXPECT_EQ(dashboard.waterTable().rowCount(), 2);
    EXPECT_TRUE(dashboard.model().label(QStringLiteral("addressRoadLabel")).hidden);
    EXPECT_TRUE(log->errors().contains(QStringLiteral("[OpenWeather] Error, Colud't Receive Open Weather API.")));
    EXPECT_TRUE(log->errors().contains(QStringLiteral("[WaterQualityList] Error, Colud't Receive WaterQualityList API.")));
    // The dashboard knows why: one record per failed call of this refresh.
    QStringList why;
    for (const services::Failure &failure : dashboard.failures())
        why << services::Failure::kindName(failure.kind) + QLatin1Char(' ') + failure.service;
    why.sort();
    EXPECT_EQ(why, (QStringList{QStringLiteral("httpStatus OpenWeather"), QStringLiteral("transport WaterQualityList")}));
}

// Each kind of failure leaves its section's values and its last success time, and sets its
// failure and reason; the next success clears them.
TEST_F(DashboardTest, SectionsKeepTheirValuesAndSayWhyTheyAreOld)
{
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const QDateTime first = Clock::nowUtc();
    for (const Section name : kSections) {
        EXPECT_EQ(dashboard.model().section(name).updatedAt, first) << sectionName(name).toStdString();
        EXPECT_FALSE(dashboard.model().section(name).stale()) << sectionName(name).toStdString();
    }

    Clock::setFixed(kFixturesNow.addSecs(2 * 3600 + 60));
    server.setReply(kWeatherPath, Reply::text("<html>Internal Server Error</html>", "text/html", 500));
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/list"), Reply::misbehave(Misbehaviour::CloseConnection));
    server.setReply(kAddressPath, Reply::json("{\"documents\": 7}"));
    server.setReply(kMetalPath, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    server.setReply(QStringLiteral("/v2/local/geo/coord2regioncode.json"), Reply::json(test::fixture(QStringLiteral("kakao/error-403-disabled.json")), 403));
    server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty"), Reply::xml(test::fixture(QStringLiteral("airkorea/service-error.xml"))));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything); // the address too, in the same place
    ASSERT_TRUE(test::settle());

    using Kind = services::Failure::Kind;
    const struct {
        Section section;
        Kind kind;
        const char *reason;
    } expected[] = {
        {Section::Weather, Kind::HttpStatus, "서비스가 오류로 응답했습니다"},
        {Section::Water, Kind::Transport, "서비스에 연결할 수 없습니다"},
        {Section::Address, Kind::Decoding, "응답을 읽을 수 없습니다"},
        {Section::Metal, Kind::Provider, "오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다"},
        {Section::Health, Kind::Provider, "카카오 앱에서 지도/로컬 서비스를 켜세요"},
        {Section::Air, Kind::Provider, "서비스 키가 등록되지 않았습니다"},
    };
    for (const auto &e : expected) {
        const auto state = dashboard.model().section(e.section);
        ASSERT_TRUE(state.failure) << sectionName(e.section).toStdString();
        EXPECT_EQ(state.failure->kind, e.kind) << sectionName(e.section).toStdString();
        EXPECT_EQ(state.failure->reason, QString::fromUtf8(e.reason)) << sectionName(e.section).toStdString();
        EXPECT_EQ(state.updatedAt, first) << sectionName(e.section).toStdString();
        EXPECT_TRUE(state.stale()) << sectionName(e.section).toStdString();
        EXPECT_EQ(status::sectionLine(state, Clock::nowUtc()), QString::fromUtf8(e.reason) + QStringLiteral(" · 2시간 전 자료")) << sectionName(e.section).toStdString();
    }
    // The values stay.
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0°"));
    EXPECT_EQ(dashboard.waterTable().rowCount(), 2);
    EXPECT_EQ(dashboard.metalTable().rowCount(), 3);
    EXPECT_EQ(status::statusLine(dashboard.model(), Clock::nowUtc()), QStringLiteral("14:07 갱신 · 2시간 전"));

    serveAll();
    services::quota::reset(); // as after midnight: the metal service's daily limit no longer holds
    dashboard.refresh(PositionService::resolve());
    EXPECT_EQ(status::statusLine(dashboard.model(), Clock::nowUtc()), QStringLiteral("갱신 중…"));
    ASSERT_TRUE(test::settle());
    for (const Section name : kSections) {
        EXPECT_FALSE(dashboard.model().section(name).failure) << sectionName(name).toStdString();
        EXPECT_EQ(dashboard.model().section(name).updatedAt, Clock::nowUtc()) << sectionName(name).toStdString();
    }
    EXPECT_EQ(status::statusLine(dashboard.model(), Clock::nowUtc()), QStringLiteral("16:08 갱신 · 방금"));
}

// Without a stored, fixed or given position nothing is asked for, and the dashboard says so.
TEST_F(DashboardTest, NoPositionSendsNothing)
{
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 0.0);
    SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 0.0);
    PositionService::shared().receiveFailure(QStringLiteral("No location service is available; set a fixed position in the settings."));
    EXPECT_FALSE(dashboard.refresh(PositionService::resolve()));
    EXPECT_FALSE(dashboard.refresh(Coordinate{}));
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(dashboard.model().position(), DashboardModel::Position::Unknown);
    EXPECT_TRUE(dashboard.model().positionProblem().contains(QStringLiteral("No location service")));
    EXPECT_FALSE(dashboard.model().isRefreshing());

    // A fixed position abroad is used, with the warning.
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("48.8566,2.3522"));
    EXPECT_TRUE(dashboard.refresh(PositionService::resolve()));
    EXPECT_EQ(dashboard.model().position(), DashboardModel::Position::OutsideKorea);
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(server.requests().isEmpty());
}

// The notice names each provider whose key is missing once, and goes away with the next
// refresh after the keys are set.
TEST_F(DashboardTest, MissingKeysNoticeFollowsTheRefresh)
{
    const ServiceConfig withKeys = ServiceConfig::current();
    ServiceConfig without = withKeys;
    without.portalServiceKey.clear();
    without.kakaoRestKey.clear();
    dashboard.providers().setConfig(without);
    dashboard.refresh(PositionService::resolve());
    EXPECT_EQ(dashboard.model().notice(), QStringLiteral("서비스 키 없음: 공공데이터포털, 카카오 (설정에서 입력)"));
    ASSERT_TRUE(test::settle());
    for (const services::Failure &failure : dashboard.failures())
        EXPECT_EQ(failure.kind, services::Failure::Kind::MissingKey) << failure.service.toStdString();
    // Each missing key is named once in the log, though several requests needed it.
    EXPECT_GT(dashboard.failures().size(), 4);
    QStringList keyLines;
    for (const QString &line : log->errors()) {
        if (line.startsWith(QStringLiteral("[ServiceConfig] Error, The service key")))
            keyLines << line;
    }
    EXPECT_EQ(keyLines.size(), 2) << keyLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0°")); // the weather key is there

    dashboard.providers().setConfig(withKeys);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(dashboard.model().notice(), QString());
    EXPECT_TRUE(dashboard.failures().isEmpty());
}

// A dashboard asks the providers it was given, whatever the process is configured with: two
// dashboards side by side, one on the fake provider and one without keys, each gets its own.
TEST_F(DashboardTest, EachDashboardAsksTheProvidersItWasGiven)
{
    const ServiceConfig fake = ServiceConfig::current();
    ServiceConfig elsewhere; // the real providers' addresses, no key: nothing may go there
    ServiceConfig::setCurrent(elsewhere);
    dashboard.refresh(PositionService::resolve());
    Dashboard keyless{elsewhere};
    keyless.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0°"));
    EXPECT_TRUE(dashboard.failures().isEmpty());
    EXPECT_EQ(keyless.model().notice(), QStringLiteral("서비스 키 없음: 공공데이터포털, 카카오 (설정에서 입력)"));
    for (const services::Failure &failure : keyless.failures())
        EXPECT_EQ(failure.kind, services::Failure::Kind::MissingKey) << failure.service.toStdString();
    ServiceConfig::setCurrent(fake);
}

TEST_F(DashboardTest, TodaysMetalsOnlyAfterThePreviousDay)
{
    DashboardTestAccess::askLead(dashboard);
    ASSERT_TRUE(test::settle());
    const auto requests = server.requestsTo(kMetalPath);
    ASSERT_EQ(requests.size(), 2);
    const QByteArray yesterday = Clock::today().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray today = Clock::today().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    EXPECT_TRUE(requests[0].query.contains("&date=" + yesterday + "&"));
    EXPECT_TRUE(requests[1].query.contains("&date=" + today + "&"));

    // The previous day fails: today's rows still come, each with the empty dot, and the
    // failure is on record.
    server.clearRequests();
    server.enqueueReply(kMetalPath, Reply::text("<html>Service Unavailable</html>", "text/html", 503));
    dashboard.metalTable().setItems({});
    DashboardTestAccess::requests(dashboard) = {}; // both days due again
    DashboardTestAccess::askLead(dashboard);
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kMetalPath).size(), 2);
    const auto &table = dashboard.metalTable();
    ASSERT_EQ(table.rowCount(), 3);
    log->clear();
    for (int row = 0; row < table.rowCount(); ++row)
        EXPECT_EQ(table.cell(QStringLiteral("COL_STATUS_IMAGE"), row)->dot, StatusDot::None) << row;
    EXPECT_TRUE(log->errors().isEmpty()); // no line per row for the missing averages
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_EQ(failures.last().service, QStringLiteral("MetalMeasuring"));
    EXPECT_EQ(failures.last().kind, services::Failure::Kind::HttpStatus);

    // Neither day answers: both are asked for, both end, and the earlier rows stay.
    server.clearRequests();
    net::setTransferTimeout(300);
    server.setReply(kMetalPath, Reply::misbehave(Misbehaviour::Hang));
    DashboardTestAccess::askLead(dashboard);
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kMetalPath).size(), 2);
    EXPECT_EQ(dashboard.metalTable().rowCount(), 3);
}

// A health day's step is read from the index's value, the same level its text names; an index
// withdrawn after it had values drops them: its dot, the alerts and the snapshot's values no
// longer show its last levels as current ones.
TEST_F(DashboardTest, HealthStepsComeFromTheValuesAndAWithdrawnIndexDropsThem)
{
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const HealthRow &food = healthRow(HealthRowId::FoodPoisoning);
    ASSERT_TRUE(dashboard.place().healthLevels.contains(HealthRowId::FoodPoisoning));
    for (const HealthDay day : kHealthDays) {
        const QString shown = dashboard.model().label(food.outlet(day, HealthPart::Text)).text.value_or(QString());
        EXPECT_EQ(reads::healthStep(dashboard.place(), dashboard.model(), food, day), food.stepOf(shown)) << shown.toStdString();
    }
    EXPECT_GE(reads::healthStep(dashboard.place(), dashboard.model(), food, HealthDay::Today), 0);

    server.setReply(QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"), Reply::xml(test::fixture(QStringLiteral("portal/error-12.xml"))));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything);
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(text("foodPoisoningTodayLabel"), QStringLiteral("[오늘] 제공 종료"));
    EXPECT_FALSE(dashboard.place().healthLevels.contains(HealthRowId::FoodPoisoning));
    EXPECT_EQ(reads::healthStep(dashboard.place(), dashboard.model(), food, HealthDay::Today), -1);
    EXPECT_FALSE(snapshot::valuesJson(dashboard).value(QStringLiteral("health")).toObject().contains(QStringLiteral("foodPoisoning")));
    EXPECT_TRUE(dashboard.place().healthLevels.contains(HealthRowId::CommonCold)); // the other index is kept
}

// The weather service withdrew both indices: the portal answers code 12 or 404. The rows say so
// with empty dots, and each is asked for once a day; other failures are asked again.
TEST_F(DashboardTest, WithdrawnIndicesSayEndOfServiceAndAreAskedOnceAWeek)
{
    const QString food = QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx");
    const QString cold = QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx");
    server.setReply(food, Reply::xml(test::fixture(QStringLiteral("portal/error-12.xml"))));
    server.setReply(cold, Reply::text("<html>404 Not Found</html>", "text/html", 404));
    const auto refresh = [&] {
        server.clearRequests();
        dashboard.refresh(PositionService::resolve());
        return test::settle();
    };
    ASSERT_TRUE(refresh());
    for (const char *index : {"foodPoisoning", "commonCold"}) {
        const QString prefix = QString::fromLatin1(index);
        // Said once in the row: on today's place, the other days blank.
        EXPECT_EQ(text((prefix + QStringLiteral("TodayLabel")).toLatin1().constData()), QStringLiteral("[오늘] 제공 종료"));
        EXPECT_EQ(text((prefix + QStringLiteral("AfterLabel")).toLatin1().constData()), QString());
        EXPECT_EQ(dashboard.model().image(prefix + QStringLiteral("TodayImageView")), DotImage(StatusDot::None)) << index;
        for (const char *day : {"Tomorrow", "After"})
            EXPECT_EQ(dashboard.model().image(prefix + QLatin1String(day) + QStringLiteral("ImageView")), std::optional<DotImage>(DotImage())) << index << day;
    }
    EXPECT_TRUE(DashboardTestAccess::isHealthIndexWithdrawn(dashboard, HealthRowId::FoodPoisoning));

    ASSERT_TRUE(refresh());
    EXPECT_EQ(server.requestsTo(food).size(), 0);
    EXPECT_EQ(server.requestsTo(cold).size(), 0);
    EXPECT_EQ(text("foodPoisoningTodayLabel"), QStringLiteral("[오늘] 제공 종료"));

    // Not the next day either (a withdrawn service does not come back overnight)…
    Clock::setFixed(kFixturesNow.addDays(1));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(server.requestsTo(food).size(), 0);
    EXPECT_EQ(server.requestsTo(cold).size(), 0);
    // …but a week later both are asked again; a service that is only down is not taken for withdrawn.
    Clock::setFixed(kFixturesNow.addDays(7));
    server.setReply(cold, Reply::text("<html>Service Unavailable</html>", "text/html", 503));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(server.requestsTo(food).size(), 1);
    EXPECT_EQ(server.requestsTo(cold).size(), 1);
    EXPECT_FALSE(DashboardTestAccess::isHealthIndexWithdrawn(dashboard, HealthRowId::CommonCold));
    ASSERT_TRUE(refresh());
    EXPECT_EQ(server.requestsTo(food).size(), 0);
    EXPECT_EQ(server.requestsTo(cold).size(), 1);
}

// A health index that fails says so on its own row: the other rows and the section stay
// current, whatever order the replies come in. A withdrawn index is no failure of the moment.
TEST_F(DashboardTest, AHealthRowThatFailsSaysWhyOnItsOwnRow)
{
    const QString uv = QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5");
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const QDateTime first = Clock::nowUtc();
    const QString uvTomorrow = text("uvIndexTomorrowLabel");
    ASSERT_TRUE(uvTomorrow.startsWith(QStringLiteral("[내일] "))) << uvTomorrow.toStdString();

    Clock::setFixed(kFixturesNow.addSecs(3600));
    server.setReply(uv, Reply::text("<html>Service Unavailable</html>", "text/html", 503));
    server.setReply(QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx"), Reply::xml(test::fixture(QStringLiteral("portal/error-12.xml"))));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything); // no new issue is out within the hour
    ASSERT_TRUE(test::settle());
    const DashboardModel &model = dashboard.model();
    const auto row = model.row(Row::health(HealthRowId::UVIndex));
    ASSERT_TRUE(row.failure);
    EXPECT_EQ(row.failure->service, QStringLiteral("UVIndex"));
    EXPECT_EQ(row.updatedAt, first);
    EXPECT_EQ(status::sectionLine(row, Clock::nowUtc()), QStringLiteral("서비스가 오류로 응답했습니다 · 1시간 전 자료"));
    EXPECT_EQ(text("uvIndexTomorrowLabel"), uvTomorrow); // kept
    for (const HealthRowId other : {HealthRowId::FoodPoisoning, HealthRowId::CommonCold, HealthRowId::OakPollen})
        EXPECT_FALSE(model.row(Row::health(other)).failure) << Row::health(other).name().toStdString();
    EXPECT_EQ(text("commonColdTodayLabel"), QStringLiteral("[오늘] 제공 종료"));
    EXPECT_FALSE(model.section(Section::Health).failure);
    EXPECT_EQ(model.section(Section::Health).updatedAt, Clock::nowUtc());

    // The area lookup is what the whole section needs: its failure is the section's.
    server.setReply(QStringLiteral("/v2/local/geo/coord2regioncode.json"), Reply::text("<html>Bad Gateway</html>", "text/html", 502));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything); // the area too, in the same place
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(model.section(Section::Health).failure);
    EXPECT_EQ(model.section(Section::Health).failure->service, QStringLiteral("TransformAdministrative"));

    serveAll();
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(model.row(Row::health(HealthRowId::UVIndex)).failure);
    EXPECT_FALSE(model.section(Section::Health).failure);
}

// Rows the settings hide are neither asked for nor shown; with none shown the area is not
// looked up either; a row turned on again is fetched at once.
TEST_F(DashboardTest, HiddenHealthRowsAreNotAskedFor)
{
    const QString food = QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx");
    const QString cold = QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx");
    const QString uv = QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5");
    const QString area = QStringLiteral("/v2/local/geo/coord2regioncode.json");
    SettingsStore::shared().setBoolean(SV_HEALTH_FOOD_POISONING_SHOWN_KEY, false);
    SettingsStore::shared().setBoolean(SV_HEALTH_COMMON_COLD_SHOWN_KEY, false);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(food).size(), 0);
    EXPECT_EQ(server.requestsTo(cold).size(), 0);
    EXPECT_EQ(server.requestsTo(uv).size(), 1);
    const DashboardModel &model = dashboard.model();
    EXPECT_TRUE(model.label(QStringLiteral("foodPoisoningTodayLabel")).hidden);
    EXPECT_TRUE(model.label(QStringLiteral("commonColdAfterLabel")).hidden);
    EXPECT_FALSE(model.label(QStringLiteral("uvIndexTodayLabel")).hidden);
    EXPECT_FALSE(text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false).contains(QStringLiteral("식중독")));

    for (const HealthRow &row : healthRows())
        SettingsStore::shared().setBoolean(row.shownKey, false);
    server.clearRequests();
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(area).size(), 0);
    EXPECT_EQ(server.requestsTo(uv).size(), 0);
    EXPECT_TRUE(model.label(QStringLiteral("uvIndexTodayLabel")).hidden);

    // Turned on again: the row with a value shows it at once; the one without any is fetched.
    server.clearRequests();
    SettingsStore::shared().setBoolean(SV_HEALTH_UV_INDEX_SHOWN_KEY, true);
    scheduler.healthRowSettingsChanged();
    EXPECT_FALSE(model.label(QStringLiteral("uvIndexTodayLabel")).hidden);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty());
    SettingsStore::shared().setBoolean(SV_HEALTH_FOOD_POISONING_SHOWN_KEY, true);
    scheduler.healthRowSettingsChanged();
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(food).size(), 1);
    EXPECT_EQ(text("foodPoisoningTodayLabel"), QStringLiteral("[오늘] 주의"));
}

TEST_F(DashboardTest, OverlappingRefreshesEndWithTheLaterReplies)
{
    const QByteArray weather = test::fixture(QStringLiteral("openweather/seoul.json"));
    server.enqueueReply(kWeatherPath, Reply::json(test::mutateJson(weather, QStringLiteral("main.temp"), QJsonValue(10.5))).delayedBy(400));
    server.enqueueReply(kWeatherPath, Reply::json(weather));
    dashboard.refresh(PositionService::resolve());
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("10.5°"));
}

// Every way a call can end without a record, on every request of a refresh and then only on
// the requests a first reply starts: each refresh ends once, with the failures on record, and
// the dashboard is idle again.
TEST_F(DashboardTest, RefreshEndsOnceWhateverTheCallsEndIn)
{
    net::setTransferTimeout(400);
    fake::FakeProviderServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    const QStringList first{kAddressPath, kWeatherPath, kMetalPath, QStringLiteral("/v2/local/geo/transcoord.json"),
                            QStringLiteral("/v2/local/geo/coord2regioncode.json"), QStringLiteral("/B500001/rwis/waterQuality/list")};
    const QStringList second{QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList"),
                             QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"),
                             QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx"),
                             QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5")};
    struct Fault {
        const char *name;
        Reply reply;
        bool quit = false; // the requests are ended as at quit
    };
    const Fault faults[] = {
        {"HTTP status", Reply::text("<html>Service Unavailable</html>", "text/html", 503)},
        {"deadline", Reply::misbehave(Misbehaviour::Hang)},
        {"trickle", Reply::misbehave(Misbehaviour::SlowDrip, QByteArray(200, ' '))},
        {"size limit", Reply::misbehave(Misbehaviour::Chunked, QByteArray(int(net::kDataLimit) + 1, ' '))},
        {"refused redirect", Reply::redirect(elsewhere.baseUrl().toUtf8() + "/stolen")},
        {"undecodable", Reply::json(R"({"documents":"x","response":[],"MetalService":7,"coord":"y"})")},
        {"transport", Reply::misbehave(Misbehaviour::CloseConnection)},
        {"abort at quit", Reply::misbehave(Misbehaviour::Hang), true},
    };
    QSignalSpy finished(&dashboard, &Dashboard::refreshFinished);
    for (const Fault &fault : faults) {
        for (const QStringList *paths : {&first, &second}) {
            serveAll();
            for (const QString &path : *paths)
                server.setReply(path, fault.reply);
            const std::string where = std::string(fault.name) + (paths == &first ? " / first requests" : " / second requests");
            finished.clear();
            ASSERT_TRUE(dashboard.refresh(PositionService::resolve())) << where;
            if (fault.quit) {
                ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo(paths->first()).isEmpty(); }, 3000)) << where;
                net::shutdown();
            }
            ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 8000)) << where;
            ASSERT_TRUE(test::settle()) << where;
            EXPECT_EQ(finished.size(), 1) << where;
            EXPECT_FALSE(dashboard.isRefreshing()) << where;
            EXPECT_FALSE(dashboard.model().isRefreshing()) << where;
            const auto report = finished.first().first().value<RefreshReport>();
            EXPECT_FALSE(report.failures.isEmpty()) << where;
            EXPECT_EQ(report.failures.size(), dashboard.failures().size()) << where;
        }
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(DashboardTest, ChainsWhoseFirstRequestFailsStartNothing)
{
    net::setTransferTimeout(300);
    server.setReply(QStringLiteral("/v2/local/geo/transcoord.json"), Reply::misbehave(Misbehaviour::Hang));
    server.setReply(QStringLiteral("/v2/local/geo/coord2regioncode.json"), Reply::json(R"({"meta":{"total_count":0},"documents":[]})"));
    server.setReply(QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList"),
                    Reply::xml("<response><header><resultCode>00</resultCode><resultMsg>OK</resultMsg></header><body><items/>"
                               "<numOfRows>10</numOfRows><pageNo>1</pageNo><totalCount>0</totalCount></body></response>"));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList")).isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx")).isEmpty());

    // A station reply without stations: one error line, no real-time request.
    DashboardTestAccess::askNearbyStations(dashboard, 451430.1, 198056.3);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(log->errors().contains(QStringLiteral("[PopOverViewController] Error, Empty Measure Station Name.")));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty")).isEmpty());
    EXPECT_EQ(net::pendingRequests(), 0);
}

// The nearest station flagged 통신장애 in its newest hour: the glance (tray badge and tooltip,
// waybar, notifications) takes the next station that measured, and says which; the table keeps
// the nearest station's rows and name.
TEST_F(DashboardTest, AStationThatMeasuredStandsInForTheNearest)
{
    const QString path = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty");
    QByteArray flagged = test::fixture(QStringLiteral("airkorea/realtime.xml"));
    flagged.replace("<pm10Value>42</pm10Value>", "<pm10Value>-</pm10Value><pm10Flag>통신장애</pm10Flag>");
    flagged.replace("<pm25Value>21</pm25Value>", "<pm25Value>-</pm25Value><pm25Flag>통신장애</pm25Flag>");
    server.enqueueReply(path, Reply::xml(flagged));
    server.enqueueReply(path, Reply::xml(test::fixture(QStringLiteral("airkorea/realtime.xml"))));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const auto asked = server.requestsTo(path);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].query.contains("stationName=%EC%A2%85%EB%A1%9C%EA%B5%AC")) << asked[1].query.constData(); // 종로구

    EXPECT_EQ(dashboard.airTable().station().name, QStringLiteral("중구"));
    EXPECT_EQ(cell(dashboard.airTable(), "COL_MEASURE_DUST", 0).text, QStringLiteral("-"));
    const air::AirSummary air = dashboard.airSummary();
    EXPECT_EQ(air.pm10, 42);
    EXPECT_EQ(air.pm25, 21);
    EXPECT_EQ(air.stationText(), QStringLiteral("중구 측정소 대신 종로구 측정소 · 2.1 km"));
    const QJsonObject waybar = waybar::toWaybar(dashboard);
    EXPECT_TRUE(waybar.value(QStringLiteral("text")).toString().contains(QStringLiteral("PM10 42"))) << waybar.value(QStringLiteral("text")).toString().toStdString();
    EXPECT_TRUE(waybar.value(QStringLiteral("tooltip")).toString().contains(QStringLiteral("PM10 42 · PM2.5 21 (보통) · 중구 측정소 대신 종로구 측정소")));
    EXPECT_TRUE(dashboard.failures().isEmpty());

    // A nearest station that measured: no second request, nothing stands in.
    server.clearRequests();
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything);
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(path).size(), 1);
    EXPECT_TRUE(dashboard.airSummary().insteadOf.isEmpty());
    EXPECT_EQ(dashboard.airSummary().stationText(), QStringLiteral("중구 측정소 · 0.8 km"));
}

// The daily limit pauses the service until midnight in Seoul, and the section says so.
TEST_F(DashboardTest, ADailyLimitPausesTheServiceUntilMidnight)
{
    const QString water = QStringLiteral("/B500001/rwis/waterQuality/list");
    server.setReply(water, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const QString line = QStringLiteral("오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다");
    EXPECT_EQ(status::sectionLine(dashboard.model().section(Section::Water), Clock::nowUtc()), line);
    serveAll();
    for (const QTime time : {QTime(16, 20), QTime(23, 59)}) {
        Clock::setFixed(QDateTime(QDate(2021, 3, 5), time));
        server.clearRequests();
        dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything);
        ASSERT_TRUE(test::settle());
        EXPECT_TRUE(server.requestsTo(water).isEmpty()) << time.toString().toStdString();
        EXPECT_FALSE(server.requestsTo(kMetalPath).isEmpty()); // the other services as usual
        EXPECT_EQ(status::sectionLine(dashboard.model().section(Section::Water), Clock::nowUtc()), line);
    }
    Clock::setFixed(QDateTime(QDate(2021, 3, 6), QTime(0, 1)));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(water).size(), 1);
    EXPECT_FALSE(dashboard.model().section(Section::Water).failure);
}
