// SPDX-License-Identifier: GPL-3.0-or-later
// The conventions every JSON client shares, checked for each of them over real HTTP: the exact
// request, one handler call on the GUI thread for a good reply, and for each kind of failure
// exactly one line (receive or decoding) and no handler call.
#include "services/GeographicTransform.h"
#include "services/OpenWeather.h"
#include "services/TransformAdministrative.h"
#include "services/TransformRoadAddress.h"

#include "services/HttpClient.h"
#include "support/TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Misbehaviour = fake::FakeProviderServer::Misbehaviour;

namespace {

// One row of the table that drives the parameterized tests. The tests themselves know nothing
// about a particular client, so all that differs between clients has to be stated here.
struct JsonClient {
    const char *name;
    QString path;
    QString goodFixture;
    // Makes one call; `handled` runs inside the client's handler.
    std::function<void(std::function<void()> handled)> call;
    // Path and query as sent, compared byte for byte, so the parameter order and the way numbers
    // are printed count too.
    QByteArray expectedTarget;
    QList<QPair<QByteArray, QByteArray>> expectedHeaders; // ours, in order
    QString receiveLine;
    // Whether the receive line is logged as an error. The decoding line has no such switch,
    // because the tests expect an error there for each client.
    bool receiveIsError;
    QString decodingLine;
    QString successLine; // empty: none
};

// Latitude comes first here, but the requests send x as the longitude: x=126.978&y=37.5665.
// Swapped arguments would show up in expectedTarget.
const Coordinate kSeoul{37.5665, 126.978};

// Builds the table anew on each call, so tests share no state through it. The position of a row is
// its test parameter; a new client needs a row here and a wider Range at the instantiation below.
std::vector<JsonClient> jsonClients()
{
    const QByteArray auth = QByteArray("KakaoAK ") + test::kKakaoKey;
    return {
        {"GeographicTransform", QStringLiteral("/v2/local/geo/transcoord.json"), QStringLiteral("kakao/transcoord.json"),
         [](auto handled) {
             GeographicTransform::transformGeoGraphic(ServiceConfig::current(), CoordinateSystem::WGS84, CoordinateSystem::TM, kSeoul,
                                                      test::onRecord([handled](GeographicTransform::Geographic) { handled(); }));
         },
         "/v2/local/geo/transcoord.json?x=126.978&y=37.5665&input_coord=WGS84&output_coord=TM",
         {{"Authorization", auth}},
         QStringLiteral("[GeographicTransform] Error, Colud't Convert Transform Geographic."), true,
         QStringLiteral("[GeographicTransform] Error, Could't JSONSerialize."), QString()},
        {"TransformAdministrative", QStringLiteral("/v2/local/geo/coord2regioncode.json"),
         QStringLiteral("kakao/coord2regioncode.json"),
         [](auto handled) {
             TransformAdministrative::getTransformAdministrativeAreaCode(
                 ServiceConfig::current(), kSeoul.latitude, kSeoul.longitude, test::onRecord([handled](QList<TransformAdministrative::KakaoAKDocuments>) { handled(); }));
         },
         "/v2/local/geo/coord2regioncode.json?x=126.978&y=37.5665",
         {{"Content-Type", "application/json;charset=UTF-8"}, {"Authorization", auth}},
         QStringLiteral("[TransformAdministrative] Error, Colud't Transform Administrative Area Code."), true,
         QStringLiteral("[TransformAdministrative] Error, Could't Serialization JSON."),
         QStringLiteral("[TransformAdministrative] Success, Transform Administrative Area Code.")},
        {"TransformRoadAddress", QStringLiteral("/v2/local/geo/coord2address.json"), QStringLiteral("kakao/coord2address.json"),
         [](auto handled) {
             TransformRoadAddress::transformCoordinateToRoadAddress(
                 ServiceConfig::current(), CoordinateSystem::WGS84, kSeoul, test::onRecord([handled](TransformRoadAddress::KakaoAKTransformRoadAddress) { handled(); }));
         },
         "/v2/local/geo/coord2address.json?x=126.978&y=37.5665&input_coord=WGS84",
         {{"Content-Type", "application/json;charset=UTF-8"}, {"Authorization", auth}},
         QStringLiteral("[TrasnformRoadAddress] Error, Colud't Convert Transform RoadAddress."), true,
         QStringLiteral("[TrasnformRoadAddress] Error, Could't Serialization JSON."),
         QStringLiteral("[TrasnformRoadAddress] Success, Convert Coordiante To Administration Address.")},
        {"OpenWeather", QStringLiteral("/data/2.5/weather"), QStringLiteral("openweather/seoul.json"),
         [](auto handled) {
             // The longitude 127.0 is expected in the query as lon=127, without the trailing zero.
             OpenWeather::getOpenWeather(ServiceConfig::current(), 37.5665, 127.0, test::onRecord([handled](OpenWeather::OpenWeatherResponse) { handled(); }));
         },
         QByteArray("/data/2.5/weather?lat=37.5665&lon=127.0&appid=") + test::kOpenWeatherAppId + "&lang=kr&units=metric",
         {},
         QStringLiteral("[OpenWeather] Error, Colud't Receive Open Weather API."), true,
         QStringLiteral("[OpenWeather] Error, Could't Serialization JSON."),
         QStringLiteral("[OpenWeather] Success, Receive is Oepn Weather API.")},
    };
}

// The parameter is an index into jsonClients() rather than the row itself.
class JsonClientConventions : public test::ProviderTest, public ::testing::WithParamInterface<int>
{
protected:
    // at() throws for an index past the table, so a Range that is too wide fails visibly instead
    // of reading out of bounds.
    JsonClient client() const { return jsonClients().at(std::size_t(GetParam())); }

