// SPDX-License-Identifier: GPL-3.0-or-later
// The key check over real HTTP: each service's reason, a hang, an unreachable provider, missing
// keys, and no key in what it hands on.
#include "services/KeyCheck.h"
#include "services/HttpClient.h"

#include "support/TestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Misbehaviour = fake::FakeProviderServer::Misbehaviour;
namespace key_check = services::key_check;

namespace {

const QString kTranscoord = QStringLiteral("/v2/local/geo/transcoord.json");
const QString kWeather = QStringLiteral("/data/2.5/weather");
const QString kNearby = QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList");
const QString kMetal = QStringLiteral("/1480523/MetalMeasuringResultService/MetalService");
const QString kFacilities = QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist");
const QString kUv = QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5");
const QString kRealtime = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty");
const QString kPollen = QStringLiteral("/1360000/HealthWthrIdxServiceV3/getOakPollenRiskIdxV3");
const QString kHealth = QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx");
const QString kForecast = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth");
const QString kAdvisory = QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo");
const QString kNowcast = QStringLiteral("/1360000/VilageFcstInfoService_2.0/getUltraSrtNcst");
const QString kWarnings = QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd");
const QString kMidTerm = QStringLiteral("/1360000/MidFcstInfoService/getMidTa");
const QString kQuakes = QStringLiteral("/1360000/EqkInfoService/getEqkMsg");
const QString kTyphoons = QStringLiteral("/1360000/TyphoonInfoService/getTyphoonInfo");

QByteArray portalError(int code, const char *message)
{
    return QStringLiteral("<OpenAPI_ServiceResponse><cmmMsgHeader><errMsg>SERVICE ERROR</errMsg><returnAuthMsg>%1</returnAuthMsg>"
                          "<returnReasonCode>%2</returnReasonCode></cmmMsgHeader></OpenAPI_ServiceResponse>")
        .arg(QLatin1String(message)).arg(code, 2, 10, QLatin1Char('0')).toUtf8();
}

class KeyCheckTest : public test::ProviderTest
{
protected:
    void serveAllGood()
    {
        server.setReply(kTranscoord, Reply::json(test::fixture(QStringLiteral("kakao/transcoord.json"))));
        server.setReply(kWeather, Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))));
        server.setReply(kNearby, Reply::xml(test::fixture(QStringLiteral("airkorea/nearby.xml"))));
        server.setReply(kMetal, Reply::json(test::fixture(QStringLiteral("portal/metal.json"))));
        server.setReply(kFacilities, Reply::json(test::fixture(QStringLiteral("portal/fcltylist.json"))));
        server.setReply(kUv, Reply::json(test::fixture(QStringLiteral("portal/uv.json"))));
        server.setReply(kRealtime, Reply::xml(test::fixture(QStringLiteral("airkorea/realtime.xml"))));
        server.setReply(kPollen, Reply::json(test::fixture(QStringLiteral("portal/pollen-oak.json"))));
        server.setReply(kHealth, Reply::json(test::fixture(QStringLiteral("portal/foodpoisoning.json"))));
        server.setReply(kForecast, Reply::json(test::fixture(QStringLiteral("airkorea/forecast-daily.json"))));
        server.setReply(kAdvisory, Reply::json(test::fixture(QStringLiteral("airkorea/advisories.json"))));
        server.setReply(kNowcast, Reply::json(test::fixture(QStringLiteral("kma/ultra-srt-ncst.json"))));
        // No warning announced (03): the key works.
        server.setReply(kWarnings, Reply::json(test::fixture(QStringLiteral("kma/no-data.json"))));
        server.setReply(kMidTerm, Reply::json(test::fixture(QStringLiteral("kma/mid-ta-0600.json"))));
        // No quake or typhoon in the days asked (03): the key works.
        server.setReply(kQuakes, Reply::json(test::fixture(QStringLiteral("kma/no-data.json"))));
        server.setReply(kTyphoons, Reply::json(test::fixture(QStringLiteral("kma/typhoon-info.json"))));
    }

    QList<key_check::Outcome> check()
    {
        std::optional<QList<key_check::Outcome>> outcomes;
        key_check::run(ServiceConfig::current(), [&](QList<key_check::Outcome> done) { outcomes = std::move(done); });
        EXPECT_TRUE(test::waitUntil([&] { return outcomes.has_value(); }, 10000));
        return outcomes.value_or(QList<key_check::Outcome>{});
    }

    static const key_check::Outcome *find(const QList<key_check::Outcome> &outcomes, const char *id)
    {
        for (const auto &o : outcomes) {
            if (o.id == QLatin1String(id))
                return &o;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(KeyCheckTest, EveryServiceWorksWithOneRequestEach)
{
    serveAllGood();
    const auto outcomes = check();
    ASSERT_EQ(outcomes.size(), 16);
    EXPECT_TRUE(key_check::allWork(outcomes));
    for (const QString &path : {kTranscoord, kWeather, kNearby, kRealtime, kMetal, kFacilities, kUv, kPollen, kHealth, kForecast, kAdvisory, kNowcast, kWarnings, kMidTerm, kQuakes, kTyphoons})
        EXPECT_EQ(server.requestsTo(path).size(), 1) << path.toStdString();
    EXPECT_EQ(server.requestsTo(kTranscoord).front().header("Authorization"), QByteArray("KakaoAK ") + test::kKakaoKey);
    // One page of one row is enough to know the key works.
    EXPECT_TRUE(server.requestsTo(kMetal).front().query.contains("&pageNo=1&"));
    // The portal's "no data" means the key and the application are fine.
    server.setReply(kUv, Reply::xml(portalError(3, "NODATA_ERROR")));
    EXPECT_TRUE(find(check(), "uv")->works);
}

// Each reason as the user reads it, with the provider's code; the others keep working.
TEST_F(KeyCheckTest, EachFailureSaysWhy)
{
    const struct {
        const char *id;
        QString path;
        Reply reply;
        const char *reason;
        const char *code;
    } cases[] = {
        {"airkorea", kNearby, Reply::xml(test::fixture(QStringLiteral("airkorea/service-error.xml"))), "활용 신청이 필요합니다", "30"},
        {"metal", kMetal, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), "오늘 호출 한도를 넘었습니다", "22"},
        {"water", kFacilities, Reply::xml(portalError(20, "SERVICE_ACCESS_DENIED_ERROR")), "활용 신청이 필요합니다", "20"},
        {"uv", kUv, Reply::xml(test::fixture(QStringLiteral("portal/error-12.xml"))), "제공이 끝난 서비스입니다", "12"},
        {"uv", kUv, Reply::text("<html>Forbidden</html>", "text/html", 403), "서비스 키가 거부되었습니다 (키 형식을 확인하세요)", "403"},
        {"kakao", kTranscoord, Reply::json(test::fixture(QStringLiteral("kakao/error-403-disabled.json")), 403), "카카오 앱에서 지도/로컬 서비스를 켜세요", "NotAuthorizedError"},
        {"openweather", kWeather, Reply::json(test::fixture(QStringLiteral("openweather/error-401.json")), 401), "서비스 키가 올바르지 않습니다", "401"},
        {"metal", kMetal, Reply::misbehave(Misbehaviour::Hang), "서비스가 응답하지 않습니다", ""},
    };
    for (const auto &c : cases) {
        serveAllGood();
        server.setReply(c.path, c.reply);
        const auto outcomes = check();
        const auto *outcome = find(outcomes, c.id);
        ASSERT_TRUE(outcome) << c.id;
        EXPECT_FALSE(outcome->works) << c.id;
        EXPECT_EQ(outcome->reason, QString::fromUtf8(c.reason)) << c.id;
        ASSERT_TRUE(outcome->failure) << c.id;
        EXPECT_EQ(outcome->failure->code, QString::fromUtf8(c.code)) << c.id;
        int working = 0;
        for (const auto &o : outcomes)
            working += o.works ? 1 : 0;
        EXPECT_EQ(working, int(outcomes.size()) - 1) << c.id;
        // Nothing handed on carries a key.
        const QByteArray json = QJsonDocument(key_check::toJson(outcomes)).toJson();
        for (const char *key : {test::kKakaoKey, test::kOpenWeatherAppId, test::kPortalKey, "TEST+KEY"})
            EXPECT_FALSE(json.contains(key)) << c.id << " " << key;
    }
}

// Every operation family the dashboard asks, answering 22, 30 and 12 in turn: the check is not
// "all work", and it names that one service with the reason.
TEST_F(KeyCheckTest, EveryOperationIsChecked)
{
    const std::pair<const char *, QString> operations[] = {{"airkorea", kNearby}, {"airkorea-realtime", kRealtime}, {"metal", kMetal},
                                                           {"water", kFacilities}, {"uv", kUv}, {"pollen", kPollen}, {"health", kHealth},
                                                           {"airkorea-forecast", kForecast}, {"airkorea-advisory", kAdvisory},
                                                           {"kma-warning", kWarnings}, {"kma-midterm", kMidTerm},
                                                           {"kma-earthquake", kQuakes}, {"kma-typhoon", kTyphoons}};
    const std::pair<int, const char *> codes[] = {{22, "오늘 호출 한도를 넘었습니다"}, {30, "활용 신청이 필요합니다"}, {12, "제공이 끝난 서비스입니다"}};
    for (const auto &[id, path] : operations) {
        for (const auto &[code, reason] : codes) {
            serveAllGood();
            server.setReply(path, Reply::xml(portalError(code, "SERVICE ERROR")));
            const auto outcomes = check();
            EXPECT_FALSE(key_check::allWork(outcomes)) << id << " " << code;
            QStringList failing;
            for (const auto &o : outcomes) {
                if (!o.works)
                    failing << o.id;
            }
            EXPECT_EQ(failing, QStringList{QString::fromLatin1(id)}) << id << " " << code;
            const auto *outcome = find(outcomes, id);
            ASSERT_TRUE(outcome) << id;
            EXPECT_FALSE(outcome->title.isEmpty());
            EXPECT_EQ(outcome->reason, QString::fromUtf8(reason)) << id << " " << code;
        }
    }
}

// Keys typed in the settings and not saved yet are the ones checked.
TEST_F(KeyCheckTest, TheGivenKeysAreChecked)
{
    serveAllGood();
    ServiceConfig typed = ServiceConfig::current();
    typed.portalServiceKey = QStringLiteral("TYPED-BUT-NOT-SAVED-KEY");
    std::optional<QList<key_check::Outcome>> outcomes;
    key_check::run(typed, [&](QList<key_check::Outcome> done) { outcomes = std::move(done); });
    ASSERT_TRUE(test::waitUntil([&] { return outcomes.has_value(); }, 10000));
    EXPECT_TRUE(server.requestsTo(kMetal).front().query.contains("serviceKey=TYPED-BUT-NOT-SAVED-KEY"));
    EXPECT_EQ(ServiceConfig::current().portalServiceKey, QString::fromLatin1(test::kPortalKey)); // nothing saved
}

TEST_F(KeyCheckTest, UnreachableAndMissingKeysAreSaidAtOnce)
{
    ServiceConfig config = ServiceConfig::current();
    for (QString *base : {&config.kakaoBaseUrl, &config.airKoreaBaseUrl, &config.portalBaseUrl, &config.openWeatherBaseUrl})
        *base = QStringLiteral("http://127.0.0.1:1");
    ServiceConfig::setCurrent(config);
    for (const auto &o : check()) {
        EXPECT_FALSE(o.works) << o.id.toStdString();
        EXPECT_EQ(o.reason, QStringLiteral("서비스에 연결할 수 없습니다")) << o.id.toStdString();
    }

    serveAllGood();
    config = {};
    config.kakaoBaseUrl = config.portalBaseUrl = config.openWeatherBaseUrl = server.baseUrl();
    config.airKoreaBaseUrl = server.baseUrl() + QStringLiteral("/openapi/services/rest");
    config.kakaoRestKey = QString::fromLatin1(test::kKakaoKey);
    ServiceConfig::setCurrent(config);
    server.clearRequests();
    const auto outcomes = check();
    EXPECT_TRUE(find(outcomes, "kakao")->works);
    for (const char *id : {"openweather", "airkorea", "metal", "water", "uv"}) {
        EXPECT_EQ(find(outcomes, id)->reason, QStringLiteral("서비스 키가 설정되지 않았습니다")) << id;
        EXPECT_EQ(find(outcomes, id)->failure->kind, services::Failure::Kind::MissingKey) << id;
    }
    EXPECT_EQ(find(outcomes, "metal")->keyName, QStringLiteral("portal_service_key"));
    EXPECT_EQ(server.requests().size(), 1); // only Kakao was asked

    // A key pasted with a blank around it is trimmed once and said so; one with a line break
    // inside is said to have one.
    config.openWeatherAppId = QStringLiteral(" ") + QString::fromLatin1(test::kOpenWeatherAppId) + QStringLiteral("\n");
    config.portalServiceKey = QStringLiteral("abc\ndef");
    ServiceConfig::setCurrent(config);
    const auto pasted = check();
    EXPECT_TRUE(find(pasted, "openweather")->works);
    EXPECT_EQ(find(pasted, "openweather")->note, QStringLiteral("앞뒤 공백을 지우고 확인했습니다"));
    EXPECT_TRUE(find(pasted, "water")->note.startsWith(QStringLiteral("키 안에 공백이나 줄바꿈이 있습니다")));
}
