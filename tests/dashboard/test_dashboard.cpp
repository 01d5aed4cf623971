// Whole refreshes against the fake provider server, read back from the dashboard model and the
// three table data sources.
#include "core/Clock.h"
#include "support/DashboardTestAccess.h"
#include "dashboard/PlaceReads.h"
#include <QTimeZone>
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/SettingsStore.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/SnapshotJson.h"
#include "dashboard/TextPanel.h"
#include "dashboard/WaybarLine.h"
#include "dashboard/Dashboard.h"
#include "dashboard/Levels.h"
#include "dashboard/RecordWriters.h"
#include "dashboard/StatusTexts.h"
#include "dashboard/RefreshScheduler.h"
#include "dashboard/HealthRows.h"
#include "dashboard/StatusTexts.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "location/PositionService.h"
#include "services/Failure.h"
#include "services/HttpClient.h"
#include "services/Quota.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"

#include "support/DashboardTestSupport.h"

#include <QAbstractItemModelTester>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Misbehaviour = fake::FakeProviderServer::Misbehaviour;

namespace {

const QString kWeatherPath = QStringLiteral("/data/2.5/weather");
const QString kMetalPath = QStringLiteral("/1480523/MetalMeasuringResultService/MetalService");
const QString kAddressPath = QStringLiteral("/v2/local/geo/coord2address.json");

// The fixtures' measurement day, 5 March 2021, at 14:07 in Seoul: the clock stands there for
// every test here, so that today's series are the fixtures' rows.
const QDateTime kFixturesNow(QDate(2021, 3, 5), QTime(14, 7));

class DashboardTest : public test::DashboardTestBase
{
protected:
    void SetUp() override
    {
        test::DashboardTestBase::SetUp();
        Clock::setFixed(kFixturesNow);
        serveAll();
        SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 37.5665);
        SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 126.978);
    }
    void TearDown() override
    {
        scheduler.dashboardClosed();
        test::DashboardTestBase::TearDown();
        Clock::release();
    }

    // Every fixture, each reply through `reshape` when one is given (JSON, XML).
    void serveAll(const std::function<QByteArray(const QByteArray &, bool)> &reshape = {})
    {
        const auto json = [&](const QByteArray &body) { return Reply::json(reshape ? reshape(body, true) : body); };
        const auto xml = [&](const QByteArray &body) { return Reply::xml(reshape ? reshape(body, false) : body); };
        server.setReply(QStringLiteral("/v2/local/geo/transcoord.json"), json(test::fixture(QStringLiteral("kakao/transcoord.json"))));
        server.setReply(QStringLiteral("/v2/local/geo/coord2regioncode.json"), json(test::fixture(QStringLiteral("kakao/coord2regioncode.json"))));
        server.setReply(kAddressPath, json(test::fixture(QStringLiteral("kakao/coord2address.json"))));
        server.setReply(kWeatherPath, json(test::fixture(QStringLiteral("openweather/seoul.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList"), xml(test::fixture(QStringLiteral("airkorea/nearby.xml"))));
        server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty"), xml(test::fixture(QStringLiteral("airkorea/realtime.xml"))));
        server.setReply(kMetalPath, json(test::fixture(QStringLiteral("portal/metal.json"))));
        server.setReply(QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"), json(test::fixture(QStringLiteral("portal/foodpoisoning.json"))));
        const QByteArray cold = test::mutateJson(test::mutateJson(test::fixture(QStringLiteral("portal/foodpoisoning.json")),
            QStringLiteral("response.body.items.item[0].today"), QJsonValue(QStringLiteral("2"))),
            QStringLiteral("response.body.items.item[0].tomorrow"), QJsonValue(QStringLiteral("3")));
        server.setReply(QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx"), json(cold));
        server.setReply(QStringLiteral("/B500001/rwis/waterQuality/list"), json(test::fixture(QStringLiteral("portal/waterquality.json"))));
        server.setReply(QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5"), json(test::fixture(QStringLiteral("portal/uv.json"))));
        for (const char *pollen : {"getOakPollenRiskIdxV3", "getPinePollenRiskIdxV3", "getWeedsPollenRiskndxV3"})
            server.setReply(QStringLiteral("/1360000/HealthWthrIdxServiceV3/") + QLatin1String(pollen), json(test::fixture(QStringLiteral("portal/pollen-oak.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth"), json(test::fixture(QStringLiteral("airkorea/forecast-daily.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth"), json(test::fixture(QStringLiteral("airkorea/forecast-weekly.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"), json(test::fixture(QStringLiteral("airkorea/advisories.json"))));
        server.setReply(kKmaPath + QStringLiteral("getUltraSrtNcst"), json(test::fixture(QStringLiteral("kma/ultra-srt-ncst.json"))));
        server.setReply(kKmaPath + QStringLiteral("getUltraSrtFcst"), json(test::fixture(QStringLiteral("kma/ultra-srt-fcst.json"))));
        server.setReply(kKmaPath + QStringLiteral("getVilageFcst"), json(test::fixture(QStringLiteral("kma/vilage-fcst.json"))));
    }
    static inline const QString kKmaPath = QStringLiteral("/1360000/VilageFcstInfoService_2.0/");

    QString text(const char *outlet) const { return dashboard.model().label(QString::fromLatin1(outlet)).text.value_or(QStringLiteral("<unset>")); }
    Cell cell(const CellTableModel &table, const char *column, int row) const
    {
        return table.cell(QString::fromLatin1(column), row).value_or(Cell{QStringLiteral("<none>"), false, std::nullopt});
    }

    Dashboard dashboard;
    RefreshScheduler scheduler{dashboard};
};

} // namespace

// Before any choice in the settings, the lead table and chart start with the station of the
// address's province; a choice in the settings wins.
TEST_F(DashboardTest, LeadStationByProvinceUntilOneIsChosen)
{
    dashboard.refresh(PositionService::resolve()); // the fixture's address is in Seoul
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(dashboard.metalStation(), MetalMeasuring::MeasuringStation::SeoulMetropolitan);
    EXPECT_EQ(cell(dashboard.metalTable(), "COL_STATION_NAME", 0).text, QStringLiteral("수도권측정소"));
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 7);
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

// The text panel names a failing section in Korean, as its heading does.
TEST_F(DashboardTest, TextPanelNamesSectionsInKorean)
{
    server.setReply(kWeatherPath, Reply::text("<html>down</html>", "text/html", 500));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
    EXPECT_TRUE(panel.contains(QStringLiteral("\n날씨: "))) << panel.toStdString();
    EXPECT_FALSE(panel.contains(QStringLiteral("weather: "))) << panel.toStdString();
}

// Every text a provider gives reaches the terminal without what a terminal acts on: each
// text of words in every reply carries a title change, a bell, a screen clear and a C1 introducer (XML,
// which cannot hold C0 controls, the C1 one), and the panel keeps only its own colour codes.
TEST_F(DashboardTest, TextPanelDropsControlsFromEveryProviderField)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(14, 7))); // the forecasts' day
    const QString controls = QStringLiteral("\x1b]0;owned\x07\x1b[2J\u009b1m");
    serveAll([&](const QByteArray &body, bool isJson) -> QByteArray {
        if (!isJson) {
            static const QRegularExpression text(QStringLiteral(">([^<]*[^\\x00-\\x7f][^<]*)<"));
            return QString::fromUtf8(body).replace(text, QStringLiteral(">\u009b\\1\u009b\u0085<")).toUtf8();
        }
        std::function<QJsonValue(const QJsonValue &)> spoil = [&](const QJsonValue &value) -> QJsonValue {
            // Korean words and names get them at the end, dated texts ("2026-12-13 11시 발표")
            // also in front, so that they no longer read as dates and are shown as received;
            // numbers and codes ("PM10", "00") stay, so that the records still decode.
            if (value.isString()) {
                const QString text = value.toString();
                if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; }))
                    return text;
                return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) ? controls + text + controls : text + controls;
            }
            if (value.isArray()) {
                QJsonArray out;
                for (const QJsonValue &element : value.toArray())
                    out.append(spoil(element));
                return out;
            }
            if (value.isObject()) {
                QJsonObject out = value.toObject();
                for (auto it = out.begin(); it != out.end(); ++it)
                    it.value() = spoil(it.value());
                return out;
            }
            return value;
        };
        return QJsonDocument(spoil(QJsonDocument::fromJson(body).object()).toObject()).toJson();
    });
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    static const QRegularExpression ownColour(QStringLiteral("\x1b\\[[0-9;]*m"));
    for (const bool colour : {false, true}) {
        QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, colour);
        EXPECT_TRUE(panel.contains(QStringLiteral("]0;owned"))) << "provider texts are shown, without their controls";
        panel.remove(ownColour);
        for (const QChar c : panel) {
            const char16_t u = c.unicode();
            EXPECT_FALSE((u < 0x20 && u != u'\n') || (u >= 0x7f && u <= 0x9f)) << "U+" << std::hex << int(u) << " in\n" << panel.toStdString();
        }
    }
}

TEST_F(DashboardTest, OneRefreshFillsEveryLabelDotCellAndSeries)
{
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 1);
    SettingsStore::shared().setInteger(SV_STATION_WATER_DEFAULT_KEY, 333);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());

    EXPECT_EQ(text("addressRoadLabel"), QStringLiteral("📍 도로명주소 - 서울특별시 중구 세종대로 110"));
    EXPECT_EQ(text("addressAdminStrativeLabel"), QStringLiteral("📍 행정주소 - 서울 중구 태평로1가 31"));
    EXPECT_EQ(text("weatherStateLabel"), QStringLiteral("박무")); // the last weather entry
    EXPECT_EQ(dashboard.model().weatherIcon(), server.baseUrl() + QStringLiteral("/img/wn/50d@2x.png"));
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0 ℃"));
    EXPECT_EQ(text("weatherMinTemperatureLabel"), QStringLiteral("19.66˚"));
    EXPECT_EQ(text("weatherMaxTemperatureLabel"), QStringLiteral("22.78˚"));
    EXPECT_EQ(text("weatherSunRiseLabel"), QStringLiteral("05:06"));
    EXPECT_EQ(text("weatherSunSetLabel"), QStringLiteral("19:50"));
    EXPECT_EQ(text("weatherHumidityLabel"), QStringLiteral("78.0%"));
    EXPECT_EQ(text("weatherWindLabel"), QStringLiteral("3.6 m/s [S]"));
    EXPECT_EQ(text("weatherRainLabel"), QStringLiteral("1H - 0.25mm, 3H - 0.0mm"));
    EXPECT_EQ(text("weatherSnowLabel"), QStringLiteral("해당 정보가 측정되지 않았습니다."));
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
    EXPECT_EQ(cell(metal, "COL_METAL_VALUE", 1).text, QStringLiteral("12.346 ng/m3"));
    EXPECT_EQ(cell(metal, "COL_STATUS_IMAGE", 1).dot, DotImage(StatusDot::Unavailable)); // 12.35 >= avg
    EXPECT_EQ(cell(metal, "COL_STATION_NAME", 2).text, QStringLiteral("경기도측정소"));
    const auto lead = dashboard.chart(Dashboard::ChartKind::HeavyMetal).lines.first().points;
    ASSERT_EQ(lead.size(), 2);
    EXPECT_EQ(lead[0].y(), 12.3456);
    EXPECT_EQ(transformTimeInterval(lead[0].x()), QStringLiteral("01:00"));

    // The water table.
    const auto &water = dashboard.waterTable();
    ASSERT_EQ(water.rowCount(), 2);
    EXPECT_EQ(cell(water, "COL_WATER_CL", 0).text, QStringLiteral("0.540 mg/L"));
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
    ASSERT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0 ℃"));
    ASSERT_EQ(dashboard.waterTable().rowCount(), 2);

    server.setReply(kWeatherPath, Reply::text("<html>Internal Server Error</html>", "text/html", 500));
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/list"), Reply::misbehave(Misbehaviour::CloseConnection));
    server.setReply(kAddressPath, Reply::json(test::mutateJson(test::fixture(QStringLiteral("kakao/coord2address.json")),
                                                               QStringLiteral("documents[0].road_address"), QJsonValue(QJsonValue::Null))));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything); // within the minute: nothing would be due
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0 ℃"));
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
    for (const QString &name : DashboardModel::sectionNames()) {
        EXPECT_EQ(dashboard.model().section(name).updatedAt, first) << name.toStdString();
        EXPECT_FALSE(dashboard.model().section(name).stale()) << name.toStdString();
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
        const char *section;
        Kind kind;
        const char *reason;
    } expected[] = {
        {"weather", Kind::HttpStatus, "서비스가 오류로 응답했습니다"},
        {"water", Kind::Transport, "서비스에 연결할 수 없습니다"},
        {"address", Kind::Decoding, "응답을 읽을 수 없습니다"},
        {"metal", Kind::Provider, "오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다"},
        {"health", Kind::Provider, "카카오 앱에서 지도/로컬 서비스를 켜세요"},
        {"air", Kind::Provider, "서비스 키가 등록되지 않았습니다"},
    };
    for (const auto &e : expected) {
        const auto state = dashboard.model().section(QString::fromLatin1(e.section));
        ASSERT_TRUE(state.failure) << e.section;
        EXPECT_EQ(state.failure->kind, e.kind) << e.section;
        EXPECT_EQ(state.failure->reason, QString::fromUtf8(e.reason)) << e.section;
        EXPECT_EQ(state.updatedAt, first) << e.section;
        EXPECT_TRUE(state.stale()) << e.section;
        EXPECT_EQ(sections::sectionLine(state, Clock::nowUtc()), QString::fromUtf8(e.reason) + QStringLiteral(" · 2시간 전 자료")) << e.section;
    }
    // The values stay.
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0 ℃"));
    EXPECT_EQ(dashboard.waterTable().rowCount(), 2);
    EXPECT_EQ(dashboard.metalTable().rowCount(), 3);
    EXPECT_EQ(sections::statusLine(dashboard.model(), Clock::nowUtc()), QStringLiteral("14:07 갱신 · 2시간 전"));

    serveAll();
    services::quota::reset(); // as after midnight: the metal service's daily limit no longer holds
    dashboard.refresh(PositionService::resolve());
    EXPECT_EQ(sections::statusLine(dashboard.model(), Clock::nowUtc()), QStringLiteral("갱신 중…"));
    ASSERT_TRUE(test::settle());
    for (const QString &name : DashboardModel::sectionNames()) {
        EXPECT_FALSE(dashboard.model().section(name).failure) << name.toStdString();
        EXPECT_EQ(dashboard.model().section(name).updatedAt, Clock::nowUtc()) << name.toStdString();
    }
    EXPECT_EQ(sections::statusLine(dashboard.model(), Clock::nowUtc()), QStringLiteral("16:08 갱신 · 방금"));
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

