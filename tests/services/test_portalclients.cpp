// SPDX-License-Identifier: GPL-3.0-or-later
// The public data portal's JSON clients (heavy metals, health indices, water) over real HTTP.
#include "services/HealthWeatherIndex.h"
#include "services/MetalMeasuring.h"
#include "services/WaterFcltyList.h"
#include "services/WaterQualityList.h"

#include "support/TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

// A JSON null is itself a value, so an optional holding kNull differs from std::nullopt. The
// tables below use both, and a client may treat them alike or not.
const QJsonValue kNull(QJsonValue::Null);
const QString kMetalPath = QStringLiteral("/1480523/MetalMeasuringResultService/MetalService");
const QString kFoodPath = QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx");
const QString kColdPath = QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx");
const QString kFcltyPath = QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist");
const QString kQualityPath = QStringLiteral("/B500001/rwis/waterQuality/list");

// 5 March 2021, 14:07 in Seoul (the tests run in Asia/Seoul).
const QDateTime kMarch5 = QDateTime(QDate(2021, 3, 5), QTime(14, 7));

// One change to a good reply and what should come of it. The path does two jobs in
// expectMutations: it picks the field to change, and it is the start of the expected failure
// detail, so it must be spelled just as the reader spells it, upper and lower case and "[0]"
// included.
struct Mutation {
    const char *path;
    // An empty optional gives mutateJson no value at all, which is not the same as a JSON null.
    std::optional<QJsonValue> value;
    // True expects a record and no failure. False expects no record, one error line and one
    // failure.
    bool decodes;
};

// Common ground for the client tests. A test hands a canned reply and an operation to call(),
// which runs the client against the fake server and returns the decoded record. The log lines,
// errors and failures come back beside it in an Outcome, and queryAfterKey() reads what was really
// sent.
class PortalClients : public test::ProviderTest
{
protected:
    // Record appears in no parameter type that could give it away, so each caller names it, as in
    // call<Response>(...). Operation is deduced and must take one argument, the handler it passes
    // on to the client.
    template<class Record, class Operation>
    std::optional<Record> call(const QString &path, const Reply &reply, Operation operation, Outcome *outcome = nullptr)
    {
        // This stays empty unless a record arrives, so a failed call returns nullopt.
        std::optional<Record> got;
        // The inner handler holds a reference to the local "got", so the exchange has to be over
        // before this function returns. The record is stored first and handled() called after it,
        // so that whoever waits on handled() finds the record in place.
        const Outcome o = exchange(path, reply, [&](auto handled) {
            operation(test::onRecord([&got, handled](Record record) {
                got = std::move(record);
                handled();
            }));
        });
        // The whole Outcome is replaced, not added to, so a test can pass the same one to several
        // calls and read just the last.
        if (outcome)
            *outcome = o;
        return got;
    }

    // Each mutation of a good reply either still decodes, or ends in the decoding line and one
    // Decoding failure of the service whose detail is the reader's path of the mutated field.
    template<class Record, class Operation>
    void expectMutations(const QString &path, const QByteArray &good, Operation operation,
                         std::initializer_list<Mutation> mutations, const char *service, const char *decodingLine)
    {
        // Every round mutates the untouched good reply, so changes do not pile up and the order of
        // the table does not matter.
        for (const auto &m : mutations) {
            Outcome outcome;
            const auto r = call<Record>(path, Reply::json(test::mutateJson(good, QString::fromLatin1(m.path), m.value)), operation, &outcome);
            EXPECT_EQ(r.has_value(), m.decodes) << m.path;
            // A reply that still decodes has no failure to look at, and front() below would have
            // nothing to return.
            if (m.decodes) {
                EXPECT_TRUE(outcome.failures.isEmpty()) << m.path;
                continue;
            }
            // Comparing with a one-element list also rules out a second error line.
            EXPECT_EQ(outcome.errors, QStringList{QString::fromUtf8(decodingLine)}) << m.path;
            // This has to stop here on a wrong size, as front() on an empty list is undefined. In
            // a void helper ASSERT leaves just the helper: the remaining mutations are skipped,
            // but the calling test goes on.
            ASSERT_EQ(outcome.failures.size(), 1) << m.path;
            const auto &failure = outcome.failures.front();
            EXPECT_EQ(failure.kind, services::Failure::Kind::Decoding) << m.path;
            EXPECT_EQ(failure.service, QString::fromLatin1(service)) << m.path;
            // The colon ends the path. Without it, an expected "MetalService.item" would also
            // accept a failure reported for "MetalService.item[0].VALUE".
            EXPECT_TRUE(failure.detail.startsWith(QString::fromLatin1(m.path) + QLatin1Char(':')))
                << m.path << " -> " << failure.detail.toStdString();
            EXPECT_EQ(failure.message, QString::fromUtf8(decodingLine));
        }
    }

