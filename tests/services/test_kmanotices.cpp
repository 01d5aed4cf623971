// SPDX-License-Identifier: GPL-3.0-or-later
// The weather service's earthquake notices and typhoon bulletins over real HTTP: the reports of
// one quake reduced to one, numbers as texts, one item as an object, none in the days asked; the
// bulletins of one typhoon reduced to the newest, and its track in either spelling.
#include "services/Earthquakes.h"
#include "services/Typhoons.h"

#include "core/Clock.h"
#include "support/TestSupport.h"

#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

const QString kQuakes = QStringLiteral("/1360000/EqkInfoService/getEqkMsg");
const QString kTyphoons = QStringLiteral("/1360000/TyphoonInfoService/getTyphoonInfo");
const QString kTrack = QStringLiteral("/1360000/TyphoonInfoService/getTyphoonFcst");

QDateTime seoul(const char *text)
{
    const QString t = QString::fromLatin1(text);
    const QDateTime at = QDateTime::fromString(t, t.size() == 14 ? QStringLiteral("yyyyMMddHHmmss") : QStringLiteral("yyyyMMddHHmm"));
    return QDateTime(at.date(), at.time(), QTimeZone("Asia/Seoul"));
}

class KmaNoticesTest : public test::ProviderTest
{
protected:
    template<class Record, class Call> std::optional<Record> ask(const QString &path, const Reply &reply, Call call, Outcome *outcome = nullptr)
    {
        std::optional<Record> got;
        const Outcome o = exchange(path, reply, [&](auto handled) {
            call(test::onRecord([&got, handled](Record r) {
                got = std::move(r);
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }
    std::optional<quakes::Reply> quakesFrom(const char *fixture, Outcome *outcome = nullptr)
    {
        return ask<quakes::Reply>(kQuakes, Reply::json(test::fixture(QString::fromLatin1(fixture))), [](auto handler) {
            quakes::request(ServiceConfig::current(), QDate(2022, 10, 29), std::move(handler));
        }, outcome);
    }
};

} // namespace

// Three days asked, the portal key first; the quick and the analysed report of the 괴산 quake
// are one quake, the analysed one's magnitude and intensity; numbers as texts read as numbers.
TEST_F(KmaNoticesTest, EarthquakeReportsAreReadAndOneQuakeIsOneReport)
{
    Outcome outcome;
    const auto reply = quakesFrom("kma/eqk-reports.json", &outcome);
    ASSERT_TRUE(reply) << outcome.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(reply->items.size(), 6);
    EXPECT_TRUE(outcome.lines.contains(QStringLiteral("[EqkInfo] Success, Receive [6 Count] is Earthquake API.")));
    const QByteArray query = server.requestsTo(kQuakes).last().query;
    EXPECT_TRUE(query.startsWith("serviceKey=")) << query.toStdString();
    const QUrlQuery asked(QString::fromLatin1(query));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("fromTmFc")), QStringLiteral("20221027"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("toTmFc")), QStringLiteral("20221029"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("dataType")), QStringLiteral("JSON"));

    const QList<quakes::Report> quakes = quakes::latestReports(reply->items);
    ASSERT_EQ(quakes.size(), 5);
    const quakes::Report &goesan = quakes.first();
    EXPECT_EQ(goesan.kind, quakes::Domestic);
    EXPECT_EQ(goesan.at, seoul("20221029082749"));
    EXPECT_EQ(goesan.reported, seoul("202210290835"));
    EXPECT_EQ(goesan.magnitude, 4.1);
    EXPECT_EQ(goesan.depthKm, 13.0);
    EXPECT_EQ(goesan.intensity, QStringLiteral("최대진도 Ⅴ(충북),Ⅳ(경북),Ⅲ(강원,경기,대전)"));
    EXPECT_TRUE(goesan.isDomestic());
    const quakes::Report &jeju = quakes.at(1); // every number a text
    EXPECT_EQ(jeju.magnitude, 2.3);
    EXPECT_EQ(jeju.latitude, 33.12);
    EXPECT_EQ(jeju.depthKm, 17.0);
    EXPECT_EQ(jeju.at, seoul("20221028231102"));
    EXPECT_FALSE(quakes.at(3).isDomestic());
    EXPECT_TRUE(quakes.at(3).remark.startsWith(QStringLiteral("국내영향없음")));

    // A later quick report of a quake already analysed does not replace the analysis.
    quakes::Report late = reply->items.first();
    late.reported = seoul("202210290900");
    late.magnitude = 4.4;
    EXPECT_EQ(quakes::latestReports(reply->items + QList{late}).first().magnitude, 4.1);
}

// One report comes as an object; none in the days (03) is a reply without quakes; a report
// without its quake's time does not decode.
TEST_F(KmaNoticesTest, OneReportNoneAndABrokenOne)
{
    const auto one = quakesFrom("kma/eqk-one.json");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->items.size(), 1);
    EXPECT_EQ(one->items.first().location, QStringLiteral("충북 괴산군 북동쪽 11km 지역"));
    const auto none = quakesFrom("kma/no-data.json");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->noData);
    EXPECT_TRUE(none->items.isEmpty());

