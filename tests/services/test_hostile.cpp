// SPDX-License-Identifier: GPL-3.0-or-later
// Replies and names that try to hurt: deep nesting, redirects to other servers, names that
// would add query pieces, replies that never end or never stop growing. Each ends the call
// with its line and a failure record, and the process lives.
#include "services/GeographicTransform.h"
#include "services/HttpClient.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/OpenWeather.h"
#include "services/TransformAdministrative.h"
#include "services/XmlReader.h"

#include "support/ClientCalls.h"

#include <QElapsedTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Misbehaviour = fake::FakeProviderServer::Misbehaviour;
using Kind = services::Failure::Kind;

namespace {

const QString kRealtimePath = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty");

using Hostile = test::ClientCallTest;

QByteArray nested(const QByteArray &open, const QByteArray &close, int depth)
{
    return open.repeated(depth) + close.repeated(depth);
}

} // namespace

TEST(XmlReader, DepthIsBounded)
{
    EXPECT_TRUE(xml::parse(nested("<a>", "</a>", int(xml::kMaxDepth))));
    QString error;
    EXPECT_FALSE(xml::parse(nested("<a>", "</a>", int(xml::kMaxDepth) + 1), &error));
    EXPECT_EQ(error, QStringLiteral("nested deeper than 256 elements"));
}

// About 350,000 levels once overflowed the stack while the tree was destroyed.
TEST_F(Hostile, DeeplyNestedRepliesAreRefused)
{
    const Outcome xmlOutcome = nearby(Reply::xml("<response>" + nested("<a>", "</a>", 350000) + "</response>"));
    EXPECT_EQ(xmlOutcome.calls, 0);
    EXPECT_EQ(xmlOutcome.errors, QStringList{QStringLiteral("[MsrstnInfoInqireSvc] Error, Could't XML Decode.")});
    ASSERT_EQ(xmlOutcome.failures.size(), 1);
    EXPECT_EQ(xmlOutcome.failures[0].kind, Kind::Decoding);
    EXPECT_EQ(xmlOutcome.failures[0].detail, QStringLiteral("nested deeper than 256 elements"));

    // Qt's JSON parser stops at 1,024 levels (DeepNesting); the reply is "not JSON".
    const Outcome jsonOutcome = weather(Reply::json(nested("[", "]", 200000)));
    EXPECT_EQ(jsonOutcome.calls, 0);
    ASSERT_EQ(jsonOutcome.failures.size(), 1);
    EXPECT_EQ(jsonOutcome.failures[0].kind, Kind::Decoding);
    EXPECT_TRUE(jsonOutcome.failures[0].detail.startsWith(QStringLiteral("not JSON: [[[")));
}

// A redirect is followed only on the same scheme, host and port: a key in a header (Kakao) or
// in the query (OpenWeatherMap, the portal) never reaches another server.
TEST_F(Hostile, RedirectsStayOnTheirServer)
{
    fake::FakeProviderServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    elsewhere.setReply(kWeatherPath, Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))));
    elsewhere.setReply(kRegionPath, Reply::json(test::fixture(QStringLiteral("kakao/coord2regioncode.json"))));
    const QByteArray port = QByteArray::number(QUrl(server.baseUrl()).port());
    const struct {
        const char *name;
        QByteArray location; // for the weather path; the region path gets the same with its path
        bool followed;
    } cases[] = {
        {"same server", server.baseUrl().toUtf8() + "/moved", true},
        {"same server, relative", "/moved", true},
        {"another port", elsewhere.baseUrl().toUtf8() + "/moved", false},
        {"another name for this host", "http://localhost:" + port + "/moved", false},
        {"another scheme", "ftp://127.0.0.1:" + port + "/moved", false},
    };
    server.setReply(QStringLiteral("/moved"), Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))));
    elsewhere.setReply(QStringLiteral("/moved"), Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))));
    for (const auto &c : cases) {
        elsewhere.clearRequests();
        const Outcome w = weather(Reply::redirect(c.location));
        EXPECT_EQ(w.calls, c.followed ? 1 : 0) << c.name;
        EXPECT_TRUE(elsewhere.requests().isEmpty()) << c.name;
        if (!c.followed) {
            EXPECT_EQ(w.errors, QStringList{QStringLiteral("[OpenWeather] Error, Colud't Receive Open Weather API.")}) << c.name;
            ASSERT_EQ(w.failures.size(), 1) << c.name;
            EXPECT_EQ(w.failures[0].kind, Kind::Transport) << c.name;
            EXPECT_TRUE(w.failures[0].detail.startsWith(QStringLiteral("redirect to "))) << c.name << ": " << w.failures[0].detail.toStdString();
            EXPECT_TRUE(w.failures[0].detail.endsWith(QStringLiteral(" refused"))) << c.name;
        }
        const Outcome r = region(Reply::redirect(c.location));
        EXPECT_TRUE(elsewhere.requests().isEmpty()) << c.name << ": the Kakao header went elsewhere";
        if (!c.followed) {
            EXPECT_EQ(r.calls, 0) << c.name;
            ASSERT_EQ(r.failures.size(), 1) << c.name;
            EXPECT_EQ(r.failures[0].kind, Kind::Transport) << c.name;
        }
    }
    // The refused target is named by its origin only.
    const Outcome named = weather(Reply::redirect(elsewhere.baseUrl().toUtf8() + "/x?appid=stolen"));
    ASSERT_EQ(named.failures.size(), 1);
    EXPECT_EQ(named.failures[0].detail, QStringLiteral("redirect to %1 refused").arg(elsewhere.baseUrl()));
}