    // Gives the query of the latest request to the path with the key piece cut off, so that tests
    // can compare the rest word for word. Without a request it gives an empty array, which then
    // fails the caller's comparison.
    QByteArray queryAfterKey(const QString &path) const
    {
        const auto requests = server.requestsTo(path);
        if (requests.isEmpty())
            return {};
        const QByteArray query = requests.last().query;
        // This holds while the configured key is test::kPortalKey. A test that sets another key
        // has to read the query itself, as PortalKeyIsEncodedOnce does.
        const QByteArray keyPiece = QByteArray("serviceKey=") + test::kPortalKey;
        // EXPECT and not ASSERT, because ASSERT can be used only in functions returning void.
        EXPECT_TRUE(query.startsWith(keyPiece)) << query.constData();
        // The "&" after the key stays, which is why the expected queries start with one.
        return query.mid(keyPiece.size());
    }
};

} // namespace

// The metal picked changes itemcode alone: Lead is sent as 90303 and Code90319 as 90319, with the
// same date, page and timecode.
TEST_F(PortalClients, MetalRequestsTheLocalDay)
{
    using Response = MetalMeasuring::MetalMeasuringResponse;
    const Reply good = Reply::json(test::fixture(QStringLiteral("portal/metal.json")));
    call<Response>(kMetalPath, good, [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Lead, h); });
    EXPECT_EQ(queryAfterKey(kMetalPath), "&pageNo=1&numOfRows=100&resultType=JSON&date=20210305&itemcode=90303&timecode=RH02");
    call<Response>(kMetalPath, good, [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Code90319, h); });
    EXPECT_EQ(queryAfterKey(kMetalPath), "&pageNo=1&numOfRows=100&resultType=JSON&date=20210305&itemcode=90319&timecode=RH02");
    // 23:30 in Seoul on 31 December is 14:30 UTC the same day; 00:30 on 1 January is still 31 December in UTC.
    call<Response>(kMetalPath, good, [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), QDateTime(QDate(2021, 12, 31), QTime(23, 30)), MetalMeasuring::Metal::Lead, h); });
    EXPECT_TRUE(queryAfterKey(kMetalPath).contains("&date=20211231&"));
    // Seoul is nine hours ahead of UTC, so this moment is 15:30 UTC on 31 December. A client that
    // took the date in UTC would pass the 23:30 case above and send 20211231 here.
    call<Response>(kMetalPath, good, [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), QDateTime(QDate(2022, 1, 1), QTime(0, 30)), MetalMeasuring::Metal::Lead, h); });
    EXPECT_TRUE(queryAfterKey(kMetalPath).contains("&date=20220101&"));
}

TEST_F(PortalClients, MetalReply)
{
    using Response = MetalMeasuring::MetalMeasuringResponse;
    const QByteArray good = test::fixture(QStringLiteral("portal/metal.json"));
    const auto operation = [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Lead, h); };
    Outcome outcome;
    const auto reply = call<Response>(kMetalPath, Reply::json(good), operation, &outcome);
    ASSERT_TRUE(reply);
    // The count in the line does not follow the rows listed: this reply lists three and the line
    // says 48. The emptied list at the end of the test still logs 48.
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[MetalMeasuring] Success, Receive [48 Count] is Metal Measuring Air API.")});
    const auto &items = reply->metalService.item;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].value, 12.3456);
    EXPECT_EQ(items[1].stationCode, 7);
    EXPECT_EQ(items[2].value, 3.0);
    // rows may be left out. The cases below show that null is accepted too, that 7 is read, and
    // that 7.5 is refused.
    EXPECT_EQ(reply->metalService.rows, std::nullopt);

    // Numbers are read strictly here: STATIONCODE or VALUE given as text does not decode, and
    // neither does a lone object in place of the item list, which the water clients accept. An
    // empty list is fine, a missing totalCount is not, and a header code of "99" does not stop the
    // record from being handed on.
    expectMutations<Response>(kMetalPath, good, operation, {
        {"MetalService.rows", QJsonValue(7), true},
        {"MetalService.rows", kNull, true},
        {"MetalService.item[0].STATIONCODE", QJsonValue(9), true},
        {"MetalService.header.code", QJsonValue(QStringLiteral("99")), true},
        {"MetalService.item", QJsonValue(QJsonArray()), true},
        {"MetalService.item", QJsonValue(QJsonObject{{QStringLiteral("SDATE"), QStringLiteral("20210305010000")}}), false},
        {"MetalService.item[0].STATIONCODE", QJsonValue(QStringLiteral("1")), false},
        {"MetalService.item[0].VALUE", QJsonValue(QStringLiteral("0.012")), false},
        {"MetalService.totalCount", std::nullopt, false},
        {"MetalService.rows", QJsonValue(7.5), false},
    }, "MetalMeasuring", "[MetalMeasuring] Error, Could't Serialization JSON.");
    // The table above shows just that this reply decodes. This call checks that the 7 reaches the
    // record.
    const auto withRows = call<Response>(kMetalPath, Reply::json(test::mutateJson(good, QStringLiteral("MetalService.rows"), QJsonValue(7))), operation);
    ASSERT_TRUE(withRows);
    EXPECT_EQ(withRows->metalService.rows, 7);
    const auto empty = call<Response>(kMetalPath, Reply::json(test::mutateJson(good, QStringLiteral("MetalService.item"), QJsonValue(QJsonArray()))), operation, &outcome);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(outcome.lines.front().contains(QStringLiteral("[48 Count]")));
}

