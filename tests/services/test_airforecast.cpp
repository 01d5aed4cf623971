// SPDX-License-Identifier: GPL-3.0-or-later
// AirKorea's daily and weekly forecasts and the advisories over real HTTP, with real-shaped replies.
#include "services/AirForecast.h"

#include "support/TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

const QString kDailyPath = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth");
const QString kWeeklyPath = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth");
const QString kAdvisoryPath = QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo");
const QDate kDay(2026, 12, 13);

class AirForecastTest : public test::ProviderTest
{
protected:
    template<class Record, class Call> std::optional<Record> call(const QString &path, const Reply &reply, Call start, Outcome *outcome = nullptr)
    {
        std::optional<Record> got;
        const Outcome o = exchange(path, reply, [&](auto handled) {
            start(test::onRecord([&got, handled](Record record) {
                got = std::move(record);
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }
    std::optional<forecast::DailyReply> daily(const Reply &reply, Outcome *outcome = nullptr)
    {
        return call<forecast::DailyReply>(kDailyPath, reply, [](auto handler) { forecast::getDailyForecast(ServiceConfig::current(), kDay, forecast::Pollutant::PM10, handler); }, outcome);
    }
};

} // namespace

// The request: today's date, the pollutant's code with its capital I, JSON, the key once encoded.
TEST_F(AirForecastTest, DailyRequestAndNewestIssuePerDay)
{
    const auto reply = daily(Reply::json(test::fixture(QStringLiteral("airkorea/forecast-daily.json"))));
    ASSERT_TRUE(reply);
    const QByteArray query = server.requestsTo(kDailyPath).last().query;
    for (const char *piece : {"returnType=json", "searchDate=2026-12-13", "InformCode=PM10", "numOfRows=100", "pageNo=1"})
        EXPECT_TRUE(query.contains(piece)) << piece << " in " << query.constData();

    const QList<forecast::DayForecast> days = forecast::newestByDay(reply->body.items, forecast::Pollutant::PM10);
    ASSERT_EQ(days.size(), 3);
    // Two issues for the 13th and the 14th: the 11 o'clock one wins over the 05 o'clock one.
    EXPECT_EQ(days[0].day, kDay);
    EXPECT_EQ(days[0].issued, QStringLiteral("2026-12-13 11시 발표"));
    EXPECT_EQ(days[0].issuedAt, QDateTime(kDay, QTime(11, 0), QTimeZone("Asia/Seoul")));
    EXPECT_EQ(days[0].grades.value(QStringLiteral("서울")), QStringLiteral("좋음"));
    EXPECT_EQ(days[0].grades.value(QStringLiteral("경기북부")), QStringLiteral("보통"));
    EXPECT_EQ(days[1].grades.value(QStringLiteral("서울")), QStringLiteral("나쁨"));
    EXPECT_EQ(days[1].grades.value(QStringLiteral("제주")), QStringLiteral("예보없음"));
    EXPECT_TRUE(days[1].overall.contains(QStringLiteral("수도권은 '나쁨'")));
    EXPECT_EQ(days[1].grades.size(), 19);
    // The day after, from the day before's 17 o'clock issue, names no 제주.
    EXPECT_FALSE(days[2].grades.contains(QStringLiteral("제주")));
    EXPECT_EQ(forecast::newestByDay(reply->body.items, forecast::Pollutant::PM25).size(), 0);
}

TEST(AirForecastText, RegionGradesAndIssueTimes)
{
    const auto grades = forecast::regionGrades(QStringLiteral(" 서울 : 보통,제주:좋음 , 전남 : , 잘못된 조각, : 나쁨"));
    EXPECT_EQ(grades.size(), 2);
    EXPECT_EQ(grades.value(QStringLiteral("서울")), QStringLiteral("보통"));
    EXPECT_EQ(grades.value(QStringLiteral("제주")), QStringLiteral("좋음"));
    EXPECT_EQ(forecast::issueTime(QStringLiteral("2026-12-13 05시 발표")).time(), QTime(5, 0));
    EXPECT_FALSE(forecast::issueTime(QStringLiteral("2026-12-13 발표")).isValid());
    EXPECT_FALSE(forecast::issueTime(QStringLiteral("2026-12-13 25시 발표")).isValid());
    // Ozone from April to October only.
    EXPECT_FALSE(forecast::inSeason(forecast::Pollutant::O3, kDay));
    EXPECT_TRUE(forecast::inSeason(forecast::Pollutant::O3, QDate(2026, 6, 1)));
    EXPECT_TRUE(forecast::inSeason(forecast::Pollutant::PM25, kDay));
}

// The weekly forecast: the newest issue's four days, the 강원 regions by their weekly names,
// the confidence apart from the regions.
TEST_F(AirForecastTest, WeeklyNewestIssue)
{
    const auto reply = call<forecast::WeeklyReply>(kWeeklyPath, Reply::json(test::fixture(QStringLiteral("airkorea/forecast-weekly.json"))),
                                                   [](auto handler) { forecast::getWeeklyForecast(ServiceConfig::current(), kDay, handler); });
    ASSERT_TRUE(reply);
    EXPECT_TRUE(server.requestsTo(kWeeklyPath).last().query.contains("searchDate=2026-12-13"));
    const QList<forecast::WeekDay> days = forecast::weekDays(reply->body.items);
    ASSERT_EQ(days.size(), 4);
    EXPECT_EQ(days[0].day, QDate(2026, 12, 16));
    EXPECT_EQ(days[0].issuedOn, kDay);
    EXPECT_EQ(days[0].grades.value(QStringLiteral("서울")), QStringLiteral("높음"));
    EXPECT_EQ(days[0].grades.value(QStringLiteral("부산")), QStringLiteral("낮음"));
    EXPECT_EQ(days[1].grades.value(QStringLiteral("강원영동")), QStringLiteral("높음"));
    EXPECT_EQ(days[1].grades.value(QStringLiteral("강원영서")), QStringLiteral("낮음"));
    EXPECT_EQ(days[0].confidence, QStringLiteral("높음"));
    EXPECT_FALSE(days[0].grades.contains(QStringLiteral("신뢰도")));
}

// The year's advisories: one in force (empty clear fields, or null ones) and one cleared.
TEST_F(AirForecastTest, AdvisoriesInForceAndCleared)
{
    const auto reply = call<forecast::AlarmReply>(kAdvisoryPath, Reply::json(test::fixture(QStringLiteral("airkorea/advisories.json"))),
                                                  [](auto handler) { forecast::getAdvisories(ServiceConfig::current(), 2026, handler); });
    ASSERT_TRUE(reply);
    EXPECT_TRUE(server.requestsTo(kAdvisoryPath).last().query.contains("year=2026"));
    const auto &items = reply->body.items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].inForce());
    EXPECT_EQ(items[0].issueGbn, QStringLiteral("주의보"));
    EXPECT_FALSE(items[1].inForce());
    EXPECT_TRUE(items[2].inForce()); // clear fields null
    EXPECT_NE(items[0].identity(), items[1].identity());
}

// The portal's error documents, JSON and XML, end in one failure of the service with its code;
// a reply that is not the envelope is a decoding failure.
TEST_F(AirForecastTest, ErrorDocuments)
{
    const struct {
        Reply reply;
        const char *code;
    } cases[] = {
        {Reply::json(test::fixture(QStringLiteral("airkorea/forecast-error-30.json"))), "30"},
        {Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), "22"},
        {Reply::xml(test::fixture(QStringLiteral("portal/error-12.xml"))), "12"},
        {Reply::json(R"({"response": {"header": {"resultCode": "00"}}})"), ""},
    };
    for (const auto &c : cases) {
        Outcome outcome;
        EXPECT_FALSE(daily(c.reply, &outcome));
        ASSERT_EQ(outcome.failures.size(), 1) << c.code;
        EXPECT_EQ(outcome.failures[0].service, QStringLiteral("MinuDustFrcstDspth"));
        EXPECT_EQ(outcome.failures[0].code, QString::fromLatin1(c.code));
    }
}
