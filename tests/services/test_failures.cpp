// SPDX-License-Identifier: GPL-3.0-or-later
// The failure record of each way a call can fail, over real HTTP: its kind, service, detail
// and time, and that no key ever reaches it.
#include "core/Clock.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/OpenWeather.h"
#include "services/TransformAdministrative.h"

#include "support/ClientCalls.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Misbehaviour = fake::FakeProviderServer::Misbehaviour;
using Kind = services::Failure::Kind;

namespace {

// Holds the clock at one moment so the tests can compare a record's time for equality instead of a
// range. The base class sets up first and tears down last, so the clock is fixed only while the
// client-call support is in place.
class Failures : public test::ClientCallTest
{
protected:
    void SetUp() override
    {
        ClientCallTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(14, 7)));
    }
    void TearDown() override
    {
        // The clock is released even when a test stops at a failed ASSERT, because gtest still
        // runs TearDown, so the fixed time does not carry over into the next test.
        Clock::release();
        ClientCallTest::TearDown();
    }
};

// Loaded during static initialization, before any SetUp runs, so loading it must not depend on
// state that the fixture class prepares. It sits at file scope because cases in both table tests
// send it.
const QByteArray kServiceError = test::fixture(QStringLiteral("airkorea/service-error.xml"));

} // namespace

TEST_F(Failures, EachKindCarriesItsServiceAndDetail)
{
    const QByteArray weatherBody = test::fixture(QStringLiteral("openweather/seoul.json"));
    // Each row pairs a prepared reply with the record it must produce. The lambdas capture by
    // reference, so weatherBody has to outlive the loop that calls them.
    const struct {
        const char *name;
        // Deferred on purpose: building the table sends nothing, and each request goes out when
        // the loop reaches its row. Only one exchange is then under way at a time, and its outcome
        // belongs to one row.
        std::function<Outcome()> call;
        Kind kind;
        const char *service;
        const char *detail; // the whole detail, or its start when it ends in "*"
    } cases[] = {
        {"refused connection", [&] { return weather(Reply::misbehave(Misbehaviour::CloseConnection)); },
         Kind::Transport, "OpenWeather", "connection closed by the server"},
        {"4xx without a body", [&] { return weather(Reply::empty(401)); }, Kind::HttpStatus, "OpenWeather", "HTTP 401"},
        {"4xx with a body that does not decode",
         [&] { return weather(Reply::json(test::fixture(QStringLiteral("openweather/error-401.json")), 401)); },
         Kind::HttpStatus, "OpenWeather", "HTTP 401: {*"},
        {"5xx page", [&] { return region(Reply::text("<html>Bad gateway</html>", "text/html", 502)); },
         Kind::HttpStatus, "TransformAdministrative", "HTTP 502: <html>Bad gateway</html>"},
        {"reader path", [&] { return weather(Reply::json(test::mutateJson(weatherBody, QStringLiteral("main.temp")))); },
         Kind::Decoding, "OpenWeather", "main.temp: missing"},
        {"reader path in a list", [&] { return weather(Reply::json(test::mutateJson(weatherBody, QStringLiteral("weather[0].icon"), QJsonValue(3)))); },
         Kind::Decoding, "OpenWeather", "weather[0].icon: not a string"},
        {"XML reader path", [&] { return nearby(Reply::xml("<response><header/></response>")); },
         Kind::Decoding, "MsrstnInfoInqireSvc", "response/body: missing"},
        {"portal error document (XML client)", [&] { return nearby(Reply::xml(kServiceError)); },
         Kind::Provider, "MsrstnInfoInqireSvc", "30 SERVICE_KEY_IS_NOT_REGISTERED_ERROR"},
        {"portal error document to a JSON request", [&] { return metal(Reply::xml(kServiceError)); },
         Kind::Provider, "MetalMeasuring", "30 SERVICE_KEY_IS_NOT_REGISTERED_ERROR"},
        {"portal JSON envelope with an error code",
         [&] { return metal(Reply::json(R"({"response":{"header":{"resultCode":"22","resultMsg":"LIMITED_NUMBER_OF_SERVICE_REQUESTS_EXCEEDS_ERROR"}}})")); },
         Kind::Provider, "MetalMeasuring", "22 LIMITED_NUMBER_OF_SERVICE_REQUESTS_EXCEEDS_ERROR"},
    };
    for (const auto &c : cases) {
        const Outcome outcome = c.call();
        // ASSERT rather than EXPECT because front() on an empty list is undefined. It also leaves
        // the test, so the rows after a failing one are not run.
        ASSERT_EQ(outcome.failures.size(), 1) << c.name;
        const services::Failure &failure = outcome.failures.front();
        EXPECT_EQ(failure.kind, c.kind) << c.name;
        EXPECT_EQ(failure.service, QString::fromLatin1(c.service)) << c.name;
        const QString detail = QString::fromUtf8(c.detail);
        // A trailing star turns the comparison into a prefix match, for details that quote a long
        // body. For "HTTP 401: {*", chopped(1) drops the star and the detail must start with "HTTP
        // 401: {".
        if (detail.endsWith(QLatin1Char('*'))) {
            EXPECT_TRUE(failure.detail.startsWith(detail.chopped(1))) << c.name << ": " << failure.detail.toStdString();
        } else {
            EXPECT_EQ(failure.detail, detail) << c.name;
        }
        // The record goes with the call's one error line, and is stamped by the clock.
        EXPECT_EQ(outcome.calls, 0) << c.name;
        // QStringList::contains compares whole entries, so the message must equal a logged line
        // exactly and not merely occur inside one. Either list will do, since a row may log its
        // message as something other than an error.
        EXPECT_TRUE(outcome.errors.contains(failure.message) || outcome.lines.contains(failure.message)) << c.name;
        // Exact equality works only because SetUp fixed the clock; with a running clock the two
        // readings would differ.
        EXPECT_EQ(failure.at, Clock::nowUtc()) << c.name;
    }
}