// A day of eleven stations is 132 rows: two pages of 100. The second request differs from the
// first only in pageNo, and the handler gets the whole day once.
// Once the first page tells how many there are, the later pages are asked side by side, and the
// day is put together in page order whatever order they come back in.
TEST_F(PortalClients, MetalPagesAfterTheFirstGoSideBySide)
{
    using Response = MetalMeasuring::MetalMeasuringResponse;
    // A total of 232 at 100 rows a page makes three pages, so there are two left to ask for after
    // the first.
    const QByteArray page1 = test::mutateJson(test::fixture(QStringLiteral("portal/metal-day-page1.json")),
                                              QStringLiteral("MetalService.totalCount"), QJsonValue(232));
    const QByteArray page2 = test::fixture(QStringLiteral("portal/metal-day-page2.json"));
    // Page 3 is page 2 with another time in its first row. That one row tells the two apart once
    // the pages are joined.
    const QByteArray page3 = test::mutateJson(page2, QStringLiteral("MetalService.item[0].SDATE"), QJsonValue(QStringLiteral("20261212230000")));
    // The reply is chosen by page number and not by order of arrival, since pages 2 and 3 may
    // reach the server in either order. The handler refers to the page bodies above, so they must
    // outlive the requests.
    server.setHandler([&](const fake::FakeProviderServer::Request &request) -> std::optional<Reply> {
        if (request.path != kMetalPath)
            return std::nullopt;
        const QByteArray query = request.query;
        // The "&" ends the number, so that a page such as 20 would not match.
        if (query.contains("pageNo=2&"))
            return Reply::json(page2).delayedBy(500); // the last to come back
        return Reply::json(query.contains("pageNo=3&") ? page3 : page1);
    });
    // The client is called directly, because call() returns only when the exchange is over and
    // this test has to look at the state in between.
    std::optional<services::Outcome<Response>> got;
    MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Lead, [&got](services::Outcome<Response> day) { got = std::move(day); });
    ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kMetalPath).size() == 3; }));
    EXPECT_FALSE(got); // page 2 is still held: page 3 was asked beside it
    ASSERT_TRUE(test::waitUntil([&] { return got.has_value(); }));
    // There are two layers here: "got" holding a value means the handler was called, and *got
    // being true means that it was given a record.
    ASSERT_TRUE(*got);
    const auto &items = (*got)->metalService.item;
    // Page 1 brings 100 rows and pages 2 and 3 bring 32 each, so 164. The reported 232 set the
    // number of pages; the rows are those that came.
    ASSERT_EQ(items.size(), 164);
    EXPECT_EQ(items.at(100).sDate, QStringLiteral("20261212180000")); // page 2 first, though it came last
    // Index 132 is 100 + 32, the first row of page 3. Its stamp is Seoul time, so 23:00 becomes
    // 14:00 UTC in measuredAt.
    EXPECT_EQ(items.at(132).sDate, QStringLiteral("20261212230000"));
    // Each row's time is read as it is decoded.
    EXPECT_EQ(items.at(132).measuredAt, QDateTime(QDate(2026, 12, 12), QTime(14, 0), QTimeZone::utc()));
}

