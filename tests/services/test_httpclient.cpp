// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/HttpClient.h"
#include "services/PlaceSearch.h"
#include "services/Quota.h"

#include "support/TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace sorvel;
using fake::FakeProviderServer;
using Reply = FakeProviderServer::Reply;
using Misbehaviour = FakeProviderServer::Misbehaviour;

namespace {

class HttpClientTest : public test::ProviderTest
{
protected:
    // One GET; returns whether it completed, and the response if it did not fail.
    std::optional<net::Response> exchange(const QString &url, net::BodyKind kind = net::BodyKind::Json,
                                          bool *completed = nullptr, net::ExchangeError *error = nullptr)
    {
        bool done = false;
        std::optional<net::Response> result;
        net::get(url, {}, kind, [&](net::Result outcome) {
            done = true;
            result = std::move(outcome.response);
            if (error)
                *error = outcome.error;
        });
        EXPECT_TRUE(test::waitUntil([&] { return done; }, 5000)) << url.toStdString();
        if (completed)
            *completed = done;
        return result;
    }
};

} // namespace

// The failure rules of the exchange, for JSON bodies, and what a failure is called.
TEST_F(HttpClientTest, FailureRules)
{
    using Kind = services::Failure::Kind;
    struct Case {
        const char *name;
        Reply reply;
        std::optional<Kind> failure;
        QJsonValue json;    // when it does not fail
        int status;
        const char *detail; // when it fails
    } cases[] = {
        {"object", Reply::json(R"({"a":1})"), {}, QJsonObject{{QStringLiteral("a"), 1}}, 200, ""},
        {"bare number is still JSON", Reply::json("42"), {}, QJsonValue(42), 200, ""},
        {"bare null is still JSON", Reply::json("null"), {}, QJsonValue(QJsonValue::Null), 200, ""},
        {"error status goes on to decoding", Reply::json(R"({"errorType":"x"})", 401), {},
         QJsonObject{{QStringLiteral("errorType"), QStringLiteral("x")}}, 401, ""},
        {"server error with a JSON body", Reply::json("[]", 500), {}, QJsonArray(), 500, ""},
        {"400 with a JSON body goes on to decoding too", Reply::json(R"({"code":-2})", 400), {},
         QJsonObject{{QStringLiteral("code"), -2}}, 400, ""},
        {"204 empty is null", Reply::empty(204), {}, QJsonValue(QJsonValue::Null), 204, ""},
        {"205 empty is null", Reply::empty(205), {}, QJsonValue(QJsonValue::Null), 205, ""},
        {"200 empty", Reply::empty(200), Kind::Decoding, {}, 200, "HTTP 200: empty body"},
        {"404 empty", Reply::empty(404), Kind::HttpStatus, {}, 404, "HTTP 404"},
        {"not JSON", Reply::text("<html>oops</html>", "text/html", 500), Kind::HttpStatus, {}, 500, "HTTP 500: <html>oops</html>"},
        {"not JSON with success", Reply::text("oops\n\tagain", "text/plain"), Kind::Decoding, {}, 200, "not JSON: oops again"},
        {"truncated body", Reply::misbehave(Misbehaviour::TruncateBody, R"({"meta":{"total_count":1}})"), Kind::Transport, {}, 200, ""},
        {"connection closed", Reply::misbehave(Misbehaviour::CloseConnection), Kind::Transport, {}, 0, "connection closed by the server"},
    };
    for (const auto &c : cases) {
        server.setReply(QStringLiteral("/case"), c.reply);
        net::ExchangeError error;
        const auto response = exchange(server.baseUrl() + QStringLiteral("/case"), net::BodyKind::Json, nullptr, &error);
        EXPECT_EQ(!response, c.failure.has_value()) << c.name;
        if (response && !c.failure) {
            EXPECT_EQ(response->json, c.json) << c.name;
            EXPECT_EQ(response->status, c.status) << c.name;
        }
        if (!response && c.failure) {
            EXPECT_EQ(error.kind, *c.failure) << c.name;
            if (*c.detail) {
                EXPECT_EQ(error.detail, QString::fromUtf8(c.detail)) << c.name;
            }
            EXPECT_FALSE(error.detail.contains(QStringLiteral("127.0.0.1"))) << c.name; // never the URL
        }
    }
    // A text that is not an http(s) address never leaves the machine.
    net::ExchangeError error;
    EXPECT_FALSE(exchange(QStringLiteral("ftp://example.org/x?key=secret"), net::BodyKind::Json, nullptr, &error));
    EXPECT_EQ(error.kind, Kind::Transport);
    EXPECT_FALSE(error.detail.contains(QStringLiteral("secret")));
}

TEST_F(HttpClientTest, BytesAreHandedOnUnparsed)
{
    server.setReply(QStringLiteral("/xml"), Reply::xml("<response/>"));
    const auto response = exchange(server.baseUrl() + QStringLiteral("/xml"), net::BodyKind::Bytes);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->bytes, QByteArray("<response/>"));
    server.setReply(QStringLiteral("/xml"), Reply::empty(204));
    const auto empty = exchange(server.baseUrl() + QStringLiteral("/xml"), net::BodyKind::Bytes);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes.isEmpty());
}