// Each class of provider answer is recorded with its code and the Korean reason the dashboard
// shows.
TEST_F(Failures, ProviderCodesCarryTheirReason)
{
    const struct {
        const char *name;
        std::function<Outcome()> call;
        Kind kind;
        // An empty string means the code is not compared for that row, not that it must be empty.
        const char *code;
        const char *reason;
    } cases[] = {
        {"withdrawn (12)", [&] { return metal(Reply::xml(test::fixture(QStringLiteral("portal/error-12.xml")))); },
         Kind::Provider, "12", "제공이 끝난 서비스입니다"},
        {"daily limit (22)", [&] { return nearby(Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml")))); },
         Kind::Provider, "22", "오늘 호출 한도를 넘었습니다"},
        {"key not registered (30)", [&] { return nearby(Reply::xml(kServiceError)); },
         Kind::Provider, "30", "서비스 키가 등록되지 않았습니다"},
        {"envelope with a zero-padded code",
         [&] { return metal(Reply::json(R"({"response":{"header":{"resultCode":"03","resultMsg":"NODATA_ERROR"}}})")); },
         Kind::Provider, "03", "해당 자료가 없습니다"},
        {"unknown portal code", [&] { return metal(Reply::json(R"({"response":{"header":{"resultCode":"77","resultMsg":"?"}}})")); },
         Kind::Provider, "77", "제공 기관이 오류로 응답했습니다"},
        {"Kakao map service off",
         [&] { return region(Reply::json(test::fixture(QStringLiteral("kakao/error-403-disabled.json")), 403)); },
         Kind::Provider, "NotAuthorizedError", "카카오 앱에서 지도/로컬 서비스를 켜세요"},
        {"Kakao key unknown", [&] { return region(Reply::json(test::fixture(QStringLiteral("kakao/error-401.json")), 401)); },
         Kind::Provider, "", "카카오 REST API 키를 확인하세요"},
        {"badly encoded key (403)", [&] { return metal(Reply::empty(403)); }, Kind::HttpStatus, "403",
         "서비스 키가 거부되었습니다 (키 형식을 확인하세요)"},
        {"too many requests (429)", [&] { return weather(Reply::empty(429)); }, Kind::HttpStatus, "429", "요청이 너무 많습니다"},
        {"unreachable", [&] { return weather(Reply::misbehave(Misbehaviour::CloseConnection)); }, Kind::Transport, "",
         "서비스에 연결할 수 없습니다"},
    };
    for (const auto &c : cases) {
        const Outcome outcome = c.call();
        ASSERT_EQ(outcome.failures.size(), 1) << c.name;
        const services::Failure &failure = outcome.failures.front();
        EXPECT_EQ(failure.kind, c.kind) << c.name;
        // Looks at the first character, so a row with "" skips the comparison. The rows for an
        // unknown Kakao key and an unreachable server use this and are judged by kind and reason
        // alone.
        if (*c.code) {
            EXPECT_EQ(failure.code, QString::fromLatin1(c.code)) << c.name;
        }
        // The reasons are Korean text in UTF-8, so they need fromUtf8. The codes are plain ASCII,
        // for which fromLatin1 is enough.
        EXPECT_EQ(failure.reason, QString::fromUtf8(c.reason)) << c.name;
        // Qt writes non-ASCII characters and slashes into JSON as they are, so the Korean reason
        // can be searched for in the serialized text without unescaping it first.
        const QString json = QString::fromUtf8(QJsonDocument(failure.toJson()).toJson());
        EXPECT_TRUE(json.contains(QString::fromUtf8(c.reason))) << c.name;
        for (const char *key : {test::kKakaoKey, test::kOpenWeatherAppId, test::kPortalKey})
            EXPECT_FALSE(json.contains(QLatin1String(key))) << c.name;
    }
}

TEST_F(Failures, MissingKeyNamesTheSetting)
{
    // Edits a copy and installs it before the calls, because weather() and region() take no
    // configuration argument. Only these two keys are cleared; the portal key stays.
    ServiceConfig config = ServiceConfig::current();
    config.openWeatherAppId.clear();
    config.kakaoRestKey.clear();
    ServiceConfig::setCurrent(config);
    // The "{}" reply is there only because the helper needs one. With its key missing, the call
    // must end before anything reaches the server.
    const Outcome w = weather(Reply::json("{}"));
    const Outcome r = region(Reply::json("{}"));
    // Checked after both calls, so one look at the server's list covers the two clients.
    EXPECT_TRUE(server.requests().isEmpty()); // nothing was sent
    ASSERT_EQ(w.failures.size(), 1);
    EXPECT_EQ(w.failures[0].kind, Kind::MissingKey);
    EXPECT_EQ(w.failures[0].service, QStringLiteral("OpenWeather"));
    EXPECT_EQ(w.failures[0].operation, QStringLiteral("getOpenWeather(latitude:longitude:handler:)"));
    EXPECT_EQ(w.failures[0].detail, QStringLiteral("openweather_appid"));
    // Compares the whole list, so the missing key must give exactly one error line, and that line
    // must be the record's message.
    EXPECT_EQ(w.errors, QStringList{w.failures[0].message});
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].detail, QStringLiteral("kakao_rest_key"));
    EXPECT_EQ(r.failures[0].service, QStringLiteral("TransformAdministrative"));
}