TEST_F(PortalClients, MetalDayOverPages)
{
    using Response = MetalMeasuring::MetalMeasuringResponse;
    const QByteArray page1 = test::fixture(QStringLiteral("portal/metal-day-page1.json"));
    const QByteArray page2 = test::fixture(QStringLiteral("portal/metal-day-page2.json"));
    const auto operation = [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Lead, h); };

    // The queued reply goes out once, to the first request. The reply given to call() then answers
    // the requests after it, so the order here is page 1, then page 2.
    server.enqueueReply(kMetalPath, Reply::json(page1));
    Outcome outcome;
    const auto day = call<Response>(kMetalPath, Reply::json(page2), operation, &outcome);
    ASSERT_TRUE(day);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[MetalMeasuring] Success, Receive [132 Count] is Metal Measuring Air API.")});
    ASSERT_EQ(day->metalService.item.size(), 132);
    // Eleven stations with twelve rows each make the 132. Counting by station would show a page
    // joined twice or rows lost even if the total happened to be right.
    QHash<qint64, int> perStation;
    for (const auto &item : day->metalService.item)
        ++perStation[item.stationCode];
    EXPECT_EQ(perStation.size(), 11);
    for (auto it = perStation.begin(); it != perStation.end(); ++it)
        EXPECT_EQ(it.value(), 12) << it.key();
    EXPECT_EQ(day->metalService.item.last().sDate, QStringLiteral("20261212220000"));
    const auto requests = server.requestsTo(kMetalPath);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(queryAfterKey(kMetalPath), "&pageNo=2&numOfRows=100&resultType=JSON&date=20210305&itemcode=90303&timecode=RH02");
    // A copy, because replace() changes the array in place. With the page number swapped, the two
    // queries must be equal to the last byte, key included.
    QByteArray first = requests[0].query;
    EXPECT_EQ(first.replace("pageNo=1", "pageNo=2"), requests[1].query);

    // What the later pages may do; a day is never handed on short.
    struct Case {
        const char *name;
        std::optional<Reply> firstPage; // nothing: the first page is the two-page fixture's
        Reply lastPage;
        int requests;
        // With -1 no record arrives, but the client still calls its handler, with an outcome that
        // holds none. The "failed" flag below checks this.
        int rows; // -1: the handler is not called
        const char *error;
    };
    // A page size of 0 cannot divide the total. With 100 taken instead, 132 rows still make two
    // pages.
    const QByteArray oneHundredRows = test::mutateJson(page1, QStringLiteral("MetalService.numOfRows"), QJsonValue(0));
    // A later page that fails in whatever way fails the whole day: the 100 rows already received
    // are not handed on. The last two cases end after one request: a total of 0 needs no second
    // page and gives an empty day, while a total of 1e9 is refused as a decoding error before
    // another page is asked for.
    const Case cases[] = {
        {"second page fails", std::nullopt, Reply::empty(500), 2, -1,
         "[MetalMeasuring] Error, Colud't Receive Metal Measuring Air API."},
        {"second page cut short", std::nullopt, Reply::misbehave(fake::FakeProviderServer::Misbehaviour::TruncateBody, page2), 2, -1,
         "[MetalMeasuring] Error, Colud't Receive Metal Measuring Air API."},
        {"second page does not fit", std::nullopt, Reply::json(test::mutateJson(page2, QStringLiteral("MetalService.item[0].VALUE"), QJsonValue(QStringLiteral("x")))), 2, -1,
         "[MetalMeasuring] Error, Could't Serialization JSON."},
        {"second page is a quota error", std::nullopt, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), 2, -1,
         "[MetalMeasuring] Error, Colud't Receive Metal Measuring Air API."},
        {"no rows per page given: 100 assumed", Reply::json(oneHundredRows), Reply::json(page2), 2, 132, nullptr},
        {"an empty day", Reply::json(test::mutateJson(test::mutateJson(page1, QStringLiteral("MetalService.item"), QJsonValue(QJsonArray())), QStringLiteral("MetalService.totalCount"), QJsonValue(0))),
         Reply::json(page2), 1, 0, nullptr},
        {"a count beyond any day", Reply::json(test::mutateJson(page1, QStringLiteral("MetalService.totalCount"), QJsonValue(1e9))),
         Reply::json(page2), 1, -1, "[MetalMeasuring] Error, Could't Serialization JSON."},
    };
    for (const Case &c : cases) {
        // Requests from the case before would otherwise be counted in this one.
        server.clearRequests();
        server.enqueueReply(kMetalPath, c.firstPage.value_or(Reply::json(page1)));
        bool failed = false;
        // call() returns nothing both when the handler gets a failure and when it is never called.
        // The client's handler is wrapped here to tell the two apart.
        const auto got = call<Response>(kMetalPath, c.lastPage, [&failed](auto h) {
            MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Lead, [h, &failed](services::Outcome<Response> day) {
                // Read before the move on the next line, which may leave "day" without its
                // content.
                failed = !day;
                h(std::move(day));
            });
        }, &outcome);
        EXPECT_EQ(server.requestsTo(kMetalPath).size(), c.requests) << c.name;
        if (c.rows < 0) {
            EXPECT_FALSE(got) << c.name;
            EXPECT_TRUE(failed) << c.name;
            // A day that fails gives one error line and one failure, however many pages were asked
            // for.
            EXPECT_EQ(outcome.errors, QStringList{QString::fromUtf8(c.error)}) << c.name;
            EXPECT_EQ(outcome.failures.size(), 1) << c.name;
        } else {
            ASSERT_TRUE(got) << c.name;
            EXPECT_EQ(got->metalService.item.size(), c.rows) << c.name;
            EXPECT_TRUE(outcome.errors.isEmpty()) << c.name;
        }
    }
}