    // One call against the given reply; how often the handler ran.
    int callWith(const JsonClient &c, const Reply &reply)
    {
        server.setReply(c.path, reply);
        // Tests call this in a loop on one fixture object. Without the clear, the line of the
        // previous row would be counted for this one.
        log->clear();
        int calls = 0;
        c.call([&calls] { ++calls; });
        // The call is asynchronous, so the count means something only once things have settled.
        // The handler also holds a reference to the local `calls`, which must still exist when it
        // runs.
        EXPECT_TRUE(test::settle());
        return calls;
    }
};

} // namespace

TEST_P(JsonClientConventions, ExactRequestAndOneHandlerCallOnGuiThread)
{
    const JsonClient c = client();
    server.setReply(c.path, Reply::json(test::fixture(c.goodFixture)));
    // Starts as null, so a handler that doesn't run can't pass the thread check below.
    QThread *thread = nullptr;
    int calls = 0;
    c.call([&] {
        ++calls;
        thread = QThread::currentThread();
    });
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, QCoreApplication::instance()->thread());

    ASSERT_EQ(server.requests().size(), 1);
    const auto request = server.requests().front();
    EXPECT_EQ(request.target, c.expectedTarget);
    // Our headers (Content-Type, Authorization), in order and no others; the network stack's
    // own defaults (Accept-Encoding and the like) are not ours.
    QList<QPair<QByteArray, QByteArray>> ours;
    // Names are matched without regard to case and stored in one spelling, so the case used on the
    // wire doesn't matter, while order, values and duplicates still do.
    for (const auto &[name, value] : request.headers) {
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            ours << qMakePair(QByteArray("Content-Type"), value);
        else if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            ours << qMakePair(QByteArray("Authorization"), value);
    }
    // For a client with an empty expected list, this proves that neither header is sent.
    EXPECT_EQ(ours, c.expectedHeaders);

    // A client without a success line must leave the log completely empty, not merely free of
    // errors.
    const QStringList expectedLines = c.successLine.isEmpty() ? QStringList() : QStringList{c.successLine};
    EXPECT_EQ(log->messages(), expectedLines);
}

