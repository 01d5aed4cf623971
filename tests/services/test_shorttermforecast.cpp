// SPDX-License-Identifier: GPL-3.0-or-later
// The weather service's short-term forecast over real HTTP: the three operations, the issue
// arithmetic, the value texts, and the replies that are no forecast.
#include "services/ShortTermForecast.h"
#include "dashboard/ForecastRows.h"
#include "dashboard/WeatherWords.h"

#include "dashboard/WeatherForecast.h"
#include "support/TestSupport.h"

#include <QTimeZone>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using kma::Operation;

namespace {

const QString kBase = QStringLiteral("/1360000/VilageFcstInfoService_2.0/");
const kma::GridPoint kSeoul{60, 127};

QDateTime seoulTime(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Asia/Seoul")).toUTC();
}

QString issueText(const QDateTime &issue)
{
    return issue.toTimeZone(QTimeZone("Asia/Seoul")).toString(QStringLiteral("yyyyMMdd HHmm"));
}

class ShortTermForecastTest : public test::ProviderTest
{
protected:
    std::optional<kma::Reply> call(Operation operation, const Reply &reply, const QDateTime &now, Outcome *outcome = nullptr)
    {
        std::optional<kma::Reply> got;
        const Outcome o = exchange(kBase + kma::operationName(operation), reply, [&](auto handled) {
            kma::request(ServiceConfig::current(), operation, kSeoul, now, test::onRecord([&got, handled](kma::Reply r) {
                got = std::move(r);
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }

    QByteArray queryAfterKey(Operation operation, int which = -1) const
    {
        const auto requests = server.requestsTo(kBase + kma::operationName(operation));
        if (requests.isEmpty())
            return {};
        const QByteArray query = (which < 0 ? requests.last() : requests.at(which)).query;
        return query.mid(query.indexOf('&'));
    }
};

} // namespace

// Which issue is out at a moment: the observation ten minutes after the hour, the ultra-short
// forecast at a quarter to, the short-term one ten minutes after each of its eight hours; across
// midnight, a month's and a year's end; the same whatever the machine's zone.
TEST(ShortTermForecastIssues, TheNewestIssueOutInSeoul)
{
    const struct {
        QDateTime now;
        const char *nowcast;
        const char *ultraShort;
        const char *shortTerm;
    } cases[] = {
        {seoulTime(2026, 12, 13, 1, 44), "20261213 0100", "20261213 0030", "20261212 2300"},
        {seoulTime(2026, 12, 13, 1, 59), "20261213 0100", "20261213 0130", "20261212 2300"},
        {seoulTime(2026, 12, 13, 2, 9), "20261213 0100", "20261213 0130", "20261212 2300"},
        {seoulTime(2026, 12, 13, 2, 10), "20261213 0200", "20261213 0130", "20261213 0200"},
        {seoulTime(2026, 12, 13, 2, 45), "20261213 0200", "20261213 0230", "20261213 0200"},
        {seoulTime(2026, 12, 13, 23, 59), "20261213 2300", "20261213 2330", "20261213 2300"},
        {seoulTime(2026, 12, 14, 0, 5), "20261213 2300", "20261213 2330", "20261213 2300"},
        {seoulTime(2027, 1, 1, 0, 5), "20261231 2300", "20261231 2330", "20261231 2300"},
        {seoulTime(2026, 3, 1, 0, 9), "20260228 2300", "20260228 2330", "20260228 2300"},
        {seoulTime(2026, 3, 1, 0, 44), "20260301 0000", "20260228 2330", "20260228 2300"},
        {seoulTime(2026, 3, 1, 0, 45), "20260301 0000", "20260301 0030", "20260228 2300"},
        {seoulTime(2026, 12, 13, 14, 9), "20261213 1300", "20261213 1330", "20261213 1100"},
    };
    for (const char *zone : {"Asia/Seoul", "America/Los_Angeles", "UTC"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (const auto &c : cases) {
            EXPECT_EQ(issueText(kma::latestIssue(Operation::Nowcast, c.now)), QLatin1String(c.nowcast)) << zone << ' ' << c.nowcast;
            EXPECT_EQ(issueText(kma::latestIssue(Operation::UltraShort, c.now)), QLatin1String(c.ultraShort)) << zone << ' ' << c.ultraShort;
            EXPECT_EQ(issueText(kma::latestIssue(Operation::ShortTerm, c.now)), QLatin1String(c.shortTerm)) << zone << ' ' << c.shortTerm;
        }
    }
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    EXPECT_EQ(issueText(kma::previousIssue(Operation::ShortTerm, kma::latestIssue(Operation::ShortTerm, seoulTime(2026, 12, 13, 2, 10)))),
              QStringLiteral("20261212 2300"));
    EXPECT_EQ(issueText(kma::previousIssue(Operation::UltraShort, kma::latestIssue(Operation::UltraShort, seoulTime(2027, 1, 1, 0, 50)))),
              QStringLiteral("20261231 2330"));
}

// Every form the service writes an amount in, and the values it means missing by.
TEST(ShortTermForecastValues, AmountsAndMissingValues)
{
    using Kind = kma::Amount::Kind;
    const struct {
        const char *text;
        const char *unit;
        Kind kind;
        const char *shortText;
    } cases[] = {
        {"강수없음", "mm", Kind::None, ""},
        {"적설없음", "cm", Kind::None, ""},
        {"1.0mm 미만", "mm", Kind::Less, "~1mm"},
        {"1.0cm 미만", "cm", Kind::Less, "~1cm"},
        {"2.5mm", "mm", Kind::Exact, "2.5mm"},
        {"30.0~50.0mm", "mm", Kind::Range, "30~50mm"},
        {"50.0mm 이상", "mm", Kind::AtLeast, "50mm+"},
        {"5.0cm 이상", "cm", Kind::AtLeast, "5cm+"},
        {"약한 비", "mm", Kind::Words, "약한 비"},
        {"6.2", "mm", Kind::Exact, "6.2mm"},      // an observation's RN1
        {"0", "mm", Kind::None, ""},
        {"-999", "mm", Kind::Missing, ""},
        {"", "mm", Kind::Missing, ""},
    };
    for (const auto &c : cases) {
        const kma::Amount amount = kma::readAmount(QString::fromUtf8(c.text), QLatin1String(c.unit));
        EXPECT_EQ(amount.kind, c.kind) << c.text;
        EXPECT_EQ(kma::shortText(amount), QString::fromUtf8(c.shortText)) << c.text;
    }
    EXPECT_EQ(kma::number(QStringLiteral("-3.4")), -3.4);
    for (const char *missing : {"-999", "900", "999.0", "-900", "abc", ""})
        EXPECT_FALSE(kma::number(QLatin1String(missing))) << missing;
}

// The three operations: their queries, their lines, and the rows read into hours, days and the
// observation, with every category, amount form and missing value of the fixture.
TEST_F(ShortTermForecastTest, TheThreeOperationsReadIntoHoursDaysAndTheObservation)
{
    const QDateTime now = seoulTime(2026, 12, 13, 7, 0);
    Outcome outcome;
    auto reply = call(Operation::ShortTerm, Reply::json(test::fixture(QStringLiteral("kma/vilage-fcst.json"))), now, &outcome);
    ASSERT_TRUE(reply);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[VilageFcst] Success, Receive [798 Count] is Short-term Forecast API.")});
    EXPECT_EQ(queryAfterKey(Operation::ShortTerm), "&pageNo=1&numOfRows=1000&dataType=JSON&base_date=20261213&base_time=0500&nx=60&ny=127");
    EXPECT_EQ(issueText(reply->issue), QStringLiteral("20261213 0500"));
    const auto hours = weather::hoursOf(reply->items, false);
    ASSERT_EQ(hours.size(), 66); // 06 today to 23 the day after tomorrow
    const auto at = [&hours](int day, int hour) {
        const QDateTime when(QDate(2026, 12, 13 + day), QTime(hour, 0), QTimeZone("Asia/Seoul"));
        for (const auto &h : hours)
            if (h.at == when)
                return h;
        return weather::HourForecast{};
    };
    EXPECT_FALSE(at(0, 10).temperature) << "-999 is missing";
    EXPECT_FALSE(at(0, 11).probability) << "900 is missing";
    EXPECT_EQ(at(0, 9).temperature, -2.0);
    EXPECT_EQ(at(1, 10).rain.kind, kma::Amount::Kind::Less);
    EXPECT_EQ(at(1, 12).rainType, 4);
    EXPECT_EQ(weather::conditionText(at(1, 12).sky, at(1, 12).rainType), QStringLiteral("소나기"));
    EXPECT_EQ(at(1, 13).rain.kind, kma::Amount::Kind::AtLeast);
    EXPECT_EQ(at(2, 13).snow.kind, kma::Amount::Kind::Less);
    EXPECT_EQ(at(2, 22).rain.kind, kma::Amount::Kind::Words);
    EXPECT_EQ(weather::hourText(at(1, 11), QDate(2026, 12, 13)), QStringLiteral("11시 비 0° 80% 2.5mm"));

    const auto days = weather::daysOf(reply->items);
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[1].minimum, -7.0); // TMN over the hours' lowest
    EXPECT_EQ(days[1].maximum, 5.0);
    EXPECT_EQ(days[1].probability, 80);
    EXPECT_EQ(days[1].sky, 4);
    EXPECT_EQ(days[1].rainType, 2); // 비/눈 is the worst of 비, 소나기 and 비/눈
    EXPECT_EQ(weather::dayText(days[2], QDate(2026, 12, 13)), QStringLiteral("모레 -8°/6° 눈 70%"));

    reply = call(Operation::UltraShort, Reply::json(test::fixture(QStringLiteral("kma/ultra-srt-fcst.json"))), now, &outcome);
    ASSERT_TRUE(reply);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[UltraSrtFcst] Success, Receive [60 Count] is Ultra Short-term Forecast API.")});
    EXPECT_EQ(queryAfterKey(Operation::UltraShort), "&pageNo=1&numOfRows=100&dataType=JSON&base_date=20261213&base_time=0630&nx=60&ny=127");
    EXPECT_EQ(weather::hoursOf(reply->items, true).size(), 6);

    reply = call(Operation::Nowcast, Reply::json(test::fixture(QStringLiteral("kma/ultra-srt-ncst.json"))), now, &outcome);
    ASSERT_TRUE(reply);
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[UltraSrtNcst] Success, Receive [8 Count] is Ultra Short-term Observation API.")});
    EXPECT_EQ(queryAfterKey(Operation::Nowcast), "&pageNo=1&numOfRows=20&dataType=JSON&base_date=20261213&base_time=0600&nx=60&ny=127");
    const auto observation = weather::observationOf(reply->items);
    ASSERT_TRUE(observation);
    EXPECT_EQ(observation->temperature, -3.4);
    EXPECT_EQ(observation->humidity, 81.0);
    EXPECT_EQ(observation->windDirection, 296.0);
    EXPECT_EQ(observation->rain.kind, kma::Amount::Kind::None);
    EXPECT_EQ(observation->at, QDateTime(QDate(2026, 12, 13), QTime(6, 0), QTimeZone("Asia/Seoul")));
}

// An issue not yet out (03) or a page without rows is asked once more, for the issue before;
// never a third time.
TEST_F(ShortTermForecastTest, AnUnpublishedIssueFallsBackOnce)
{
    const QString path = kBase + QStringLiteral("getVilageFcst");
    for (const char *first : {"kma/no-data.json", "kma/empty-page.json"}) {
        server.clearRequests();
        server.enqueueReply(path, Reply::json(test::fixture(QString::fromLatin1(first))));
        Outcome outcome;
        auto reply = call(Operation::ShortTerm, Reply::json(test::fixture(QStringLiteral("kma/vilage-fcst.json"))), seoulTime(2026, 12, 13, 8, 10), &outcome);
        ASSERT_TRUE(reply) << first;
        ASSERT_EQ(server.requestsTo(path).size(), 2) << first;
        EXPECT_TRUE(queryAfterKey(Operation::ShortTerm, 0).contains("&base_date=20261213&base_time=0800&")) << first;
        EXPECT_TRUE(queryAfterKey(Operation::ShortTerm, 1).contains("&base_date=20261213&base_time=0500&")) << first;
        EXPECT_EQ(issueText(reply->issue), QStringLiteral("20261213 0500"));
        EXPECT_TRUE(outcome.errors.isEmpty()) << first;
    }
    server.clearRequests();
    const auto reply = call(Operation::ShortTerm, Reply::json(test::fixture(QStringLiteral("kma/no-data.json"))), seoulTime(2026, 12, 13, 8, 10));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->noData);
    EXPECT_EQ(server.requestsTo(path).size(), 2);
}

// A later issue over more rows than a page (it reaches a fifth day) is read whole, page after
// page: the last day is not cut off, and the line counts every row.
TEST_F(ShortTermForecastTest, AnIssueLongerThanAPageIsReadWhole)
{
    const QJsonObject fixture = QJsonDocument::fromJson(test::fixture(QStringLiteral("kma/vilage-fcst.json"))).object();
    const QJsonArray rows = fixture.value(QLatin1String("response")).toObject().value(QLatin1String("body")).toObject()
                                .value(QLatin1String("items")).toObject().value(QLatin1String("item")).toArray();
    // The same rows again for the fourth and fifth days: 1,596 rows, over two pages of 1,000.
    QJsonArray all = rows;
    for (const QJsonValue &value : rows) {
        QJsonObject row = value.toObject();
        const QDate day = QDate::fromString(row.value(QLatin1String("fcstDate")).toString(), QStringLiteral("yyyyMMdd"));
        row.insert(QStringLiteral("fcstDate"), day.addDays(3).toString(QStringLiteral("yyyyMMdd")));
        all.append(row);
    }
    const auto page = [&](int number, qsizetype from, qsizetype count) {
        QJsonObject body{{QStringLiteral("dataType"), QStringLiteral("JSON")}, {QStringLiteral("pageNo"), number},
                         {QStringLiteral("numOfRows"), 1000}, {QStringLiteral("totalCount"), all.size()},
                         {QStringLiteral("items"), QJsonObject{{QStringLiteral("item"), QJsonArray::fromVariantList(all.toVariantList().mid(from, count))}}}};
        QJsonObject root = fixture;
        QJsonObject response = root.value(QLatin1String("response")).toObject();
        response.insert(QStringLiteral("body"), body);
        root.insert(QStringLiteral("response"), response);
        return Reply::json(QJsonDocument(root).toJson());
    };
    const QString path = kBase + QStringLiteral("getVilageFcst");
    server.enqueueReply(path, page(1, 0, 1000));
    Outcome outcome;
    const auto reply = call(Operation::ShortTerm, page(2, 1000, all.size() - 1000), seoulTime(2026, 12, 13, 7, 0), &outcome);
    ASSERT_TRUE(reply);
    ASSERT_EQ(server.requestsTo(path).size(), 2);
    EXPECT_TRUE(queryAfterKey(Operation::ShortTerm, 0).startsWith("&pageNo=1&numOfRows=1000&"));
    EXPECT_TRUE(queryAfterKey(Operation::ShortTerm, 1).startsWith("&pageNo=2&numOfRows=1000&"));
    EXPECT_EQ(reply->items.size(), all.size());
    EXPECT_EQ(outcome.lines, QStringList{QStringLiteral("[VilageFcst] Success, Receive [1596 Count] is Short-term Forecast API.")});
    const auto days = weather::daysOf(reply->items);
    ASSERT_EQ(days.size(), 6);
    EXPECT_EQ(days.last().day, QDate(2026, 12, 18));
}

// The portal's error documents are failures with their code; a row that does not fit is a
// decoding failure.
TEST_F(ShortTermForecastTest, PortalErrorsAreFailuresWithTheirCode)
{
    const struct {
        Reply reply;
        const char *line;
        const char *code;
    } cases[] = {
        {Reply::xml(test::fixture(QStringLiteral("kma/error-30.xml"))), "[UltraSrtNcst] Error, Couldn't Receive Ultra Short-term Observation API.", "30"},
        {Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), "[UltraSrtNcst] Error, Couldn't Receive Ultra Short-term Observation API.", "22"},
        {Reply::json(test::fixture(QStringLiteral("kma/error-10.json"))), "[UltraSrtNcst] Error, Couldn't Decode Ultra Short-term Observation JSON.", "10"},
        {Reply::json(test::mutateJson(test::fixture(QStringLiteral("kma/ultra-srt-ncst.json")), QStringLiteral("response.body.items.item[0].category"), QJsonValue(3))),
         "[UltraSrtNcst] Error, Couldn't Decode Ultra Short-term Observation JSON.", ""},
    };
    for (const auto &c : cases) {
        Outcome outcome;
        EXPECT_FALSE(call(Operation::Nowcast, c.reply, seoulTime(2026, 12, 13, 10, 0), &outcome)) << c.line;
        EXPECT_EQ(outcome.errors, QStringList{QString::fromLatin1(c.line)});
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures.front().service, QStringLiteral("UltraSrtNcst"));
        EXPECT_EQ(outcome.failures.front().code, QString::fromLatin1(c.code)) << c.line;
    }
}