TEST_F(PortalClients, MeasuringStationsAndTimeUnit)
{
    // The raw values run from 1 to 11 in the order of allCases, so index 0 holds station 1 and
    // index 10 holds station 11.
    EXPECT_EQ(MetalMeasuring::allCases.size(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(MetalMeasuring::rawValue(MetalMeasuring::allCases[std::size_t(i)]), i + 1);
    // 0 and 12 lie just outside the range and give nothing; 11 is the last that names a station.
    EXPECT_EQ(MetalMeasuring::station(0), std::nullopt);
    EXPECT_EQ(MetalMeasuring::station(12), std::nullopt);
    EXPECT_EQ(MetalMeasuring::station(11), MetalMeasuring::MeasuringStation::ChungbukProvince);
    EXPECT_EQ(MetalMeasuring::station(7), MetalMeasuring::MeasuringStation::GyeonggiDoProvince);

    // The text is Seoul time and the result is seconds since the epoch, so 14:30 is compared with
    // 05:30 UTC.
    EXPECT_EQ(measuredSeconds(QStringLiteral("20210305143000")),
              double(QDateTime(QDate(2021, 3, 5), QTime(5, 30), Qt::UTC).toSecsSinceEpoch()));
    // The last two digits are taken as a fraction of a second: "25" adds 0.25 and not 25 seconds.
    EXPECT_EQ(measuredSeconds(QStringLiteral("20210305143025")),
              double(QDateTime(QDate(2021, 3, 5), QTime(5, 30), Qt::UTC).toSecsSinceEpoch()) + 0.25);
    // A text cut off after the hour and a null one both give 0.0 and one error line. The log is
    // cleared in each round so that the line can be compared as the only one.
    for (const QString &bad : {QStringLiteral("2021030514"), QString()}) {
        log->clear();
        EXPECT_EQ(measuredSeconds(bad), 0.0);
        EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[MetalMeasuingDelegate] Error, Could't transform DateFormat.")});
    }
}

// The two clients share one response type, so one fixture serves both. They differ in path and log
// name, and the method is called getFoodPoisoningIdx in both.
TEST_F(PortalClients, HealthIndexTwins)
{
    using Response = health::Response;
    const QByteArray good = test::fixture(QStringLiteral("portal/foodpoisoning.json"));
    Outcome outcome;
    const auto food = call<Response>(kFoodPath, Reply::json(good), [](auto h) {
        FoodPoisoning::getFoodPoisoningIdx(ServiceConfig::current(), QStringLiteral("1168000000"), kMarch5, h);
    }, &outcome);
    ASSERT_TRUE(food);
    EXPECT_EQ(food->response.body.items.item[0].today, QStringLiteral("55"));
    EXPECT_EQ(food->response.body.items.item[0].theDayAfterTomorrow, QStringLiteral("71"));
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[FoodPoisoning] Success, Receive [1 Count] is Food Poisoning API.")});
    // The time is cut to the hour, not rounded: 14:07 is sent as 2021030514.
    EXPECT_EQ(queryAfterKey(kFoodPath), "&pageNo=1&numOfRows=10&dataType=JSON&areaNo=1168000000&time=2021030514");

    call<Response>(kColdPath, Reply::json(good), [](auto h) {
        CommonCold::getFoodPoisoningIdx(ServiceConfig::current(), QStringLiteral("1168000000"), QDateTime(QDate(2021, 3, 5), QTime(0, 30)), h);
    }, &outcome);
    // The hour keeps two digits, so half past midnight ends in "00".
    EXPECT_EQ(queryAfterKey(kColdPath), "&pageNo=1&numOfRows=10&dataType=JSON&areaNo=1168000000&time=2021030500");
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[CommonCold] Success, Receive [1 Count] is Common Cold API.")});

    // The area code comes from another service: it can never add query pieces of its own.
    call<Response>(kColdPath, Reply::json(good), [](auto h) {
        CommonCold::getFoodPoisoningIdx(ServiceConfig::current(), QStringLiteral("11 68&serviceKey=evil"), kMarch5, h);
    });
    EXPECT_TRUE(queryAfterKey(kColdPath).contains("&areaNo=11%2068%26serviceKey%3Devil&time="));
    // The "=" inside the area code was sent as %3D, so the text "serviceKey=" is found once, in
    // the real key piece.
    EXPECT_EQ(server.requestsTo(kColdPath).last().query.count("serviceKey="), 1);

    // The index values are texts: the number 55 is refused, while an empty text is accepted. A
    // resultCode of "03" still decodes, so a caller who cares about it has to look at the header.
    expectMutations<Response>(kFoodPath, good, [](auto h) { FoodPoisoning::getFoodPoisoningIdx(ServiceConfig::current(), QStringLiteral("1168000000"), kMarch5, h); }, {
        {"response.body.items.item[0].today", QJsonValue(55), false},
        {"response.body.items.item[0].today", QJsonValue(QString()), true},
        {"response.body.dataType", std::nullopt, false},
        {"response.body.items", QJsonValue(QJsonArray()), false},
        {"response.body.items.item", QJsonValue(QJsonObject()), false},
        {"response.header.resultCode", QJsonValue(QStringLiteral("03")), true},
    }, "FoodPoisoning", "[FoodPoisoning] Error, Could't Serialization JSON.");
}

TEST_F(PortalClients, WaterFacilityList)
{
    using Response = WaterFcltyList::WaterFcltyListResponse;
    const QByteArray good = test::fixture(QStringLiteral("portal/fcltylist.json"));
    const auto operation = [](auto h) { WaterFcltyList::getWaterFcltyList(ServiceConfig::current(), h); };
    Outcome outcome;
    const auto reply = call<Response>(kFcltyPath, Reply::json(good), operation, &outcome);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->body.items.size(), 2);
    EXPECT_EQ(reply->body.items[0].fcltyMngNm, QStringLiteral("뚝도정수장"));
    EXPECT_EQ(reply->body.items[1].sujCode, 334);
    EXPECT_EQ(queryAfterKey(kFcltyPath), "&fcltyDivCode=2&numOfRows=100&pageNo=1&_type=json");
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[WaterFcltyList] Success, Receive [2 Count] is WaterFcltyList API.")});

    // 250 reported, 100 listed: the hundred arrive, the count is the reported one, no second page.
    QJsonArray hundred;
    // The rows need both fields to decode. Their codes are 0 to 99.
    for (int i = 0; i < 100; ++i)
        hundred.append(QJsonObject{{QStringLiteral("fcltyMngNm"), QStringLiteral("정수장%1").arg(i)}, {QStringLiteral("sujCode"), i}});
    const QByteArray big = test::mutateJson(test::mutateJson(good, QStringLiteral("response.body.items.item"), QJsonValue(hundred)),
                                            QStringLiteral("response.body.totalCount"), QJsonValue(250));
    server.clearRequests();
    const auto many = call<Response>(kFcltyPath, Reply::json(big), operation, &outcome);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->body.items.size(), 100);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[WaterFcltyList] Success, Receive [250 Count] is WaterFcltyList API.")});
    // This counts requests to every path. Unlike the metal client, this one does not go on to
    // further pages when the total is larger than the list.
    EXPECT_EQ(server.requests().size(), 1);

    // The list may be an array, a lone object or, for no rows, an empty text in place of "items";
    // other text there is refused. A code may be a number or a text made up of digits, so "333"
    // passes while "33a" and true do not.
    expectMutations<Response>(kFcltyPath, good, operation, {
        {"response.body.items.item", QJsonValue(QJsonObject{{QStringLiteral("fcltyMngNm"), QStringLiteral("a")}, {QStringLiteral("sujCode"), 1}}), true},
        {"response.body.items.item", QJsonValue(QJsonArray{QJsonObject{{QStringLiteral("fcltyMngNm"), QStringLiteral("a")}, {QStringLiteral("sujCode"), 1}}}), true},
        {"response.body.items.item[0].sujCode", QJsonValue(QStringLiteral("333")), true},
        {"response.body.items.item[0].sujCode", QJsonValue(QStringLiteral("33a")), false},
        {"response.body.items.item[0].sujCode", QJsonValue(true), false},
        {"response.body.items", QJsonValue(QString()), true},
        {"response.body.items", QJsonValue(QStringLiteral("x")), false},
        {"response.body.totalCount", std::nullopt, false},
    }, "WaterFcltyList", "[WaterFcltyList] Error, Could't Serialization JSON.");
}