// The last known dashboard goes to the cache after a refresh and comes back at the next start,
// marked as from the cache, without a request; a bad file is ignored with one line and replaced.
TEST_F(DashboardTest, LastKnownDataRoundTripAndBadCachesAreIgnored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorvel/dashboard.json"));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(path); }));
    const auto cells = [](const CellTableModel &table) {
        QStringList out;
        for (int row = 0; row < table.rowCount(); ++row)
            for (const QString &column : table.columnIdentifiers())
                out << table.cell(column, row)->text + QLatin1Char('/') + (table.cell(column, row)->dot ? statusDotName(*table.cell(column, row)->dot) : QString());
        return out;
    };
    const QStringList dust = cells(dashboard.airTable());
    const QStringList water = cells(dashboard.waterTable());
    ASSERT_FALSE(dust.isEmpty());

    // The next start, three hours later.
    Clock::setFixed(kFixturesNow.addSecs(3 * 3600));
    server.clearRequests();
    Dashboard next;
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(next.model().label(QStringLiteral("weatherTemperatureLabel")).text, QStringLiteral("21.0 ℃"));
    EXPECT_EQ(next.model().image(QStringLiteral("commonColdTomorrowImageView")), dashboard.model().image(QStringLiteral("commonColdTomorrowImageView")));
    EXPECT_EQ(next.model().weatherIcon(), std::nullopt); // no address is taken from the file
    EXPECT_EQ(cells(next.airTable()), dust);
    EXPECT_EQ(cells(next.waterTable()), water);
    // What is coming comes back too, with the place it is read for.
    ASSERT_FALSE(dashboard.place().outlook.daily.isEmpty());
    EXPECT_EQ(sections::outlookToJson(next.place().outlook), sections::outlookToJson(dashboard.place().outlook));
    ASSERT_TRUE(reads::forecastRegion(next.place()));
    EXPECT_EQ(reads::forecastRegion(next.place())->daily, reads::forecastRegion(dashboard.place())->daily);
    EXPECT_EQ(reads::advisoriesInForce(next.place()).size(), reads::advisoriesInForce(dashboard.place()).size());
    for (const QString &name : DashboardModel::sectionNames()) {
        EXPECT_TRUE(next.model().section(name).fromCache) << name.toStdString();
        EXPECT_TRUE(next.model().section(name).stale()) << name.toStdString();
    }
    EXPECT_EQ(sections::statusLine(next.model(), Clock::nowUtc()), QStringLiteral("14:07 갱신 · 3시간 전 · 저장된 자료"));
    // The first refresh replaces it.
    next.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(next.airTable().showsSnapshot());
    EXPECT_FALSE(next.model().section(QStringLiteral("weather")).fromCache);

    const QByteArray good = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QJsonObject otherVersion = QJsonDocument::fromJson(good).object();
    otherVersion.insert(QStringLiteral("version"), 2);
    QJsonObject demo = QJsonDocument::fromJson(good).object();
    demo.insert(QStringLiteral("demo"), true);
    const std::pair<const char *, QByteArray> bad[] = {
        {"empty", QByteArray()},
        {"cut short", good.left(good.size() / 2)},
        {"not JSON", QByteArray("not json at all")},
        {"another version", QJsonDocument(otherVersion).toJson()},
        {"another program's", QByteArray(R"({"format": "something-else", "version": 1})")},
        {"demo data", QJsonDocument(demo).toJson()},
        {"over 1 MB", QByteArray(R"({"format": "sorvel-dashboard", "version": 1, "pad": ")") + QByteArray(1100 * 1024, 'x') + QByteArray(R"("})")},
    };
    for (const auto &[name, bytes] : bad) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        log->clear();
        Dashboard fresh;
        EXPECT_FALSE(dashboard_cache::restore(fresh, path)) << name;
        ASSERT_EQ(log->errors().size(), 1) << name;
        EXPECT_TRUE(log->errors().front().startsWith(QStringLiteral("[DashboardCache] Error, Ignoring The Cache File."))) << name;
        EXPECT_FALSE(fresh.model().label(QStringLiteral("weatherTemperatureLabel")).text) << name;
    }
    // and the next refresh writes a good one over it.
    new dashboard_cache::Keeper(next, path);
    Clock::setFixed(kFixturesNow.addSecs(4 * 3600));
    next.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { Dashboard probe; return dashboard_cache::restore(probe, path); }));
}