TEST_F(HttpClientTest, TextThatIsNotAUrlFailsWithoutARequest)
{
    for (const QString &text : {QStringLiteral("not a url"), QStringLiteral("http://"),
                                server.baseUrl() + QStringLiteral("/a b"), QString()}) {
        EXPECT_FALSE(exchange(text)) << text.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// A reply that never comes ends in a failure after the transfer time-out.
TEST_F(HttpClientTest, HangingRequestTimesOut)
{
    net::setTransferTimeout(300);
    server.setReply(QStringLiteral("/hang"), Reply::misbehave(Misbehaviour::Hang));
    bool completed = false;
    EXPECT_FALSE(exchange(server.baseUrl() + QStringLiteral("/hang"), net::BodyKind::Json, &completed));
    EXPECT_TRUE(completed);
}

// Encoded text reaches the wire exactly as given: the portal key's escapes and a Korean name.
TEST_F(HttpClientTest, RequestTargetIsSentAsGiven)
{
    server.setReply(QStringLiteral("/q"), Reply::json("{}"));
    const QByteArray query = "serviceKey=TEST%2BKEY%2Fmade%2Bup%3D%3D&stationName=%EC%A2%85%EB%A1%9C%EA%B5%AC&x=126.9";
    ASSERT_TRUE(exchange(server.baseUrl() + QStringLiteral("/q?") + QString::fromLatin1(query)));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().front().target, "/q?" + query);
    EXPECT_EQ(server.requests().front().method, "GET");
}

TEST_F(HttpClientTest, HeadersInOrderAndCompletionOnGuiThreadFromAnyThread)
{
    server.setReply(QStringLiteral("/h"), Reply::json("{}"));
    QThread *completionThread = nullptr;
    bool done = false;
    std::thread caller([&] {
        net::get(server.baseUrl() + QStringLiteral("/h"), {{"Content-Type", "application/json;charset=UTF-8"}, {"Authorization", "KakaoAK abc"}},
                 net::BodyKind::Json, [&](net::Result) {
                     completionThread = QThread::currentThread();
                     done = true;
                 });
    });
    caller.join();
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(completionThread, QCoreApplication::instance()->thread());
    const auto headers = server.requests().front().headers;
    qsizetype contentType = -1, authorization = -1;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers[i].first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = i;
        if (headers[i].first.compare("Authorization", Qt::CaseInsensitive) == 0)
            authorization = i;
    }
    ASSERT_GE(contentType, 0);
    EXPECT_GT(authorization, contentType);
    EXPECT_EQ(server.requests().front().header("Authorization"), "KakaoAK abc");
}

// A reply cut short on one connection fails that request alone. Qt fails every request still
// waiting for one of the host's six connections when one of them closes mid-reply; those had
// not reached the server and are sent once more: the others started in the same moment are
// answered, each asked of the server at most twice.
TEST_F(HttpClientTest, ACutReplyFailsOnlyItsOwnRequest)
{
    server.setReply(QStringLiteral("/cut"), Reply::misbehave(Misbehaviour::CutShort, QByteArray(4000, ' ') + "{}"));
    for (int i = 0; i < 9; ++i)
        server.setReply(QStringLiteral("/ok%1").arg(i), Reply::json(R"({"ok":true})").delayedBy(200)); // all six connections busy
    for (int round = 0; round < 3; ++round) {
        server.clearRequests();
        QMap<QString, net::Result> results;
        const auto ask = [&](const QString &path) {
            net::get(server.baseUrl() + path, {}, net::BodyKind::Json, [&results, path](net::Result outcome) { results.insert(path, std::move(outcome)); });
        };
        for (int i = 0; i < 4; ++i)
            ask(QStringLiteral("/ok%1").arg(i));
        ask(QStringLiteral("/cut"));
        for (int i = 4; i < 9; ++i)
            ask(QStringLiteral("/ok%1").arg(i));
        ASSERT_TRUE(test::waitUntil([&] { return results.size() == 10; }, 10000)) << round;
        EXPECT_FALSE(results.value(QStringLiteral("/cut")).response.has_value()) << round;
        for (int i = 0; i < 9; ++i) {
            const QString path = QStringLiteral("/ok%1").arg(i);
            const net::Result result = results.value(path);
            EXPECT_TRUE(result.response.has_value()) << round << " " << path.toStdString() << ": " << result.error.detail.toStdString();
            EXPECT_GE(server.requestsTo(path).size(), 1) << round << " " << path.toStdString();
            EXPECT_LE(server.requestsTo(path).size(), 2) << round << " " << path.toStdString();
        }
    }
}

// A server that closes each connection before it answers: Qt sends the request once more on a
// new connection by itself, and the client sends nothing of its own after that (it once resent
// the request, which Qt resent again: four GETs for one). Every GET that went out counts against
// the day's requests.
TEST_F(HttpClientTest, AClosedConnectionIsNotResentAgainAndEverySendCounts)
{
    server.setReply(QStringLiteral("/closed"), Reply::misbehave(Misbehaviour::CloseConnection));
    net::Result got;
    bool done = false;
    net::get(server.baseUrl() + QStringLiteral("/closed"), {}, net::BodyKind::Json, [&](net::Result result) {
        got = std::move(result);
        done = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return done; }, 5000));
    EXPECT_FALSE(got.response);
    const qsizetype sent = server.requestsTo(QStringLiteral("/closed")).size();
    EXPECT_GE(sent, 1);
    EXPECT_LE(sent, 2);
    EXPECT_EQ(got.sends, sent);

    // Through a client: the day's count is what reached the server.
    services::quota::reset();
    server.setReply(QStringLiteral("/v2/local/search/keyword.json"), Reply::misbehave(Misbehaviour::CloseConnection));
    done = false;
    ASSERT_TRUE(place_search::searchKeyword(ServiceConfig::current(), QStringLiteral("마포구청"), std::nullopt, [&](auto) { done = true; }));
    ASSERT_TRUE(test::waitUntil([&] { return done; }, 5000));
    const qsizetype searched = server.requestsTo(QStringLiteral("/v2/local/search/keyword.json")).size();
    EXPECT_LE(searched, 2);
    EXPECT_EQ(services::quota::today().value(QStringLiteral("kakao")), searched);
    services::quota::reset();
}
