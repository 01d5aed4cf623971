// SPDX-License-Identifier: GPL-3.0-or-later
// The UV index and the pollen risk over real HTTP, and the issue arithmetic.
#include "services/LivingIndex.h"

#include "support/TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using living::Index;

namespace {

const QString kUvPath = QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5");
const QString kOakPath = QStringLiteral("/1360000/HealthWthrIdxServiceV3/getOakPollenRiskIdxV3");

// A moment given in Seoul's time, built in UTC so that the machine's zone plays no part.
QDateTime seoulTime(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Asia/Seoul")).toUTC();
}

class LivingIndexTest : public test::ProviderTest
{
protected:
    std::optional<living::Reply> call(Index index, const Reply &reply, const QDateTime &now, Outcome *outcome = nullptr)
    {
        std::optional<living::Reply> got;
        const Outcome o = exchange(index == Index::UV ? kUvPath : kOakPath, reply, [&](auto handled) {
            living::request(ServiceConfig::current(), index, QStringLiteral("1100000000"), now, test::onRecord([&got, handled](living::Reply r) {
                got = std::move(r);
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }

    QByteArray queryAfterKey(const QString &path, int which = -1) const
    {
        const auto requests = server.requestsTo(path);
        if (requests.isEmpty())
            return {};
        const QByteArray query = (which < 0 ? requests.last() : requests.at(which)).query;
        return query.mid(query.indexOf('&'));
    }
};

} // namespace

TEST(LivingIndexIssues, LatestAndPreviousIssueInSeoul)
{
    const struct {
        QDateTime now;
        const char *uv;
        const char *pollen;
    } cases[] = {
        {seoulTime(2026, 12, 13, 2, 59), "2026121300", "2026121218"},
        {seoulTime(2026, 12, 13, 6, 0), "2026121306", "2026121306"},
        {seoulTime(2026, 12, 13, 17, 59), "2026121315", "2026121306"},
        {seoulTime(2026, 12, 13, 18, 0), "2026121318", "2026121318"},
        {seoulTime(2026, 12, 13, 23, 59), "2026121321", "2026121318"},
        {seoulTime(2027, 1, 1, 2, 0), "2027010100", "2026123118"},
        {seoulTime(2026, 3, 1, 5, 0), "2026030103", "2026022818"},
    };
    // The same issues whatever zone the machine is set to.
    for (const char *zone : {"Asia/Seoul", "America/Los_Angeles", "UTC"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (const auto &c : cases) {
            EXPECT_EQ(living::issueText(living::latestIssue(Index::UV, c.now)), QLatin1String(c.uv)) << zone << ' ' << c.uv;
            EXPECT_EQ(living::issueText(living::latestIssue(Index::OakPollen, c.now)), QLatin1String(c.pollen)) << zone << ' ' << c.pollen;
            EXPECT_EQ(living::seoulDate(c.now), QDate::fromString(QString::fromLatin1(c.uv).left(8), QStringLiteral("yyyyMMdd"))) << zone;
        }
    }
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    EXPECT_EQ(living::issueText(living::previousIssue(Index::UV, living::latestIssue(Index::UV, seoulTime(2026, 12, 13, 1, 0)))),
              QStringLiteral("2026121221"));
    EXPECT_EQ(living::issueText(living::previousIssue(Index::PinePollen, living::latestIssue(Index::PinePollen, seoulTime(2026, 4, 1, 7, 0)))),
              QStringLiteral("2026033118"));
}

// The steps of one issue across midnight: each day's largest step, empty steps left out.
TEST_F(LivingIndexTest, UvDaysAreTheLargestStepOfEachDay)
{
    Outcome outcome;
    const auto reply = call(Index::UV, Reply::json(test::fixture(QStringLiteral("portal/uv.json"))), seoulTime(2026, 12, 13, 7, 10), &outcome);
    ASSERT_TRUE(reply);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[UVIndex] Success, Receive [1 Count] is UV Index API.")});
    EXPECT_EQ(queryAfterKey(kUvPath), "&pageNo=1&numOfRows=10&dataType=JSON&areaNo=1100000000&time=2026121306");
    ASSERT_EQ(reply->items.size(), 1);
    const auto &item = reply->items.first();
    EXPECT_EQ(item.steps.value(75), QString());
    const auto days = living::days(Index::UV, item, QDate(2026, 12, 13));
    EXPECT_EQ(days[0], 4); // h15, 21:00 today; h18 (00:00) is tomorrow's
    EXPECT_EQ(days[1], 5);
    EXPECT_EQ(days[2], 3);
    // The day after, seen from tomorrow, is beyond the steps' end: nothing.
    EXPECT_EQ(living::days(Index::UV, item, QDate(2026, 12, 14))[2], std::nullopt);

    // The operation's path is configuration: the earlier V4 answers the same.
    ServiceConfig config = ServiceConfig::current();
    config.uvIndexPath = QStringLiteral("/1360000/LivingWthrIdxServiceV4/getUVIdxV4");
    ServiceConfig::setCurrent(config);
    server.setReply(config.uvIndexPath, Reply::json(test::fixture(QStringLiteral("portal/uv.json"))));
    bool got = false;
    living::request(ServiceConfig::current(), Index::UV, QStringLiteral("1100000000"), seoulTime(2026, 12, 13, 7, 10), test::onRecord([&got](living::Reply) { got = true; }));
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(got);
    EXPECT_EQ(server.requestsTo(config.uvIndexPath).size(), 1);
}

// An issue not yet published (03) is asked once more, for the issue before; never a third time.
TEST_F(LivingIndexTest, AnUnpublishedIssueFallsBackOnce)
{
    const Reply noData = Reply::json(test::fixture(QStringLiteral("portal/no-data.json")));
    server.enqueueReply(kUvPath, noData);
    Outcome outcome;
    auto reply = call(Index::UV, Reply::json(test::fixture(QStringLiteral("portal/uv.json"))), seoulTime(2026, 12, 13, 9, 1), &outcome);
    ASSERT_TRUE(reply);
    ASSERT_EQ(server.requestsTo(kUvPath).size(), 2);
    EXPECT_TRUE(queryAfterKey(kUvPath, 0).endsWith("&time=2026121309"));
    EXPECT_TRUE(queryAfterKey(kUvPath, 1).endsWith("&time=2026121306"));
    EXPECT_EQ(living::issueText(reply->issue), QStringLiteral("2026121306"));
    EXPECT_TRUE(outcome.errors.isEmpty());

    server.clearRequests();
    reply = call(Index::UV, noData, seoulTime(2026, 12, 13, 9, 1));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->noData);
    EXPECT_EQ(server.requestsTo(kUvPath).size(), 2);
}

TEST_F(LivingIndexTest, PollenInSeasonAfterTheEveningIssueAndOutOfSeason)
{
    const QByteArray oak = test::fixture(QStringLiteral("portal/pollen-oak.json"));
    Outcome outcome;
    auto reply = call(Index::OakPollen, Reply::json(oak), seoulTime(2026, 4, 18, 9, 0), &outcome);
    ASSERT_TRUE(reply);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[OakPollen] Success, Receive [1 Count] is Oak Pollen Risk API.")});
    EXPECT_TRUE(queryAfterKey(kOakPath).endsWith("&time=2026041806"));
    EXPECT_EQ(living::days(Index::OakPollen, reply->items.first(), QDate(2026, 4, 18)), (std::array<std::optional<qint64>, 3>{1, 2, 3}));

    // After the 18 o'clock issue today is empty.
    reply = call(Index::OakPollen, Reply::json(test::mutateJson(oak, QStringLiteral("response.body.items.item[0].today"), QJsonValue(QString()))),
                 seoulTime(2026, 4, 18, 19, 0));
    ASSERT_TRUE(reply);
    EXPECT_EQ(living::days(Index::OakPollen, reply->items.first(), QDate(2026, 4, 18))[0], std::nullopt);

    // Out of season: an answer, not a failure.
    reply = call(Index::OakPollen, Reply::json(test::fixture(QStringLiteral("portal/pollen-off-season.json"))), seoulTime(2026, 12, 13, 9, 0), &outcome);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->outOfSeason);
    EXPECT_TRUE(outcome.errors.isEmpty());
    EXPECT_TRUE(outcome.failures.isEmpty());
}

TEST_F(LivingIndexTest, PortalErrorsAreFailuresWithTheirCode)
{
    const struct {
        Reply reply;
        const char *line;
        const char *code;
    } cases[] = {
        {Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), "[UVIndex] Error, Colud't Receive UV Index API.", "22"},
        {Reply::xml(test::fixture(QStringLiteral("portal/error-12.xml"))), "[UVIndex] Error, Colud't Receive UV Index API.", "12"},
        {Reply::json(test::mutateJson(test::fixture(QStringLiteral("portal/uv.json")), QStringLiteral("response.body.items.item[0].h3"), QJsonValue(3))),
         "[UVIndex] Error, Couldn't Serialization JSON.", ""},
    };
    for (const auto &c : cases) {
        Outcome outcome;
        EXPECT_FALSE(call(Index::UV, c.reply, seoulTime(2026, 12, 13, 10, 0), &outcome)) << c.line;
        EXPECT_EQ(outcome.errors, QStringList{QString::fromLatin1(c.line)});
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures.front().service, QStringLiteral("UVIndex"));
        EXPECT_EQ(outcome.failures.front().code, QString::fromLatin1(c.code));
    }
}