// A hostile reply within what the clients accept (one forecast value of 1.2 million characters)
// leaves a cache the next start reads: texts are bounded where they are decoded, and a snapshot
// that would still be larger than the reader takes is trimmed, said once, and read back.
TEST_F(DashboardTest, AHostileReplyLeavesACacheTheNextStartReads)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(5, 30))); // the forecast's issue
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorvel/dashboard.json"));
    const QString huge = QStringLiteral("30.0~50.0mm") + QString(1200 * 1000, QLatin1Char(' ')) + QLatin1Char('.');
    server.setReply(kKmaPath + QStringLiteral("getVilageFcst"),
                    Reply::json(test::mutateJson(test::fixture(QStringLiteral("kma/vilage-fcst.json")), QStringLiteral("response.body.items.item[9].fcstValue"),
                                                 QJsonValue(huge))));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(path); }));
    EXPECT_LE(QFileInfo(path).size(), dashboard_cache::kMaxBytes);
    Dashboard next;
    EXPECT_TRUE(dashboard_cache::restore(next, path));

    // Records set past any decoder: the file still fits, with one line that says so.
    WaterTableModel::Item water;
    water.fcltyMngNm = QString(2000, QLatin1Char('x'));
    dashboard.waterTable().setItems(QList<WaterTableModel::Item>(1500, water));
    log->clear();
    for (int save = 0; save < 2; ++save)
        EXPECT_EQ(dashboard_cache::save(dashboard, path), dashboard_cache::SaveResult::Saved);
    EXPECT_LE(QFileInfo(path).size(), dashboard_cache::kMaxBytes);
    const QStringList said = log->errors().filter(QStringLiteral("[DashboardCache]"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().startsWith(QStringLiteral("[DashboardCache] Error, Trimmed The Cache File To 1 MB."))) << said.front().toStdString();
    Dashboard after;
    EXPECT_TRUE(dashboard_cache::restore(after, path));
    EXPECT_EQ(after.model().label(QStringLiteral("weatherTemperatureLabel")).text, QStringLiteral("21.0 ℃"));
}

