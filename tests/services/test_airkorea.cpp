// SPDX-License-Identifier: GPL-3.0-or-later
// The two AirKorea clients (XML) over real HTTP against the fake server.
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;

namespace {

const QString kNearbyPath = QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList");
const QString kRealtimePath = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty");
const QString kNearbyDecoding = QStringLiteral("[MsrstnInfoInqireSvc] Error, Could't XML Decode.");
const QString kNearbyReceive = QStringLiteral("[MsrstnInfoInqireSvc] Error, Colud't Receive MsrstnInfoInqireSvc API.");
const QString kRealtimeDecoding = QStringLiteral("[MsrstnAcctoRltmMesureDnsty] Error, Could't XML Decode.");
const QString kInvalidKey = QStringLiteral("[MsrstnAcctoRltmMesureDnsty] Error, Invaild XMLKeys Type.");

QByteArray replaceOnce(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    const auto at = text.indexOf(from);
    EXPECT_GE(at, 0) << from.constData();
    return at < 0 ? text : text.replace(at, from.size(), to);
}

class AirKorea : public test::ProviderTest
{
protected:
    std::optional<MsrstnInfoInqireSvc::MsrstnResponse> nearby(const Reply &reply, Outcome *outcome = nullptr)
    {
        std::optional<MsrstnInfoInqireSvc::MsrstnResponse> got;
        const Outcome o = exchange(kNearbyPath, reply, [&got](auto handled) {
            MsrstnInfoInqireSvc::getNearbyMsrstnList(ServiceConfig::current(), 198056.3, 451430.1, test::onRecord([&got, handled](auto response) {
                got = response;
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }
    std::optional<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse> realtime(const Reply &reply, Outcome *outcome = nullptr)
    {
        std::optional<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse> got;
        const Outcome o = exchange(kRealtimePath, reply, [&got](auto handled) {
            MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(ServiceConfig::current(), QStringLiteral("중구"), test::onRecord([&got, handled](auto response) {
                got = response;
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }
};

} // namespace

TEST_F(AirKorea, NearbyStationsRequestAndItemsInOrder)
{
    Outcome outcome;
    const auto reply = nearby(Reply::xml(test::fixture(QStringLiteral("airkorea/nearby.xml"))), &outcome);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(outcome.lines.isEmpty()); // no success line
    ASSERT_EQ(reply->body.items.size(), 3);
    EXPECT_EQ(reply->body.items[0].stationName, QStringLiteral("중구"));
    EXPECT_EQ(reply->body.items[2].stationName, QStringLiteral("용산구"));
    EXPECT_EQ(reply->body.items[1].tm, 2.1);
    EXPECT_EQ(reply->header.resultCode, QStringLiteral("00"));
    EXPECT_EQ(reply->body.totalCount, 3);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target,
              kNearbyPath.toUtf8() + "?tmX=198056.3&tmY=451430.1&ServiceKey=" + test::kPortalKey);
}

TEST_F(AirKorea, NearbyStationsFailures)
{
    const QByteArray good = test::fixture(QStringLiteral("airkorea/nearby.xml"));
    const struct {
        const char *name;
        Reply reply;
        std::optional<int> items;  // handled with this many items
        QString line;              // else this line
    } rows[] = {
        {"no items element", Reply::xml(replaceOnce(good, good.mid(good.indexOf("<items>"), good.indexOf("</items>") + 8 - good.indexOf("<items>")), "")), 0, {}},
        {"empty items", Reply::xml(replaceOnce(good, good.mid(good.indexOf("<items>"), good.indexOf("</items>") + 8 - good.indexOf("<items>")), "<items/>")), 0, {}},
        {"error result code still decodes", Reply::xml(replaceOnce(good, "<resultCode>00", "<resultCode>22")), 3, {}},
        {"item without tm", Reply::xml(replaceOnce(good, "<tm>0.8</tm>", "")), std::nullopt, kNearbyDecoding},
        {"tm not a number", Reply::xml(replaceOnce(good, "<tm>0.8</tm>", "<tm>near</tm>")), std::nullopt, kNearbyDecoding},
        {"tm with a leading blank", Reply::xml(replaceOnce(good, "<tm>0.8</tm>", "<tm> 0.8</tm>")), std::nullopt, kNearbyDecoding},
        {"numOfRows empty", Reply::xml(replaceOnce(good, "<numOfRows>10</numOfRows>", "<numOfRows></numOfRows>")), std::nullopt, kNearbyDecoding},
        {"numOfRows a dash", Reply::xml(replaceOnce(good, "<numOfRows>10</numOfRows>", "<numOfRows>-</numOfRows>")), std::nullopt, kNearbyDecoding},
        {"totalCount missing", Reply::xml(replaceOnce(good, "<totalCount>3</totalCount>", "")), std::nullopt, kNearbyDecoding},
        {"no header", Reply::xml(replaceOnce(good, "<header>", "<heading>").replace("</header>", "</heading>")), std::nullopt, kNearbyDecoding},
        {"the portal's error document", Reply::xml(test::fixture(QStringLiteral("airkorea/service-error.xml"))), std::nullopt, kNearbyDecoding},
        {"not XML", Reply::text("Unexpected errors", "text/plain"), std::nullopt, kNearbyDecoding},
        {"204 empty", Reply::empty(204), std::nullopt, kNearbyDecoding},
        {"empty 200", Reply::empty(200), std::nullopt, kNearbyReceive},
    };
    for (const auto &row : rows) {
        Outcome outcome;
        const auto reply = nearby(row.reply, &outcome);
        EXPECT_EQ(reply.has_value(), row.items.has_value()) << row.name;
        if (reply && row.items) {
            EXPECT_EQ(reply->body.items.size(), *row.items) << row.name;
            EXPECT_TRUE(outcome.lines.isEmpty()) << row.name;
        } else {
            EXPECT_EQ(outcome.errors, QStringList{row.line}) << row.name;
        }
    }
}

TEST_F(AirKorea, RealtimeRequestEncodesTheNameNotTheKey)
{
    realtime(Reply::xml(test::fixture(QStringLiteral("airkorea/realtime.xml"))));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, kRealtimePath.toUtf8() + "?serviceKey=" + test::kPortalKey
                                               + "&numOfRows=100&pageNo=1&stationName=%EC%A4%91%EA%B5%AC&dataTerm=DAILY&ver=1.3");
}

TEST_F(AirKorea, RealtimeRowsAreReadTolerantly)
{
    Outcome outcome;
    const auto reply = realtime(Reply::xml(test::fixture(QStringLiteral("airkorea/realtime.xml"))), &outcome);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->body.items.size(), 3);
    const auto &first = reply->body.items[0];
    EXPECT_EQ(first.dataTime, QStringLiteral("2021-03-05 14:00"));
    EXPECT_EQ(first.mangName, QStringLiteral("도시대기"));
    EXPECT_EQ(first.so2Value, 0.003);
    EXPECT_EQ(first.o3Value, 0.035);
    EXPECT_EQ(first.o3Grade, 2);
    EXPECT_EQ(first.pm10Value, 42);
    EXPECT_EQ(first.pm25Grade1h, 2);
    EXPECT_TRUE(first.isMeasured(Keys::pm10Value));

    // A dash and an empty grade read 0; the value is remembered as not measured; the stray
    // numOfRows element is ignored.
    const auto &second = reply->body.items[1];
    EXPECT_EQ(second.pm10Value, 0);
    EXPECT_FALSE(second.isMeasured(Keys::pm10Value));
    EXPECT_EQ(second.pm10Grade, 0);
    EXPECT_EQ(second.pm25Value, 19);
    EXPECT_TRUE(second.isMeasured(Keys::pm25Value));
    EXPECT_EQ(second.coValue, 0.5);

    // The flags of today's service are known elements: the row keeps its values, the flag's
    // reason is kept beside the value it speaks for, and no line is written.
    const auto &third = reply->body.items[2];
    EXPECT_EQ(third.so2Value, 0.002);
    EXPECT_EQ(third.pm10Value, 35);
    EXPECT_EQ(third.no2Value, 0.0);
    EXPECT_FALSE(third.isMeasured(Keys::no2Value));
    EXPECT_EQ(third.reason(Keys::no2Value), QStringLiteral("통신장애"));
    EXPECT_EQ(third.reason(Keys::o3Value), QString());
    EXPECT_TRUE(third.isMeasured(Keys::o3Value));
    EXPECT_TRUE(outcome.errors.isEmpty()) << outcome.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AirKorea, RealtimeNumberRules)
{
    const struct {
        const char *text;
        std::optional<qint64> integer;
        std::optional<double> decimal;
    } cases[] = {
        {"35", 35, 35.0},  {"+7", 7, 7.0},        {"-3", -3, -3.0},       {"12.0", std::nullopt, 12.0},
        {"-", std::nullopt, std::nullopt},        {"", std::nullopt, std::nullopt},
        {" 35", std::nullopt, std::nullopt},      {"35 ", std::nullopt, std::nullopt},
        {"0.003", std::nullopt, 0.003},           {"-1.5e-2", std::nullopt, -0.015},
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807.0},
        {"9223372036854775808", std::nullopt, 9223372036854775808.0},
        {"-9223372036854775808", std::numeric_limits<qint64>::min(), -9223372036854775808.0},
        {"３５", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(xml::readInteger(QString::fromUtf8(c.text)), c.integer) << c.text;
        EXPECT_EQ(xml::readDecimal(QString::fromUtf8(c.text)), c.decimal) << c.text;
    }
}

TEST_F(AirKorea, RealtimeEnvelopeIsStrict)
{
    const QByteArray good = test::fixture(QStringLiteral("airkorea/realtime.xml"));
    Outcome outcome;
    EXPECT_FALSE(realtime(Reply::xml(replaceOnce(good, "<totalCount>3</totalCount>", "<totalCount>3.0</totalCount>")), &outcome));
    ASSERT_FALSE(outcome.errors.isEmpty());
    EXPECT_EQ(outcome.errors.last(), kRealtimeDecoding);
    EXPECT_EQ(outcome.calls, 0);
    const auto empty = realtime(Reply::xml(
        "<response><header><resultCode>03</resultCode><resultMsg>NODATA_ERROR</resultMsg></header>"
        "<body><numOfRows>100</numOfRows><pageNo>1</pageNo><totalCount>0</totalCount></body></response>"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->body.items.isEmpty());
}

TEST_F(AirKorea, RealtimeUnencodableNameSendsNothing)
{
    Outcome outcome;
    const auto reply = exchange(kRealtimePath, Reply::xml("<response/>"), [](auto handled) {
        MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(ServiceConfig::current(), QString(QChar(0xDC00)), test::onRecord([handled](auto) { handled(); }));
    });
    EXPECT_EQ(reply.calls, 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(reply.errors, (QStringList{QStringLiteral("[CommonData] Error, Could't Encode URL Parameters."),
                                         QStringLiteral("[MsrstnAcctoRltmMesureDnsty] Error, Could't Encoded URL Parameters.")}));
}

// Today's rows: six flags and the station's names are known; a flag with a reason marks its
// value as not measured (even beside a number); a truly unknown element still writes its line
// once for the row.
TEST_F(AirKorea, RealtimeFlagsCarryTheirReason)
{
    const auto rowWith = [](const QByteArray &children) {
        return "<response><header><resultCode>00</resultCode><resultMsg>NORMAL_CODE</resultMsg></header><body><items><item>"
               "<stationName>중구</stationName><sidoName>서울</sidoName><dataTime>2026-06-15 24:00</dataTime>"
               + children
               + "</item></items><numOfRows>100</numOfRows><pageNo>1</pageNo><totalCount>1</totalCount></body></response>";
    };
    const struct {
        const char *name;
        QByteArray children;
        bool measured;
        const char *reason;
        bool unknownLine;
    } cases[] = {
        {"empty flag", "<pm10Value>42</pm10Value><pm10Flag></pm10Flag>", true, "", false},
        {"flag and dash", "<pm10Value>-</pm10Value><pm10Flag>통신장애</pm10Flag>", false, "통신장애", false},
        {"flag beside a number", "<pm10Flag>자료이상</pm10Flag><pm10Value>999</pm10Value>", false, "자료이상", false},
        {"blank flag", "<pm10Value>42</pm10Value><pm10Flag>  </pm10Flag>", true, "", false},
        {"dash without flag", "<pm10Value>-</pm10Value>", false, "", false},
        {"unknown element", "<pm10Value>42</pm10Value><pm10Color>red</pm10Color>", true, "", true},
    };
    for (const auto &c : cases) {
        Outcome outcome;
        const auto reply = realtime(Reply::xml(rowWith(c.children)), &outcome);
        ASSERT_TRUE(reply) << c.name;
        ASSERT_EQ(reply->body.items.size(), 1) << c.name;
        const auto &row = reply->body.items.first();
        EXPECT_EQ(row.stationName, QStringLiteral("중구")) << c.name;
        EXPECT_EQ(row.sidoName, QStringLiteral("서울")) << c.name;
        EXPECT_EQ(row.isMeasured(Keys::pm10Value), c.measured) << c.name;
        EXPECT_EQ(row.reason(Keys::pm10Value), QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(outcome.errors, c.unknownLine ? QStringList{kInvalidKey} : QStringList()) << c.name;
    }
}