TEST_F(PortalClients, WaterQualityListLenientValues)
{
    using Response = WaterQualityList::WaterQualityListResponse;
    const QByteArray good = test::fixture(QStringLiteral("portal/waterquality.json"));
    const auto operation = [](auto h) { WaterQualityList::getWaterQualityList(ServiceConfig::current(), kMarch5, kMarch5, 333, h); };
    Outcome outcome;
    const auto reply = call<Response>(kQualityPath, Reply::json(good), operation, &outcome);
    ASSERT_TRUE(reply);
    // With the same day at both ends, the hours 00 to 24 cover the whole of it. fcltyMngNo is sent
    // with no value, not left out.
    EXPECT_EQ(queryAfterKey(kQualityPath),
              "&stDt=2021-03-05&stTm=00&edDt=2021-03-05&edTm=24&fcltyMngNo=&sujCode=333&liIndDiv=1&numOfRows=50&pageNo=1&_type=json");
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[WaterQualityList] Success, Receive [2 Count] is WaterQualityList API.")});
    ASSERT_EQ(reply->body.items.size(), 2);
    EXPECT_EQ(reply->body.items[0].clVal, 0.54);
    EXPECT_EQ(reply->body.items[0].phVal, 7.1);  // a number given as text
    EXPECT_EQ(reply->body.items[0].occrrncDt, 2021030514);
    // This number is above 2147483647, the largest signed 32-bit value, so the field needs a wider
    // type.
    EXPECT_EQ(reply->body.items[0].fcltyMngNo, 4000000010);
    EXPECT_EQ(reply->body.items[1].clVal, 0.0);  // "-"
    EXPECT_EQ(reply->body.items[1].tbVal, 0.0);  // null

    // A code of 0 is sent like any other and does not drop the parameter.
    call<Response>(kQualityPath, Reply::json(good), [](auto h) { WaterQualityList::getWaterQualityList(ServiceConfig::current(), kMarch5, kMarch5, 0, h); });
    EXPECT_TRUE(queryAfterKey(kQualityPath).contains("&sujCode=0&"));

    // What cannot be read as a number becomes 0.0 and does not fail the reply. Even a leading
    // space is enough: " 0.54" gives 0.0. So clVal alone does not tell a measured zero from a
    // missing value.
    const struct {
        std::optional<QJsonValue> clVal;
        double expected;
    } lenient[] = {
        {QJsonValue(0.54), 0.54}, {QJsonValue(QStringLiteral("0.54")), 0.54}, {QJsonValue(QString()), 0.0},
        {QJsonValue(QStringLiteral("-")), 0.0}, {QJsonValue(QStringLiteral(" 0.54")), 0.0}, {kNull, 0.0},
        {std::nullopt, 0.0}, {QJsonValue(true), 0.0}, {QJsonValue(QJsonArray{1}), 0.0},
    };
    for (const auto &c : lenient) {
        const auto r = call<Response>(kQualityPath, Reply::json(test::mutateJson(good, QStringLiteral("response.body.items.item[0].clVal"), c.clVal)), operation);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body.items[0].clVal, c.expected);
    }
}