TEST(DashboardAges, PeopleReadThemAndAClockGoingBackIsJustNow)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(3, 0), Qt::UTC);
    const std::pair<qint64, const char *> cases[] = {
        {0, "방금"}, {59, "방금"}, {60, "1분 전"}, {3599, "59분 전"}, {3600, "1시간 전"},
        {86399, "23시간 전"}, {86400 * 3, "3일 전"}, {-600, "방금"},
    };
    for (const auto &[secondsAgo, text] : cases)
        EXPECT_EQ(sections::ageText(now.addSecs(-secondsAgo), now), QString::fromUtf8(text)) << secondsAgo;
}

// A cache written by a clock that ran ahead (or made up): its times are taken as now and age
// from there, instead of reading "방금" for ever.
TEST_F(DashboardTest, CacheFromTheFutureAgesFromNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dashboard.json"));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject sections = root.value(QStringLiteral("sections")).toObject();
    for (const QString &name : DashboardModel::sectionNames()) {
        QJsonObject section = sections.value(name).toObject();
        section.insert(QStringLiteral("updatedAt"), QStringLiteral("2999-01-01T00:00:00Z"));
        sections.insert(name, section);
    }
    root.insert(QStringLiteral("sections"), sections);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();

    Dashboard next;
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    for (const QString &name : DashboardModel::sectionNames())
        EXPECT_EQ(next.model().section(name).updatedAt, Clock::nowUtc()) << name.toStdString();
    Clock::setFixed(kFixturesNow.addSecs(2 * 3600));
    EXPECT_TRUE(sections::statusLine(next.model(), Clock::nowUtc()).contains(QStringLiteral("2시간 전")))
        << sections::statusLine(next.model(), Clock::nowUtc()).toStdString();
}

