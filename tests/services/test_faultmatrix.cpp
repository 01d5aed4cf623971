// SPDX-License-Identifier: GPL-3.0-or-later
// Every client against every way a provider can misbehave, and against the requests ended at
// quit: the handler is called exactly once, with a failure (never a record, so the section keeps
// what it showed), after one of the client's own error lines and with the failure record of its
// service, and no key appears in any line or record.
#include "services/GeographicTransform.h"
#include "services/HealthWeatherIndex.h"
#include "services/HttpClient.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/OpenWeather.h"
#include "services/TransformAdministrative.h"
#include "services/TransformRoadAddress.h"
#include "services/WaterFcltyList.h"
#include "services/WaterQualityList.h"

#include "support/TestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Misbehaviour = fake::FakeProviderServer::Misbehaviour;

namespace {

// Records handed to a handler in a fault case: there must be none.
int g_records = 0;

void countOutcome(bool record, const std::function<void()> &handled)
{
    if (record)
        ++g_records;
    handled();
}

struct Client {
    const char *service;
    QString path;
    QString receiveLine;
    QString decodingLine;
    std::function<void(std::function<void()> handled)> call;
};

const QDateTime kDay(QDate(2026, 6, 15), QTime(14, 7));

std::vector<Client> clients()
{
    const Coordinate seoul{37.5665, 126.978};
    const QString airKorea = QStringLiteral("/openapi/services/rest");
    return {
        {"GeographicTransform", QStringLiteral("/v2/local/geo/transcoord.json"),
         QStringLiteral("[GeographicTransform] Error, Colud't Convert Transform Geographic."),
         QStringLiteral("[GeographicTransform] Error, Could't JSONSerialize."),
         [seoul](auto handled) { GeographicTransform::transformGeoGraphic(ServiceConfig::current(), CoordinateSystem::WGS84, CoordinateSystem::TM, seoul, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"TransformAdministrative", QStringLiteral("/v2/local/geo/coord2regioncode.json"),
         QStringLiteral("[TransformAdministrative] Error, Colud't Transform Administrative Area Code."),
         QStringLiteral("[TransformAdministrative] Error, Could't Serialization JSON."),
         [seoul](auto handled) { TransformAdministrative::getTransformAdministrativeAreaCode(ServiceConfig::current(), seoul.latitude, seoul.longitude, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"TransformRoadAddress", QStringLiteral("/v2/local/geo/coord2address.json"),
         QStringLiteral("[TrasnformRoadAddress] Error, Colud't Convert Transform RoadAddress."),
         QStringLiteral("[TrasnformRoadAddress] Error, Could't Serialization JSON."),
         [seoul](auto handled) { TransformRoadAddress::transformCoordinateToRoadAddress(ServiceConfig::current(), CoordinateSystem::WGS84, seoul, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"OpenWeather", QStringLiteral("/data/2.5/weather"), QStringLiteral("[OpenWeather] Error, Colud't Receive Open Weather API."),
         QStringLiteral("[OpenWeather] Error, Could't Serialization JSON."),
         [seoul](auto handled) { OpenWeather::getOpenWeather(ServiceConfig::current(), seoul.latitude, seoul.longitude, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"MsrstnInfoInqireSvc", airKorea + QStringLiteral("/MsrstnInfoInqireSvc/getNearbyMsrstnList"),
         QStringLiteral("[MsrstnInfoInqireSvc] Error, Colud't Receive MsrstnInfoInqireSvc API."),
         QStringLiteral("[MsrstnInfoInqireSvc] Error, Could't XML Decode."),
         [](auto handled) { MsrstnInfoInqireSvc::getNearbyMsrstnList(ServiceConfig::current(), 198056.3, 451430.1, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"MsrstnAcctoRltmMesureDnsty", airKorea + QStringLiteral("/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty"),
         QStringLiteral("[MsrstnAcctoRltmMesureDnsty] Error, Colud't Receive MsrstnAcctoRltmMesureDnsty API."),
         QStringLiteral("[MsrstnAcctoRltmMesureDnsty] Error, Could't XML Decode."),
         [](auto handled) { MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(ServiceConfig::current(), QStringLiteral("중구"), [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"MetalMeasuring", QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"),
         QStringLiteral("[MetalMeasuring] Error, Colud't Receive Metal Measuring Air API."),
         QStringLiteral("[MetalMeasuring] Error, Could't Serialization JSON."),
         [](auto handled) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kDay, MetalMeasuring::Metal::Lead, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"FoodPoisoning", QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"),
         QStringLiteral("[FoodPoisoning] Error, Colud't Receive Food Poisoning API."),
         QStringLiteral("[FoodPoisoning] Error, Could't Serialization JSON."),
         [](auto handled) { FoodPoisoning::getFoodPoisoningIdx(ServiceConfig::current(), QStringLiteral("1168000000"), kDay, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"CommonCold", QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx"),
         QStringLiteral("[CommonCold] Error, Colud't Receive Common Cold API."), QStringLiteral("[CommonCold] Error, Could't Serialization JSON."),
         [](auto handled) { CommonCold::getFoodPoisoningIdx(ServiceConfig::current(), QStringLiteral("1168000000"), kDay, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"WaterFcltyList", QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist"),
         QStringLiteral("[WaterFcltyList] Error, Colud't Receive WaterFcltyList API."),
         QStringLiteral("[WaterFcltyList] Error, Could't Serialization JSON."),
         [](auto handled) { WaterFcltyList::getWaterFcltyList(ServiceConfig::current(), [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
        {"WaterQualityList", QStringLiteral("/B500001/rwis/waterQuality/list"),
         QStringLiteral("[WaterQualityList] Error, Colud't Receive WaterQualityList API."),
         QStringLiteral("[WaterQualityList] Error, Could't Serialization JSON."),
         [](auto handled) { WaterQualityList::getWaterQualityList(ServiceConfig::current(), kDay, kDay, 333, [handled](auto outcome) { countOutcome(outcome.ok(), handled); }); }},
    };
}

struct Fault {
    const char *name;
    Reply reply;
};

std::vector<Fault> faults(const QString &elsewhere)
{
    const QByteArray deepJson = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray deepXml = "<response>" + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</response>";
    return {
        {"hang", Reply::misbehave(Misbehaviour::Hang)},
        {"500", Reply::text("<html><body>Internal Server Error</body></html>", "text/html", 500)},
        {"401", Reply::json(R"({"errorType":"AccessDeniedError","message":"cannot find appKey"})", 401)},
        {"truncated", Reply::misbehave(Misbehaviour::TruncateBody, QByteArray(2000, ' ') + "{}")},
        {"empty", Reply::empty(200)},
        {"204", Reply::empty(204)},
        {"garbage", Reply::text("\x01\x02garbage\xff\xfe", "application/octet-stream")},
        {"wrong types", Reply::json(R"({"documents":"x","meta":1,"response":[],"MetalService":7,"coord":"y"})")},
        {"slow drip", Reply::misbehave(Misbehaviour::SlowDrip, QByteArray(200, ' '))},
        {"reset", Reply::misbehave(Misbehaviour::CloseConnection)},
        {"oversized", Reply::misbehave(Misbehaviour::Chunked, QByteArray(int(net::kDataLimit) + 1, ' '))},
        {"deep JSON", Reply::json(deepJson)},
        {"deep XML", Reply::xml(deepXml)},
        {"bad UTF-8", Reply::json("{\"documents\":[{\"x\":\"\xc3\x28\xa0\xa1\"}]}")},
        {"bad UTF-8 XML", Reply::xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><response>\xc3\x28</response>")},
        {"redirect off-host", Reply::redirect(elsewhere.toUtf8() + "/stolen")},
    };
}

class FaultMatrix : public test::ProviderTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(FaultMatrix, EveryFaultEndsTheCallOnceWithItsLine)
{
    fake::FakeProviderServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    net::setTransferTimeout(400);
    const Client client = clients().at(std::size_t(GetParam()));
    for (const Fault &fault : faults(elsewhere.baseUrl())) {
        g_records = 0;
        const Outcome outcome = exchange(client.path, fault.reply, client.call);
        const std::string where = std::string(client.service) + " / " + fault.name;
        EXPECT_EQ(outcome.calls, 1) << where;
        EXPECT_EQ(g_records, 0) << where;
        ASSERT_EQ(outcome.failures.size(), 1) << where;
        EXPECT_EQ(outcome.failures.front().service, QString::fromLatin1(client.service)) << where;
        // One of the client's two error lines (the real-time client may add one line for a
        // row it cannot read before that).
        ASSERT_FALSE(outcome.errors.isEmpty()) << where;
        EXPECT_TRUE(outcome.errors.last() == client.receiveLine || outcome.errors.last() == client.decodingLine)
            << where << ": " << outcome.errors.last().toStdString();
        EXPECT_EQ(outcome.errors.count(client.receiveLine) + outcome.errors.count(client.decodingLine), 1) << where;
        EXPECT_EQ(outcome.failures.front().message, outcome.errors.last()) << where;
        const QString everything = outcome.lines.join(QLatin1Char('\n')) + QString::fromUtf8(QJsonDocument(outcome.failures.front().toJson()).toJson());
        for (const char *key : {test::kKakaoKey, test::kOpenWeatherAppId, test::kPortalKey})
            EXPECT_FALSE(everything.contains(QLatin1String(key))) << where;
        EXPECT_TRUE(elsewhere.requests().isEmpty()) << where;
    }
}

// Quitting ends every request in flight: each handler still gets its one outcome, a failure.
TEST_P(FaultMatrix, AbortAtQuitEndsTheCallOnce)
{
    const Client client = clients().at(std::size_t(GetParam()));
    server.setReply(client.path, Reply::misbehave(Misbehaviour::Hang));
    log->clear();
    failures.clear();
    g_records = 0;
    int calls = 0;
    client.call([&calls] { ++calls; });
    ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo(client.path).isEmpty(); }, 3000)) << client.service;
    net::shutdown();
    ASSERT_TRUE(test::settle()) << client.service;
    EXPECT_EQ(calls, 1) << client.service;
    EXPECT_EQ(g_records, 0) << client.service;
    ASSERT_EQ(failures.size(), 1) << client.service;
    EXPECT_EQ(failures.front().kind, services::Failure::Kind::Transport) << client.service;
    EXPECT_EQ(log->errors().count(client.receiveLine), 1) << client.service;
}

INSTANTIATE_TEST_SUITE_P(Clients, FaultMatrix, ::testing::Range(0, 11), [](const ::testing::TestParamInfo<int> &param) {
    return std::string(clients().at(std::size_t(param.param)).service);
});