// A station name from the nearby list is one query value, whatever it holds: the real-time
// request has exactly its six parameters, and the name reads back unchanged.
TEST_F(Hostile, StationNameIsOneQueryValue)
{
    const QString names[] = {
        QStringLiteral("중구"),
        QStringLiteral("중구&serviceKey=EVIL&stationName=x"),
        QStringLiteral("a=b"),
        QStringLiteral("a#b"),
        QStringLiteral("../../x"),
        QStringLiteral("a/b"),
        QStringLiteral("a b"),
        QStringLiteral("a\r\nHost: evil"),
        QStringLiteral("100%"),
        QStringLiteral("%2526"),
        QStringLiteral("a+b"),
        QStringLiteral("a?b"),
        QString(5000, QChar(u'가')),
    };
    for (const QString &name : names) {
        server.clearRequests();
        exchange(kRealtimePath, Reply::xml("<response/>"), [&name](auto handled) {
            MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(ServiceConfig::current(), name, test::onRecord([handled](auto) { handled(); }));
        });
        const auto requests = server.requestsTo(kRealtimePath);
        ASSERT_EQ(requests.size(), 1) << name.left(40).toStdString();
        const QList<QByteArray> pieces = requests.first().query.split('&');
        QStringList keys;
        QString station;
        for (const QByteArray &piece : pieces) {
            const QByteArray key = piece.left(piece.indexOf('='));
            keys << QString::fromLatin1(key);
            if (key == "stationName")
                station = QUrl::fromPercentEncoding(piece.mid(piece.indexOf('=') + 1));
        }
        EXPECT_EQ(keys, (QStringList{QStringLiteral("serviceKey"), QStringLiteral("numOfRows"), QStringLiteral("pageNo"),
                                     QStringLiteral("stationName"), QStringLiteral("dataTerm"), QStringLiteral("ver")}))
            << name.left(40).toStdString();
        EXPECT_EQ(station, name) << name.left(40).toStdString();
    }
}

// The deadline is for the whole exchange: a reply that trickles a byte every 100 ms ends with
// it, and such replies never hold the connections that later requests need.
TEST_F(Hostile, TricklingRepliesEndAtTheDeadline)
{
    net::setTransferTimeout(1000);
    QElapsedTimer clock;
    clock.start();
    const Outcome drip = weather(Reply::misbehave(Misbehaviour::SlowDrip, test::fixture(QStringLiteral("openweather/seoul.json"))));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(drip.calls, 0);
    EXPECT_EQ(drip.errors, QStringList{QStringLiteral("[OpenWeather] Error, Colud't Receive Open Weather API.")});
    ASSERT_EQ(drip.failures.size(), 1);
    EXPECT_EQ(drip.failures[0].kind, Kind::Transport);
    EXPECT_EQ(drip.failures[0].detail, QStringLiteral("no whole reply within 1 s"));

    // Eight at once (more than the six connections per host), then an ordinary request.
    server.setReply(kWeatherPath, Reply::misbehave(Misbehaviour::SlowDrip, test::fixture(QStringLiteral("openweather/seoul.json"))));
    int ended = 0;
    for (int i = 0; i < 8; ++i)
        net::get(server.baseUrl() + kWeatherPath, {}, net::BodyKind::Json, [&ended](net::Result) { ++ended; });
    ASSERT_TRUE(test::settle(8000));
    EXPECT_EQ(ended, 8);
    const Outcome after = weather(Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))));
    EXPECT_EQ(after.calls, 1);
}

// A reply larger than the limit is ended while it arrives, announced or not.
TEST_F(Hostile, OversizedRepliesAreEndedWhileTheyArrive)
{
    const QByteArray huge = "{\"pad\":\"" + QByteArray(int(net::kDataLimit) + 1024, 'x') + "\"}";
    for (const Reply &reply : {Reply::json(huge), Reply::misbehave(Misbehaviour::Chunked, huge)}) {
        const Outcome outcome = weather(reply);
        EXPECT_EQ(outcome.calls, 0);
        EXPECT_EQ(outcome.errors, QStringList{QStringLiteral("[OpenWeather] Error, Colud't Receive Open Weather API.")});
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures[0].kind, Kind::Transport);
        EXPECT_EQ(outcome.failures[0].detail, QStringLiteral("reply larger than 4194304 bytes"));
    }
    // Just under the limit still arrives.
    const QByteArray fits = test::mutateJson(test::fixture(QStringLiteral("openweather/seoul.json")), QStringLiteral("pad"),
                                             QJsonValue(QString(int(net::kDataLimit) - 4096, QLatin1Char('x'))));
    EXPECT_EQ(weather(Reply::json(fits)).calls, 1);
}

// The conversion's failure leaves the whole dust section empty: it is an error line, with a
// record, like every other client's.
TEST_F(Hostile, FailedConversionIsAnError)
{
    const Outcome outcome = exchange(QStringLiteral("/v2/local/geo/transcoord.json"), Reply::empty(503), [](auto handled) {
        GeographicTransform::transformGeoGraphic(ServiceConfig::current(), CoordinateSystem::WGS84, CoordinateSystem::TM, {37.5665, 126.978},
                                                 test::onRecord([handled](auto) { handled(); }));
    });
    EXPECT_EQ(outcome.errors, QStringList{QStringLiteral("[GeographicTransform] Error, Colud't Convert Transform Geographic.")});
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].kind, Kind::HttpStatus);
    EXPECT_EQ(outcome.failures[0].service, QStringLiteral("GeographicTransform"));
}