// The cache lives only in a regular file of ours: whatever else stands at its path (a FIFO, a
// directory, a link to a file elsewhere or to a device) is not waited on or read at start-up,
// is never written through, and is said once rather than at every refresh. A file it writes is
// owner-only in an owner-only folder.
TEST_F(DashboardTest, CacheOnlyInARegularFileOfOurs)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const QString path = folder + QStringLiteral("/dashboard.json");
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    const auto clear = [&] {
        QFile::remove(path);
        QDir(path).removeRecursively();
        QDir().mkpath(folder);
    };
    const std::pair<const char *, std::function<bool()>> cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"directory", [&] { return QDir().mkpath(path); }},
        {"link to a file elsewhere", [&] { return QFile::link(outside, path); }},
        {"link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const auto &[name, make] : cases) {
        clear();
        ASSERT_TRUE(make()) << name;
        log->clear();
        Dashboard probe;
        EXPECT_FALSE(dashboard_cache::restore(probe, path)) << name;
        ASSERT_EQ(log->errors().size(), 1) << name;
        EXPECT_TRUE(log->errors().front().startsWith(QStringLiteral("[DashboardCache] Error, Ignoring The Cache File."))) << name;

        Dashboard cached;
        new dashboard_cache::Keeper(cached, path);
        for (int refresh = 0; refresh < 2; ++refresh) {
            log->clear();
            cached.refresh(PositionService::resolve());
            ASSERT_TRUE(test::settle()) << name;
            Clock::setFixed(Clock::now().addSecs(3600));
            EXPECT_EQ(log->errors().filter(QStringLiteral("[DashboardCache] Error, Could't Save The Cache File.")).size(), refresh == 0 ? 1 : 0)
                << name << " refresh " << refresh;
        }
        QFile kept(outside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("mine")) << name;
    }
    clear();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
    Dashboard cached;
    new dashboard_cache::Keeper(cached, path);
    cached.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    struct stat file{}, parent{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &parent), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(parent.st_mode & 0777, 0700u);
}

// The notice names each provider whose key is missing once, and goes away with the next
// refresh after the keys are set.
TEST_F(DashboardTest, MissingKeysNoticeFollowsTheRefresh)
{
    const ServiceConfig withKeys = ServiceConfig::current();
    ServiceConfig without = withKeys;
    without.portalServiceKey.clear();
    without.kakaoRestKey.clear();
    ServiceConfig::setCurrent(without);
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
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0 ℃")); // the weather key is there

    ServiceConfig::setCurrent(withKeys);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(dashboard.model().notice(), QString());
    EXPECT_TRUE(dashboard.failures().isEmpty());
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
    EXPECT_TRUE(dashboard.isHealthIndexWithdrawn(HealthRowId::FoodPoisoning));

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
    EXPECT_FALSE(dashboard.isHealthIndexWithdrawn(HealthRowId::CommonCold));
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
    const auto row = model.row(QStringLiteral("uvIndex"));
    ASSERT_TRUE(row.failure);
    EXPECT_EQ(row.failure->service, QStringLiteral("UVIndex"));
    EXPECT_EQ(row.updatedAt, first);
    EXPECT_EQ(sections::sectionLine(row, Clock::nowUtc()), QStringLiteral("서비스가 오류로 응답했습니다 · 1시간 전 자료"));
    EXPECT_EQ(text("uvIndexTomorrowLabel"), uvTomorrow); // kept
    for (const char *other : {"foodPoisoning", "commonCold", "oakPollen"})
        EXPECT_FALSE(model.row(QString::fromLatin1(other)).failure) << other;
    EXPECT_EQ(text("commonColdTodayLabel"), QStringLiteral("[오늘] 제공 종료"));
    EXPECT_FALSE(model.section(QStringLiteral("health")).failure);
    EXPECT_EQ(model.section(QStringLiteral("health")).updatedAt, Clock::nowUtc());

    // The area lookup is what the whole section needs: its failure is the section's.
    server.setReply(QStringLiteral("/v2/local/geo/coord2regioncode.json"), Reply::text("<html>Bad Gateway</html>", "text/html", 502));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything); // the area too, in the same place
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(model.section(QStringLiteral("health")).failure);
    EXPECT_EQ(model.section(QStringLiteral("health")).failure->service, QStringLiteral("TransformAdministrative"));

    serveAll();
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(model.row(QStringLiteral("uvIndex")).failure);
    EXPECT_FALSE(model.section(QStringLiteral("health")).failure);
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
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("10.5 ℃"));
}

TEST_F(DashboardTest, NotifiedCoordinateIsWhatTheReloadUses)
{
    scheduler.start();
    ASSERT_TRUE(test::settle());
    server.clearRequests();
    PositionService::shared().receivePositions({{35.1796, 129.0756}});
    EXPECT_TRUE(server.requests().isEmpty()); // a location only updates the stored coordinate
    dashboard.reload();
    ASSERT_TRUE(test::settle());
    for (const QString &path : {kAddressPath, QStringLiteral("/v2/local/geo/transcoord.json"), QStringLiteral("/v2/local/geo/coord2regioncode.json")})
        EXPECT_TRUE(server.requestsTo(path).first().query.startsWith("x=129.0756&y=35.1796")) << path.toStdString();
    EXPECT_TRUE(server.requestsTo(kWeatherPath).first().query.startsWith("lat=35.1796&lon=129.0756&"));

    // An update without a coordinate changes nothing.
    log->clear();
    PositionService::shared().receivePositions({});
    EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[PopOverViewController] Error, Empty Notification UserInfo Dictionary.")});
    EXPECT_EQ(SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY), 35.1796);
}

// Closing the dashboard stops the observer and the location updates, not the refreshes;
// opening refreshes once when the data are older than ten minutes, never twice at a time.
TEST_F(DashboardTest, ClosingKeepsTheCycleAndOpeningRefreshesOldData)
{
    SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, 60.0);
    scheduler.start();
    ASSERT_TRUE(scheduler.refreshTimer());
    EXPECT_EQ(scheduler.refreshTimer()->interval(), 60 * 60 * 1000);
    EXPECT_TRUE(scheduler.isFollowingPosition());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1); // the first firing is at once

    scheduler.dashboardClosed();
    ASSERT_TRUE(scheduler.refreshTimer());
    EXPECT_TRUE(scheduler.refreshTimer()->isActive());
    EXPECT_FALSE(scheduler.isFollowingPosition());
    EXPECT_FALSE(PositionService::shared().isUpdating());

    // Reopened at once: the data are fresh, nothing is asked for.
    scheduler.dashboardOpened();
    EXPECT_TRUE(scheduler.isFollowingPosition());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1);

    // Reopened sixteen minutes later (the weather is due after a quarter of an hour), twice in
    // a row: one refresh.
    scheduler.dashboardClosed();
    Clock::setFixed(kFixturesNow.addSecs(16 * 60));
    scheduler.dashboardOpened();
    scheduler.dashboardClosed();
    scheduler.dashboardOpened();
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 2);
    const QStringList lines = log->messages();
    EXPECT_EQ(lines.count(QStringLiteral("[PopOverViewController] Success, Register NotificationCenter.")), 4);
    EXPECT_EQ(lines.count(QStringLiteral("[PopOverViewController] Success, UnRegister NotificationCenter.")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("[PopOverViewController] Action, Skip Refresh, The Last One Is Still Running.")), 1);
}

