// SPDX-License-Identifier: GPL-3.0-or-later
// The weather service's mid-term forecast over real HTTP: the issue arithmetic, the land and
// temperature replies of either issue read for whatever days they carry, an issue not yet out,
// and a reply that is not the region's.
#include "services/MidTermForecast.h"

#include "core/Clock.h"
#include "support/TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using midterm::Operation;

namespace {

const QString kBase = QStringLiteral("/1360000/MidFcstInfoService/");

QDateTime seoulTime(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Asia/Seoul")).toUTC();
}

QString issueText(const QDateTime &issue)
{
    return issue.toTimeZone(QTimeZone("Asia/Seoul")).toString(QStringLiteral("yyyyMMddHHmm"));
}

class MidTermForecastTest : public test::ProviderTest
{
protected:
    std::optional<midterm::Reply> call(Operation operation, const QString &region, const Reply &reply, const QDateTime &now, Outcome *outcome = nullptr)
    {
        std::optional<midterm::Reply> got;
        const Outcome o = exchange(kBase + midterm::operationName(operation), reply, [&](auto handled) {
            midterm::request(ServiceConfig::current(), operation, region, now, test::onRecord([&got, handled](midterm::Reply r) {
                got = std::move(r);
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }
    QByteArray query(Operation operation, int which = -1) const
    {
        const auto requests = server.requestsTo(kBase + midterm::operationName(operation));
        return requests.isEmpty() ? QByteArray() : (which < 0 ? requests.last() : requests.at(which)).query;
    }
};

} // namespace

// Issued at 06:00 and 18:00 in Seoul, out ten minutes later; before 06:10 the day before's 18:00.
TEST(MidTermIssues, TheNewestIssueOutInSeoul)
{
    const std::pair<QDateTime, const char *> cases[] = {
        {seoulTime(2026, 12, 13, 6, 9), "202612121800"},  {seoulTime(2026, 12, 13, 6, 10), "202612130600"},
        {seoulTime(2026, 12, 13, 18, 9), "202612130600"}, {seoulTime(2026, 12, 13, 18, 10), "202612131800"},
        {seoulTime(2027, 1, 1, 3, 0), "202612311800"},
    };
    for (const auto &[now, issue] : cases)
        EXPECT_EQ(issueText(midterm::latestIssue(now)), QString::fromLatin1(issue)) << now.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(issueText(midterm::previousIssue(seoulTime(2026, 12, 13, 6, 0))), QStringLiteral("202612121800"));
}

// The 06:00 issue's land reply: its days from the fourth (and a second and third it still carries), the
// halves to the seventh, one value each to the tenth; chances of rain as numbers and as texts.
// The 18:00 issue's starts at the fifth. The query: the key first, the region and the issue.
TEST_F(MidTermForecastTest, LandRepliesOfEitherIssueAreReadForTheDaysTheyCarry)
{
    Outcome outcome;
    auto reply = call(Operation::Land, QStringLiteral("11B00000"), Reply::json(test::fixture(QStringLiteral("kma/mid-land-0600.json"))),
                      seoulTime(2026, 12, 13, 7, 0), &outcome);
    ASSERT_TRUE(reply);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[MidLandFcst] Success, Receive [9 Count] is Mid-term Land Forecast API.")});
    const QByteArray q = query(Operation::Land);
    EXPECT_TRUE(q.startsWith("serviceKey=")) << q.constData();
    EXPECT_TRUE(q.endsWith("&pageNo=1&numOfRows=10&dataType=JSON&regId=11B00000&tmFc=202612130600")) << q.constData();
    EXPECT_EQ(issueText(reply->issue), QStringLiteral("202612130600"));
    ASSERT_EQ(reply->land.size(), 9);
    EXPECT_EQ(reply->land.first().offset, 2);
    const midterm::LandDay &fourth = reply->land.at(2);
    EXPECT_EQ(fourth.offset, 4);
    EXPECT_EQ(fourth.skyMorning, QStringLiteral("맑음"));
    EXPECT_EQ(fourth.skyAfternoon, QStringLiteral("구름많음"));
    EXPECT_EQ(fourth.rainMorning, 10);
    EXPECT_EQ(reply->land.at(3).rainMorning, 20); // written as a text
    EXPECT_EQ(reply->land.at(4).rainAfternoon, 70);
    const midterm::LandDay &ninth = reply->land.at(7);
    EXPECT_EQ(ninth.offset, 9);
    EXPECT_FALSE(ninth.skyMorning);
    EXPECT_EQ(ninth.sky, QStringLiteral("흐리고 소나기"));
    EXPECT_EQ(ninth.rain, 60);
    EXPECT_EQ(reply->land.last().offset, 10);

    reply = call(Operation::Land, QStringLiteral("11B00000"), Reply::json(test::fixture(QStringLiteral("kma/mid-land-1800.json"))),
                 seoulTime(2026, 12, 13, 19, 0));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(query(Operation::Land).endsWith("&tmFc=202612131800"));
    ASSERT_EQ(reply->land.size(), 6);
    EXPECT_EQ(reply->land.first().offset, 5);
    EXPECT_TRUE(reply->land.first().skyMorning);
}

// The temperature reply: each day's low and high, a null one missing, a text one read.
TEST_F(MidTermForecastTest, TemperatureRepliesReadEachDaysLowAndHigh)
{
    const auto reply = call(Operation::Temperature, QStringLiteral("11B10101"), Reply::json(test::fixture(QStringLiteral("kma/mid-ta-0600.json"))),
                            seoulTime(2026, 12, 13, 7, 0));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->temperatures.size(), 9);
    EXPECT_EQ(reply->temperatures.first().offset, 2);
    EXPECT_EQ(reply->temperatures.at(2).offset, 4);
    EXPECT_EQ(reply->temperatures.at(2).minimum, -6.0);
    EXPECT_EQ(reply->temperatures.at(2).maximum, 3.0);
    EXPECT_EQ(reply->temperatures.at(7).offset, 9);
    EXPECT_FALSE(reply->temperatures.at(7).maximum); // null
    EXPECT_EQ(reply->temperatures.at(7).minimum, -7.0);
    EXPECT_EQ(reply->temperatures.last().minimum, -4.0); // "-4"
}

// Before the issue is out the service says 03 (or lists nothing): the issue before, once; never
// a third time. A reply for another region is no reply for this one.
TEST_F(MidTermForecastTest, AnIssueNotYetOutFallsBackOnceAndAnotherRegionIsRefused)
{
    const QString path = kBase + QStringLiteral("getMidTa");
    server.enqueueReply(path, Reply::json(test::fixture(QStringLiteral("kma/no-data.json"))));
    auto reply = call(Operation::Temperature, QStringLiteral("11B10101"), Reply::json(test::fixture(QStringLiteral("kma/mid-ta-0600.json"))),
                      seoulTime(2026, 12, 13, 18, 15));
    ASSERT_TRUE(reply);
    ASSERT_EQ(server.requestsTo(path).size(), 2);
    EXPECT_TRUE(query(Operation::Temperature, 0).endsWith("&tmFc=202612131800"));
    EXPECT_TRUE(query(Operation::Temperature, 1).endsWith("&tmFc=202612130600"));
    EXPECT_EQ(issueText(reply->issue), QStringLiteral("202612130600"));

    server.clearRequests();
    reply = call(Operation::Temperature, QStringLiteral("11B10101"), Reply::json(test::fixture(QStringLiteral("kma/no-data.json"))),
                 seoulTime(2026, 12, 13, 18, 15));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->noData);
    EXPECT_EQ(server.requestsTo(path).size(), 2);

    Outcome outcome;
    reply = call(Operation::Temperature, QStringLiteral("11H20201"), Reply::json(test::fixture(QStringLiteral("kma/mid-ta-0600.json"))),
                 seoulTime(2026, 12, 13, 7, 0), &outcome);
    EXPECT_FALSE(reply);
    EXPECT_EQ(outcome.errors, QStringList{QStringLiteral("[MidTa] Error, Couldn't Decode Mid-term Temperature JSON.")});
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures.front().kind, services::Failure::Kind::Decoding);
}

// A chance of rain that is no per cent, or a sky that is no text, does not fit.
TEST_F(MidTermForecastTest, AFieldThatDoesNotFitIsADecodingFailure)
{
    for (const auto &[field, value] : {std::pair{"rnSt4Am", QJsonValue(140)}, std::pair{"rnSt8", QJsonValue(QStringLiteral("many"))},
                                       std::pair{"wf5Pm", QJsonValue(3)}}) {
        Outcome outcome;
        const auto reply = call(Operation::Land, QStringLiteral("11B00000"),
                                Reply::json(test::mutateJson(test::fixture(QStringLiteral("kma/mid-land-0600.json")),
                                                             QStringLiteral("response.body.items.item[0].") + QLatin1String(field), value)),
                                seoulTime(2026, 12, 13, 7, 0), &outcome);
        EXPECT_FALSE(reply) << field;
        EXPECT_EQ(outcome.errors, QStringList{QStringLiteral("[MidLandFcst] Error, Couldn't Decode Mid-term Land Forecast JSON.")}) << field;
    }
}