    QByteArray broken = test::fixture(QStringLiteral("kma/eqk-one.json"));
    broken.replace("\"tmEqk\": 20221029082749", "\"tmEqk\": \"어제\"");
    Outcome outcome;
    const auto refused = ask<quakes::Reply>(kQuakes, Reply::json(broken), [](auto handler) {
        quakes::request(ServiceConfig::current(), QDate(2022, 10, 29), std::move(handler));
    }, &outcome);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("[EqkInfo] Error, Couldn't Decode Earthquake JSON."))) << outcome.errors.join(QLatin1Char('\n')).toStdString();
}

// Two bulletins of 힌남노 and one of another typhoon: the newest of each; its track in either
// spelling of the points' fields, in time order; no typhoon (03).
TEST_F(KmaNoticesTest, TyphoonBulletinsAndTheirTrack)
{
    const auto reply = ask<typhoons::Reply>(kTyphoons, Reply::json(test::fixture(QStringLiteral("kma/typhoon-info.json"))), [](auto handler) {
        typhoons::request(ServiceConfig::current(), QDate(2022, 9, 5), std::move(handler));
    });
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->items.size(), 3);
    const QList<typhoons::Bulletin> latest = typhoons::latestBulletins(reply->items);
    ASSERT_EQ(latest.size(), 2);
    const typhoons::Bulletin &hinnamnor = latest.first();
    EXPECT_EQ(hinnamnor.number, 11);
    EXPECT_EQ(hinnamnor.sequence, 21);
    EXPECT_EQ(hinnamnor.issued, seoul("202209050400"));
    EXPECT_EQ(hinnamnor.name, QStringLiteral("힌남노"));
    EXPECT_EQ(hinnamnor.pressure, 935.0);
    EXPECT_EQ(hinnamnor.radius15Km, 430.0);
    EXPECT_EQ(hinnamnor.direction, QStringLiteral("북북동"));
    EXPECT_FALSE(latest.at(1).radius25Km); // null

    for (const char *fixture : {"kma/typhoon-track.json", "kma/typhoon-track-typ.json"}) {
        SCOPED_TRACE(fixture);
        const auto track = ask<typhoons::TrackReply>(kTrack, Reply::json(test::fixture(QString::fromLatin1(fixture))), [&hinnamnor](auto handler) {
            typhoons::requestTrack(ServiceConfig::current(), hinnamnor, std::move(handler));
        });
        ASSERT_TRUE(track);
        ASSERT_EQ(track->points.size(), 4);
        EXPECT_EQ(track->points.first().at, seoul("202209050300"));
        EXPECT_EQ(track->points.at(2).latitude, 35.6);
        EXPECT_EQ(track->points.at(2).radiusLikelyKm, 140.0);
        EXPECT_EQ(track->points.last().radius15Km, 300.0);
        const QUrlQuery asked(QString::fromLatin1(server.requestsTo(kTrack).last().query));
        EXPECT_EQ(asked.queryItemValue(QStringLiteral("tmFc")), QStringLiteral("202209050400"));
        EXPECT_EQ(asked.queryItemValue(QStringLiteral("typSeq")), QStringLiteral("11"));
    }

    const auto none = ask<typhoons::Reply>(kTyphoons, Reply::json(test::fixture(QStringLiteral("kma/no-data.json"))), [](auto handler) {
        typhoons::request(ServiceConfig::current(), QDate(2022, 9, 5), std::move(handler));
    });
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->noData);
}