// Waking from sleep or the network coming back refreshes once, and only data older than the
// refresh period.
TEST_F(DashboardTest, WakeUpAndNetworkCatchUpWithOldDataOnly)
{
    SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, 60.0);
    scheduler.start();
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(server.requestsTo(kWeatherPath).size(), 1);
    Clock::setFixed(kFixturesNow.addSecs(30 * 60));
    scheduler.catchUp("test");
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1);
    Clock::setFixed(kFixturesNow.addSecs(61 * 60));
    scheduler.catchUp("prepareForSleep(_:)");
    scheduler.catchUp("reachabilityChanged()");
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 2);
}

// The timer never starts a refresh while the last one's replies are still to come.
TEST_F(DashboardTest, TimerSkipsWhileARefreshIsRunning)
{
    server.setReply(kWeatherPath, Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))).delayedBy(1500));
    scheduler.start();
    auto *timer = const_cast<QTimer *>(scheduler.refreshTimer());
    ASSERT_TRUE(timer);
    timer->setTimerType(Qt::PreciseTimer); // the real one is coarse: whole seconds
    timer->setInterval(50);
    ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kWeatherPath).size() == 1; }, 2000));
    EXPECT_TRUE(dashboard.isRefreshing());
    const QString skipped = QStringLiteral("[PopOverViewController] Action, Skip Refresh, The Last One Is Still Running.");
    EXPECT_TRUE(test::waitUntil([&] { return log->messages().count(skipped) >= 3; }, 1200));
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1);
    // Once that refresh is over (the next ones find nothing due), a quarter of an hour later: the
    // weather is due again, and the timer's next refresh asks for it.
    ASSERT_TRUE(test::waitUntil([&] { return !dashboard.isRefreshing(); }, 5000));
    Clock::setFixed(kFixturesNow.addSecs(16 * 60));
    ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kWeatherPath).size() >= 2; }, 15000));
    scheduler.dashboardClosed();
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(dashboard.isRefreshing());
}

TEST_F(DashboardTest, RefreshPeriodIsStoredMinutes)
{
    // Minutes, within 5 minutes and 24 hours; nothing stored (or nothing sensible) is an hour.
    const std::pair<double, int> cases[] = {{60, 3600000},     {360, 21600000},   {5, 300000},  {0.5, 300000},
                                            {0.002, 300000},   {1440, 86400000},  {1e9, 86400000}, {0, 3600000},
                                            {-5, 3600000},     {std::nan(""), 3600000}};
    for (const auto &[stored, ms] : cases) {
        SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, stored);
        EXPECT_EQ(RefreshScheduler::refreshPeriodMs(), ms) << stored;
        if (!std::isnan(stored)) {
            EXPECT_EQ(SettingsStore::shared().doubleValue(SV_REFRESH_TIME_KEY), stored) << "the stored value is left";
        }
    }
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
    const sections::AirSummary air = dashboard.airSummary();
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

// A second refresh within the same forecast issue asks for the advisories again, not for the
// forecasts; once the next issue is out, the daily forecast is asked again.
TEST_F(DashboardTest, ForecastsOncePerIssue)
{
    const QString daily = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth");
    const QString weekly = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth");
    const QString advisories = QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo");
    const QDateTime noon(QDate(2026, 12, 13), QTime(12, 0), QTimeZone("Asia/Seoul"));
    Clock::setFixed(noon);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(daily).size(), 2); // PM10 and PM2.5; no ozone in December
    EXPECT_EQ(server.requestsTo(weekly).size(), 1);
    Clock::setFixed(noon.addSecs(3600));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(daily).size(), 2);
    EXPECT_EQ(server.requestsTo(weekly).size(), 1);
    EXPECT_EQ(server.requestsTo(advisories).size(), 2);
    Clock::setFixed(noon.addSecs(5 * 3600 + 15 * 60)); // 17:15
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(daily).size(), 4);
    EXPECT_EQ(server.requestsTo(weekly).size(), 1);
}