// A strict field that does not fit: the error is printed to standard output (outside the log)
// before the decoding line, the handler is not called, and the record carries the same reason.
TEST_F(PortalClients, WaterQualityListDecodingFailureIsPrinted)
{
    using Response = WaterQualityList::WaterQualityListResponse;
    const QByteArray good = test::fixture(QStringLiteral("portal/waterquality.json"));
    Outcome outcome;
    // Declared outside the captured block so that they can still be checked once the output is
    // back.
    std::optional<Response> r1, r2;
    const QByteArray text = test::captureStandardOutput([&] {
        r1 = call<Response>(kQualityPath, Reply::json(test::mutateJson(good, QStringLiteral("response.body.items.item[0].occrrncDt"), QJsonValue(QStringLiteral("2021-03-05")))),
                            [](auto h) { WaterQualityList::getWaterQualityList(ServiceConfig::current(), kMarch5, kMarch5, 333, h); }, &outcome);
        // An empty object counts as one row with its fields missing, so it does not decode either.
        // No Outcome is passed, which leaves the one from the first call for the checks below.
        r2 = call<Response>(kQualityPath, Reply::json(test::mutateJson(good, QStringLiteral("response.body.items.item"), QJsonValue(QJsonObject()))),
                            [](auto h) { WaterQualityList::getWaterQualityList(ServiceConfig::current(), kMarch5, kMarch5, 333, h); });
    });
    EXPECT_FALSE(r1);
    EXPECT_FALSE(r2);
    EXPECT_EQ(outcome.errors, QStringList{QStringLiteral("[WaterQualityList] Error, Could't Serialization JSON.")});
    // Two failing replies, one printed line each.
    EXPECT_EQ(text.count('\n'), 2);
    EXPECT_TRUE(text.startsWith("WaterQualityList: the reply does not fit: response.body.items.item[0].occrrncDt: not an integer\n"))
        << text.constData();
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].kind, services::Failure::Kind::Decoding);
    EXPECT_EQ(outcome.failures[0].detail, QStringLiteral("response.body.items.item[0].occrrncDt: not an integer"));
}