// A provider that echoes the request (keys included) into its error page: what the record
// keeps of the page has every key masked, in the encoded and the decoded form.
TEST_F(Failures, NoKeyEverInARecord)
{
    // The portal key is kept percent-encoded, so its decoded form is a different string: "%2B"
    // becomes "+", "%2F" becomes "/" and "%3D" becomes "=". A search for the encoded form alone
    // would not find it.
    const QByteArray portalDecoded = QByteArray::fromPercentEncoding(test::kPortalKey);
    const QByteArray echo = QByteArray("bad request: serviceKey=") + test::kPortalKey + " decoded " + portalDecoded
                            + " appid=" + test::kOpenWeatherAppId + " KakaoAK " + test::kKakaoKey;
    // The replies differ so that keys pass through different paths: error statuses, a 200 whose
    // text is not XML, and keys placed inside JSON or XML fields. Keep the first entry first,
    // because outcomes[0] is compared with an exact text below.
    const Outcome outcomes[] = {
        weather(Reply::text(echo, "text/plain", 400)),
        metal(Reply::text(echo, "text/plain", 400)),
        region(Reply::text(echo, "text/plain", 401)),
        nearby(Reply::text(echo, "text/plain", 200)),
        weather(Reply::json(QByteArray(R"({"cod":401,"message":"Invalid API key )") + test::kOpenWeatherAppId + "\"}", 401)),
        // A key echoed as the result code itself.
        nearby(Reply::xml(QByteArray("<OpenAPI_ServiceResponse><cmmMsgHeader><errMsg>SERVICE ERROR</errMsg><returnAuthMsg>x</returnAuthMsg>"
                                     "<returnReasonCode>") + test::kPortalKey + "</returnReasonCode></cmmMsgHeader></OpenAPI_ServiceResponse>")),
        region(Reply::json(QByteArray(R"({"errorType":")") + test::kKakaoKey + R"(","message":"x"})", 401)),
    };
    for (const Outcome &outcome : outcomes) {
        ASSERT_EQ(outcome.failures.size(), 1);
        const services::Failure &failure = outcome.failures.front();
        // The message is appended to the JSON so that a single search covers the record and its
        // log line.
        const QString json = QString::fromUtf8(QJsonDocument(failure.toJson()).toJson()) + failure.message;
        for (const QByteArray &key : {QByteArray(test::kPortalKey), portalDecoded, QByteArray(test::kOpenWeatherAppId),
                                      QByteArray(test::kKakaoKey)}) {
            EXPECT_FALSE(json.contains(QString::fromUtf8(key))) << json.toStdString();
        }
    }
    // What was masked is still there as a mark.
    EXPECT_EQ(outcomes[0].failures.value(0).detail,
              QStringLiteral("HTTP 400: bad request: serviceKey=[key] decoded [key] appid=[key] KakaoAK [key]"));

    // A key hidden by escapes, or a piece of one, is masked too: JSON's escaped slash, percent
    // escapes in lower case, the first 16 characters of a key.
    const QByteArray jsonEscaped = QByteArray(portalDecoded).replace("/", "\\/");
    // replace() changes a byte array in place, hence the temporary copies. The last form takes 14
    // characters from index 3, a piece that is neither the start nor the end of the key.
    const QByteArray forms[] = {
        QByteArray(R"({"error":"bad key )") + jsonEscaped + "\"}",
        "serviceKey=" + QByteArray(test::kPortalKey).replace("%2B", "%2b").replace("%2F", "%2f").replace("%3D", "%3d"),
        "appid " + QByteArray(test::kOpenWeatherAppId).left(16) + "...",
        "KakaoAK " + QByteArray(test::kKakaoKey).mid(3, 14),
    };
    for (const QByteArray &form : forms) {
        // All the forms go through the weather client, although three of them hold portal or Kakao
        // keys. Masking must therefore cover every configured key, not just the one the called
        // service uses.
        const Outcome outcome = weather(Reply::text(form, "text/plain", 401));
        ASSERT_EQ(outcome.failures.size(), 1) << form.toStdString();
        const services::Failure &failure = outcome.failures.front();
        const QString all = failure.detail + failure.message + failure.code;
        for (const QByteArray &key : {QByteArray(test::kPortalKey), portalDecoded, QByteArray(test::kOpenWeatherAppId), QByteArray(test::kKakaoKey)}) {
            // Slides a 12-character window along the key, so any surviving run of 12 or more
            // characters is found. A 32-character key gives starts 0 to 20, which is 21 windows.
            // Case is ignored so that "%2b" counts as "%2B".
            for (qsizetype i = 0; i + 12 <= key.size(); ++i)
                EXPECT_FALSE(all.contains(QString::fromLatin1(key.mid(i, 12)), Qt::CaseInsensitive)) << form.toStdString() << " -> " << all.toStdString();
        }
        // Without this, a record that dropped the body altogether would pass the window search.
        // The mark shows that the body was quoted and the key replaced.
        EXPECT_TRUE(failure.detail.contains(QStringLiteral("[key]"))) << failure.detail.toStdString();
    }

    // A key cut by the length limit of the quoted body leaves no piece of itself either.
    const QByteArray padded = QByteArray(110, 'x') + " " + test::kKakaoKey;
    const Outcome cut = weather(Reply::text(padded, "text/plain", 400));
    ASSERT_EQ(cut.failures.size(), 1);
    // Looks for four characters, because a cut can leave a piece too short for the 12-character
    // windows above. The check relies on kKakaoKey containing "0123", so change the two together.
    EXPECT_FALSE(cut.failures[0].detail.contains(QStringLiteral("0123"))) << cut.failures[0].detail.toStdString();
}