// The body decides which line is written, not the HTTP status: a 401 with a JSON object is a
// decoding failure, while a 500 with an HTML page is a receive failure. Valid JSON of the wrong
// shape, such as 42, null or [], counts as decoding.
TEST_P(JsonClientConventions, EachFailureWritesItsOneLineAndNoHandlerCall)
{
    const JsonClient c = client();
    enum Line { Receive, Decoding };
    const struct {
        const char *name;
        Reply reply;
        Line line;
    } rows[] = {
        {"connection closed", Reply::misbehave(Misbehaviour::CloseConnection), Receive},
        {"truncated body", Reply::misbehave(Misbehaviour::TruncateBody, test::fixture(c.goodFixture)), Receive},
        {"empty 200", Reply::empty(200), Receive},
        {"not JSON (an HTML error page)", Reply::text("<html><body>500</body></html>", "text/html", 500), Receive},
        {"204 empty", Reply::empty(204), Decoding},
        {"bare 42", Reply::json("42"), Decoding},
        {"bare null", Reply::json("null"), Decoding},
        {"401 with the provider's error object", Reply::json(test::fixture(QStringLiteral("kakao/error-401.json")), 401), Decoding},
        {"empty object", Reply::json("{}"), Decoding},
        {"array", Reply::json("[]"), Decoding},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(callWith(c, row.reply), 0) << row.name;
        const auto lines = log->lines();
        // Stops before lines[0] is read from an empty log, and catches a client that reports one
        // failure twice.
        ASSERT_EQ(lines.size(), 1u) << row.name;
        EXPECT_EQ(lines[0].message, row.line == Receive ? c.receiveLine : c.decodingLine) << row.name;
        EXPECT_EQ(lines[0].error, row.line == Receive ? c.receiveIsError : true) << row.name;
    }
}

TEST_P(JsonClientConventions, RequestThatHangsEndsInTheReceiveLine)
{
    const JsonClient c = client();
    // Has to be set before the call. It ends the unanswered request after 200 ms, which is what
    // lets the wait in callWith() finish.
    net::setTransferTimeout(200);
    EXPECT_EQ(callWith(c, Reply::misbehave(Misbehaviour::Hang)), 0);
    EXPECT_EQ(log->messages(), QStringList{c.receiveLine});
}

// Two calls in quick succession: two requests, two handler calls, in the order the replies come.
TEST_P(JsonClientConventions, TwoCallsTwoHandlersInReplyOrder)
{
    const JsonClient c = client();
    const QByteArray body = test::fixture(c.goodFixture);
    // The first request takes the reply held back for 400 ms and the second takes the immediate
    // one, so the replies overtake each other.
    server.enqueueReply(c.path, Reply::json(body).delayedBy(400));
    server.enqueueReply(c.path, Reply::json(body));
    QList<int> order;
    c.call([&order] { order << 1; });
    c.call([&order] { order << 2; });
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requests().size(), 2);
    // {2, 1} shows that the calls are independent: a client that queued them would give {1, 2},
    // and one that dropped the earlier call would give a single entry.
    EXPECT_EQ(order, (QList<int>{2, 1}));
}

// Range(0, 4) yields 0 to 3, one for each row of jsonClients(). The row's name becomes part of the
// test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clients, JsonClientConventions, ::testing::Range(0, 4), [](const ::testing::TestParamInfo<int> &param) {
    return std::string(jsonClients().at(std::size_t(param.param)).name);
});

// A missing key is named in one line and nothing is sent.
using MissingKeys = test::ProviderTest;

TEST_F(MissingKeys, NamedInOneLineAndNothingIsSent)
{
    // Works on a copy and installs it with setCurrent(), because the calls below read their keys
    // from ServiceConfig::current().
    ServiceConfig config = ServiceConfig::current();
    config.kakaoRestKey.clear();
    config.openWeatherAppId.clear();
    ServiceConfig::setCurrent(config);
    int calls = 0;
    GeographicTransform::transformGeoGraphic(ServiceConfig::current(), CoordinateSystem::WGS84, CoordinateSystem::TM, kSeoul,
                                             test::onRecord([&](GeographicTransform::Geographic) { ++calls; }));
    OpenWeather::getOpenWeather(ServiceConfig::current(), 1, 2, test::onRecord([&](OpenWeather::OpenWeatherResponse) { ++calls; }));
    // Gives a request that was sent by mistake the time to reach the server, so that the checks
    // for no calls and no requests mean something.
    test::settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(server.requests().isEmpty());
    const QStringList errors = log->errors();
    ASSERT_EQ(errors.size(), 2);
    // The errors come in the order of the two calls, and each must contain the name of the missing
    // setting, so the user can tell which key to enter.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("kakao_rest_key")));
    EXPECT_TRUE(errors[1].contains(QStringLiteral("openweather_appid")));
}