// The portal key reaches the wire percent-encoded exactly once, whichever form the user
// pasted: an encoded key verbatim, a decoded one encoded, a new hex key as it is. Failure
// records mask every form.
TEST_F(PortalClients, PortalKeyIsEncodedOnce)
{
    // A second encoding would turn "%2B" into "%252B", and no encoding would send a bare "+", so
    // the first two keys have to end in the same bytes. The hex key has nothing to encode.
    const struct {
        const char *configured;
        const char *onTheWire;
    } cases[] = {
        {"TEST%2BKEY%2Fmade%2Bup%3D%3D", "TEST%2BKEY%2Fmade%2Bup%3D%3D"},
        {"TEST+KEY/made+up==", "TEST%2BKEY%2Fmade%2Bup%3D%3D"},
        {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
         "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"},
    };
    const QByteArray good = test::fixture(QStringLiteral("portal/metal.json"));
    for (const auto &c : cases) {
        // The change is made to a copy and then set as current. The clients are handed
        // ServiceConfig::current() at the time of the call, so this must come before the calls
        // below.
        ServiceConfig config = ServiceConfig::current();
        config.portalServiceKey = QString::fromLatin1(c.configured);
        ServiceConfig::setCurrent(config);
        server.clearRequests();
        call<MetalMeasuring::MetalMeasuringResponse>(kMetalPath, Reply::json(good), [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Lead, h); });
        ASSERT_EQ(server.requestsTo(kMetalPath).size(), 1) << c.configured;
        // The closing "&" makes sure that the value ends where the key does.
        EXPECT_TRUE(server.requestsTo(kMetalPath).first().query.startsWith(QByteArray("serviceKey=") + c.onTheWire + "&")) << c.configured;
        // An error page that echoes the request shows no form of the key.
        Outcome outcome;
        // The error page holds the key in both its encoded and its configured form, and each has
        // to come out as "[key]" in the failure detail.
        call<MetalMeasuring::MetalMeasuringResponse>(kMetalPath, Reply::text(QByteArray("bad key ") + c.onTheWire + " / " + c.configured, "text/plain", 400),
                                                     [](auto h) { MetalMeasuring::measuringMetalAir(ServiceConfig::current(), kMarch5, MetalMeasuring::Metal::Lead, h); }, &outcome);
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures.front().detail, QStringLiteral("HTTP 400: bad key [key] / [key]")) << c.configured;
    }
}

// Today's K-water replies: one row as a lone object, no rows as an empty text, codes as
// numbers or texts, and a word in place of a value ("점검중"), which is no measurement.
TEST_F(PortalClients, WaterQualityListTodaysShapes)
{
    using Response = WaterQualityList::WaterQualityListResponse;
    const QByteArray good = test::fixture(QStringLiteral("portal/waterquality.json"));
    const auto operation = [](auto h) { WaterQualityList::getWaterQualityList(ServiceConfig::current(), kMarch5, kMarch5, 333, h); };

    const auto single = call<Response>(kQualityPath, Reply::json(test::fixture(QStringLiteral("portal/waterquality-single.json"))), operation);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->body.items.size(), 1);
    EXPECT_EQ(single->body.items[0].occrrncDt, 2021030514);   // a text of digits
    EXPECT_EQ(single->body.items[0].fcltyMngNo, 4000000010);
    EXPECT_EQ(single->body.items[0].clVal, 0.0);
    // A word leaves the value at 0.0 and is kept in the field's reason, which is how a caller
    // tells this zero from a measured one. An empty reason, as for ph below, means that no word
    // was given.
    EXPECT_EQ(single->body.items[0].clReason, QStringLiteral("점검중"));
    EXPECT_TRUE(single->body.items[0].phReason.isEmpty());

    const auto none = call<Response>(kQualityPath, Reply::json(test::fixture(QStringLiteral("portal/waterquality-empty.json"))), operation);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->body.items.isEmpty());

    // The spaces around a word are cut off before it is kept. A dash, an empty text and a missing
    // field all give 0.0 without a reason, so they look the same as a measured zero.
    const struct {
        std::optional<QJsonValue> value;
        double expected;
        const char *reason;
    } values[] = {
        {QJsonValue(0.54), 0.54, ""},       {QJsonValue(QStringLiteral("0.54")), 0.54, ""},
        {QJsonValue(QStringLiteral("점검중")), 0.0, "점검중"}, {QJsonValue(QStringLiteral(" 점검중 ")), 0.0, "점검중"},
        {QJsonValue(QStringLiteral("-")), 0.0, ""}, {QJsonValue(QString()), 0.0, ""}, {std::nullopt, 0.0, ""},
    };
    for (const auto &v : values) {
        const auto r = call<Response>(kQualityPath, Reply::json(test::mutateJson(good, QStringLiteral("response.body.items.item[0].tbVal"), v.value)), operation);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body.items[0].tbVal, v.expected);
        EXPECT_EQ(r->body.items[0].tbReason, QString::fromUtf8(v.reason));
    }
}