// Why parts of the outlook are missing: the part that failed is named with its reason; when every
// part asked failed alike, one line for them all.
TEST_F(DashboardTest, OutlookReasonsNameTheirParts)
{
    const QString advisories = QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo");
    server.setReply(advisories, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(reads::outlookReasons(dashboard.model()), QStringList{QStringLiteral("경보: 오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다")});
    for (const char *path : {"/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth",
                             "/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth"})
        server.setReply(QString::fromLatin1(path), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    Dashboard fresh;
    fresh.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(reads::outlookReasons(fresh.model()), QStringList{QStringLiteral("예보·경보: 오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다")});
}

// Both forecasts as one hourly list: an hour the two share takes the ultra-short one's values and
// keeps what only the short-term one gives (the probability, snow); hours up to `from` are gone.
TEST(WeatherHours, TheUltraShortForecastWinsWhereBothHaveAnHour)
{
    const QTimeZone seoul("Asia/Seoul");
    const auto hour = [&seoul](int h, std::optional<double> temperature, int sky, int rainType, std::optional<int> probability, bool ultra) {
        sections::HourForecast out;
        out.at = QDateTime(QDate(2026, 12, 13), QTime(h, 0), seoul);
        out.temperature = temperature;
        out.sky = sky;
        out.rainType = rainType;
        out.probability = probability;
        out.ultraShort = ultra;
        return out;
    };
    const QList<sections::HourForecast> ultra{hour(8, -1.0, 3, 0, std::nullopt, true), hour(9, 0.0, 4, 1, std::nullopt, true),
                                              hour(10, std::nullopt, 4, 1, std::nullopt, true)};
    const QList<sections::HourForecast> shortTerm{hour(7, -3.0, 1, 0, 0, false), hour(8, -2.0, 1, 0, 10, false), hour(9, 1.0, 3, 0, 30, false),
                                                  hour(10, 2.0, 3, 0, 60, false), hour(11, 3.0, 4, 1, 80, false)};
    const struct {
        int hour;
        std::optional<double> temperature;
        int sky;
        int rainType;
        std::optional<int> probability;
        bool ultraShort;
    } expected[] = {
        {8, -1.0, 3, 0, 10, true},  // the ultra-short values, the short-term probability
        {9, 0.0, 4, 1, 30, true},
        {10, 2.0, 4, 1, 60, true},  // no ultra-short temperature: the short-term one
        {11, 3.0, 4, 1, 80, false}, // beyond the ultra-short hours
    };
    const auto merged = sections::mergeHours(ultra, shortTerm, QDateTime(QDate(2026, 12, 13), QTime(7, 0), seoul));
    ASSERT_EQ(merged.size(), std::size(expected));
    for (qsizetype i = 0; i < merged.size(); ++i) {
        const auto &e = expected[i];
        EXPECT_EQ(merged[i].at.time().hour(), e.hour);
        EXPECT_EQ(merged[i].temperature, e.temperature) << e.hour;
        EXPECT_EQ(merged[i].sky, e.sky) << e.hour;
        EXPECT_EQ(merged[i].rainType, e.rainType) << e.hour;
        EXPECT_EQ(merged[i].probability, e.probability) << e.hour;
        EXPECT_EQ(merged[i].ultraShort, e.ultraShort) << e.hour;
    }
    // The strip: every hour for the first six, then every third, to 24 hours ahead.
    QList<sections::HourForecast> day;
    for (int h = 1; h <= 30; ++h)
        day << hour(0, 1.0, 1, 0, 0, false);
    for (int h = 0; h < day.size(); ++h)
        day[h].at = QDateTime(QDate(2026, 12, 13), QTime(7, 0), seoul).addSecs(3600LL * (h + 1));
    QStringList hours;
    for (const auto &h : sections::stripHours(day, QDateTime(QDate(2026, 12, 13), QTime(7, 20), seoul)))
        hours << h.at.toString(QStringLiteral("HH"));
    EXPECT_EQ(hours.join(QLatin1Char(' ')), QStringLiteral("08 09 10 11 12 13 15 18 21 00 03 06"));
}

// Without an OpenWeatherMap key nothing is asked of it, no key is missing, and the weather
// service's observation is the current weather, saying so; the forecasts fill the hours and days.
// A refresh in the same hour asks for no forecast again; one after the next issues, for those.
TEST_F(DashboardTest, WeatherFromTheObservationAndForecastsOncePerIssue)
{
    const QString nowcast = kKmaPath + QStringLiteral("getUltraSrtNcst");
    const QString ultra = kKmaPath + QStringLiteral("getUltraSrtFcst");
    const QString shortTerm = kKmaPath + QStringLiteral("getVilageFcst");
    const QDateTime seven(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul"));
    Clock::setFixed(seven);
    ServiceConfig config = ServiceConfig::current();
    config.openWeatherAppId.clear();
    ServiceConfig::setCurrent(config);
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requestsTo(kWeatherPath).isEmpty());
    EXPECT_TRUE(dashboard.model().notice().isEmpty()) << dashboard.model().notice().toStdString();
    EXPECT_FALSE(dashboard.model().section(QStringLiteral("weather")).failure);
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("-3.4 ℃"));
    EXPECT_EQ(text("weatherHumidityLabel"), QStringLiteral("81.0%"));
    EXPECT_EQ(text("weatherWindLabel"), QStringLiteral("1.8 m/s [WNW]"));
    EXPECT_EQ(text("weatherStateLabel"), QStringLiteral("구름많음")); // the sky of the ultra-short forecast's first hour
    EXPECT_EQ(text("weatherMinTemperatureLabel"), QStringLiteral("-6.0˚"));
    EXPECT_EQ(text("weatherSourceLabel"), QStringLiteral("기상청 관측 · 06시"));
    EXPECT_EQ(dashboard.model().weatherIcon(), QStringLiteral(":/weather/partly-cloudy-night.svg")); // 06:00 in December is before sunrise
    EXPECT_EQ(server.requestsTo(nowcast).first().query.mid(server.requestsTo(nowcast).first().query.indexOf('&')),
              "&pageNo=1&numOfRows=20&dataType=JSON&base_date=20261213&base_time=0600&nx=60&ny=127");

    const QJsonObject json = snapshot::toJson(dashboard, Coordinate{37.5665, 126.978}, {});
    const QJsonObject forecast = json.value(QStringLiteral("weatherForecast")).toObject();
    EXPECT_EQ(forecast.value(QStringLiteral("currentSource")).toString(), QStringLiteral("기상청 관측 · 06시"));
    const QJsonArray hourly = forecast.value(QStringLiteral("hourly")).toArray();
    ASSERT_FALSE(hourly.isEmpty());
    const QJsonObject first = hourly.first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("time")).toString(), QStringLiteral("2026-12-13T08:00:00+09:00"));
    EXPECT_EQ(first.value(QStringLiteral("source")).toString(), QStringLiteral("ultraShort"));
    for (const char *key : {"temperature", "sky", "rainType", "probability", "amount"})
        EXPECT_TRUE(first.contains(QLatin1String(key))) << key;
    const QJsonArray daily = forecast.value(QStringLiteral("daily")).toArray();
    ASSERT_EQ(daily.size(), 3);
    EXPECT_EQ(daily.at(1).toObject().value(QStringLiteral("minimum")).toDouble(), -7.0);
    EXPECT_EQ(daily.at(1).toObject().value(QStringLiteral("probability")).toInt(), 80);
    const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
    EXPECT_TRUE(panel.contains(QStringLiteral("  출처  기상청 관측 · 06시"))) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("  예보  08시 구름많음 -1° 20% · 09시 비 0° 0% ~1mm"))) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("  사흘  오늘 "))) << panel.toStdString();

    // 07:09: no issue is newer than the ones received.
    Clock::setFixed(seven.addSecs(9 * 60));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(nowcast).size(), 1);
    EXPECT_EQ(server.requestsTo(ultra).size(), 1);
    EXPECT_EQ(server.requestsTo(shortTerm).size(), 1);
    // 08:15: the observation of 08 and the short-term issue of 08 are out; the ultra-short 0730 too.
    Clock::setFixed(seven.addSecs(75 * 60));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(nowcast).size(), 2);
    EXPECT_EQ(server.requestsTo(ultra).size(), 2);
    EXPECT_EQ(server.requestsTo(shortTerm).size(), 2);

    // OpenWeatherMap failing, with its key: the observation still stands in; both failing, the
    // section says OpenWeatherMap's reason.
    config.openWeatherAppId = QStringLiteral("made-up-appid");
    ServiceConfig::setCurrent(config);
    server.setReply(kWeatherPath, Reply::text("<html>down</html>", "text/html", 500));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(dashboard.model().section(QStringLiteral("weather")).failure);
    EXPECT_EQ(text("weatherSourceLabel"), QStringLiteral("기상청 관측 · 06시"));
    Clock::setFixed(seven.addSecs(5 * 3600));
    server.setReply(nowcast, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    const auto weather = dashboard.model().section(QStringLiteral("weather"));
    ASSERT_TRUE(weather.failure);
    EXPECT_EQ(weather.failure->service, QStringLiteral("OpenWeather"));
}

// The next hours and days come back from the cache, with the issues they are of: a start in the
// same hour asks for none of them again.
TEST_F(DashboardTest, TheWeatherForecastComesBackFromTheCache)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dashboard.json"));
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul")));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(QFile::exists(path));
    Dashboard next;
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    const QDate today(2026, 12, 13);
    EXPECT_EQ(sections::hoursLine(reads::weatherStrip(next.place()), 12, today), sections::hoursLine(reads::weatherStrip(dashboard.place()), 12, today));
    EXPECT_EQ(sections::dailyJson(reads::weatherDays(next.place())), sections::dailyJson(reads::weatherDays(dashboard.place())));
    server.clearRequests();
    next.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    for (const char *operation : {"getUltraSrtNcst", "getUltraSrtFcst", "getVilageFcst"})
        EXPECT_TRUE(server.requestsTo(kKmaPath + QLatin1String(operation)).isEmpty()) << operation;
}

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
    // One row per data set, in the enumeration's order.
    for (int i = 0; i < rhythm::table().size(); ++i)
        EXPECT_EQ(int(rhythm::table().at(i).set), i);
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

    // Sixteen minutes later: only the weather.
    EXPECT_EQ(refreshAt(start.addSecs(16 * 60)), QStringList{kWeatherPath});
    const DashboardModel &model = dashboard.model();
    EXPECT_EQ(model.section(QStringLiteral("address")).updatedAt, start.toUTC());
    EXPECT_FALSE(model.section(QStringLiteral("address")).stale());
    EXPECT_EQ(model.section(QStringLiteral("weather")).updatedAt, start.addSecs(16 * 60).toUTC());
    EXPECT_EQ(sections::statusLine(model, Clock::nowUtc()), QStringLiteral("15:32 갱신 · 방금"));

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
    Dashboard restarted;
    ASSERT_TRUE(dashboard_cache::restore(restarted, file));
    EXPECT_TRUE(restarted.model().section(QStringLiteral("air")).stale()); // from the cache, until confirmed
    Clock::setFixed(QDateTime(QDate(2021, 3, 6), QTime(0, 51), Clock::seoulZone()));
    server.clearRequests();
    restarted.refresh(there);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().first().path.toStdString();
    for (const QString &name : DashboardModel::sectionNames()) {
        EXPECT_FALSE(restarted.model().section(name).stale()) << name.toStdString();
        EXPECT_EQ(restarted.model().section(name).updatedAt, dashboard.model().section(name).updatedAt) << name.toStdString();
    }
    // The same dashboard: tables, charts, the glance, from the records kept.
    const QJsonObject after = snapshot::toJson(restarted, there, {});
    for (const char *key : {"labels", "images", "tables", "charts", "series", "airStation", "airForecast", "weatherForecast", "sections"})
        EXPECT_EQ(after.value(QLatin1String(key)), before.value(QLatin1String(key)))
            << key << "\n" << QJsonDocument(after.value(QLatin1String(key)).toObject()).toJson().toStdString() << "\n"
            << QJsonDocument(before.value(QLatin1String(key)).toObject()).toJson().toStdString();
}

// The daily limit pauses the service until midnight in Seoul, and the section says so.
TEST_F(DashboardTest, ADailyLimitPausesTheServiceUntilMidnight)
{
    const QString water = QStringLiteral("/B500001/rwis/waterQuality/list");
    server.setReply(water, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const QString line = QStringLiteral("오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다");
    EXPECT_EQ(sections::sectionLine(dashboard.model().section(QStringLiteral("water")), Clock::nowUtc()), line);
    serveAll();
    for (const QTime time : {QTime(16, 20), QTime(23, 59)}) {
        Clock::setFixed(QDateTime(QDate(2021, 3, 5), time));
        server.clearRequests();
        dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything);
        ASSERT_TRUE(test::settle());
        EXPECT_TRUE(server.requestsTo(water).isEmpty()) << time.toString().toStdString();
        EXPECT_FALSE(server.requestsTo(kMetalPath).isEmpty()); // the other services as usual
        EXPECT_EQ(sections::sectionLine(dashboard.model().section(QStringLiteral("water")), Clock::nowUtc()), line);
    }
    Clock::setFixed(QDateTime(QDate(2021, 3, 6), QTime(0, 1)));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(water).size(), 1);
    EXPECT_FALSE(dashboard.model().section(QStringLiteral("water")).failure);
}
