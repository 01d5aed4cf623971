#include "core/CommonData.h"

#include "support/TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sorvel;

namespace {

struct Reformat {
    const char *input;
    const char *format;
    const char *expected; // "" when no pattern reads the input
};

// Which pattern reads what, in order: 14 digits (1), "yyyy-MM-dd kk:mm" (2), 10 digits (3).
const Reformat kReformatCases[] = {
    {"2020061514", "kk:mm", "14:00"},             // pattern 3
    {"2020-06-15 14:00", "yyyyMMdd", "20200615"}, // pattern 2
    {"20200615140730", "yyyy-MM-dd kk:mm", "2020-06-15 14:07"}, // pattern 1
    // The services write midnight as 24:00 of the day that ends: the start of the next day.
    {"2020-06-15 24:00", "yyyy-MM-dd HH:mm", "2020-06-16 00:00"},
    {"2020-12-31 24:00", "yyyy-MM-dd HH:mm", "2021-01-01 00:00"},
    {"2020061524", "yyyyMMdd HH", "20200616 00"},
    {"20200228240000", "yyyy-MM-dd HH:mm", "2020-02-29 00:00"},
    {"2020061500", "kk:mm", "24:00"},             // kk writes midnight as 24
    {"", "kk:mm", ""},
    {"abcdef", "kk:mm", ""},
    {"2020061514xyz", "kk:mm", ""},               // trailing text: partial matches do not count
    {"2020-06-15 14:00:00", "kk:mm", ""},
    {"2020131514", "kk:mm", ""},                  // month 13
    {"202006151", "kk:mm", ""},                   // too few digits
    {"2021022914", "kk:mm", ""},                  // no 29 February in 2021
    {"2020061525", "kk:mm", ""},                  // hour 25
    {"2020-06-15 14:60", "kk:mm", ""},            // minute 60
    {"2020-6-15 14:00", "yyyyMMdd", "20200615"},  // unpadded: read by ICU's own parser, as before
};

} // namespace

TEST(TransformDateString, PatternsInOrderWholeTextOnly)
{
    for (const auto &c : kReformatCases) {
        test::LogCapture log;
        const QString out = transformDateStringToDateString(QString::fromUtf8(c.input), QString::fromUtf8(c.format));
        EXPECT_EQ(out.toStdString(), c.expected) << "input '" << c.input << "'";
        if (*c.expected == '\0') {
            EXPECT_EQ(log.errors(), QStringList{QStringLiteral("[MetalMeasuingDelegate] Error, Could't transform DateFormat.")})
                << "input '" << c.input << "'";
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST(TransformDateString, ReadsInSeoulTime)
{
    const QDateTime moment = transformDateStringToDate(QStringLiteral("2020061514"));
    EXPECT_EQ(moment.toUTC(), QDateTime(QDate(2020, 6, 15), QTime(5, 0), Qt::UTC));
    EXPECT_EQ(transformDateStringToDate(QStringLiteral("20200615140730")).toUTC(),
              QDateTime(QDate(2020, 6, 15), QTime(5, 7, 0, 300), Qt::UTC));
}

TEST(TransformDateString, UnreadableGivesNowSilently)
{
    test::LogCapture log;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime moment = transformDateStringToDate(QStringLiteral("not a date"));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_GE(moment, before);
    EXPECT_LE(moment, after);
    EXPECT_TRUE(log.lines().empty());
}

TEST(FormatDate, WritesInLocalTime)
{
    const QDateTime utc(QDate(2021, 12, 31), QTime(14, 30), Qt::UTC); // 23:30 in Seoul
    EXPECT_EQ(formatDate(utc, QStringLiteral("yyyyMMdd")), QStringLiteral("20211231"));
    EXPECT_EQ(readDate(QStringLiteral("2021123123"), QStringLiteral("yyyyMMddHH"))->toUTC(),
              QDateTime(QDate(2021, 12, 31), QTime(14, 0), Qt::UTC));
    EXPECT_FALSE(readDate(QStringLiteral("2021123123x"), QStringLiteral("yyyyMMddHH")));
}

TEST(EncodeURLString, HostAllowedSetPassesEverythingElseIsEscaped)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("종로구"), QStringLiteral("%EC%A2%85%EB%A1%9C%EA%B5%AC")},
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("AZaz09!$&'()*+,-.:;=[]_~"), QStringLiteral("AZaz09!$&'()*+,-.:;=[]_~")},
        {QStringLiteral("/?#%@\"<>"), QStringLiteral("%2F%3F%23%25%40%22%3C%3E")},
        {QStringLiteral("중구 (서울)"), QStringLiteral("%EC%A4%91%EA%B5%AC%20(%EC%84%9C%EC%9A%B8)")},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("%F0%9F%98%80")}, // outside the BMP
        {QString(), QString()},
    };
    test::LogCapture log;
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(encodeURLString(input), expected) << input.toStdString();
    EXPECT_TRUE(log.lines().empty());
}

TEST(EncodeQueryValue, OnlyUnreservedPass)
{
    EXPECT_EQ(encodeQueryValue(QStringLiteral("1168000000")), QStringLiteral("1168000000"));
    EXPECT_EQ(encodeQueryValue(QStringLiteral("a-b._~")), QStringLiteral("a-b._~"));
    EXPECT_EQ(encodeQueryValue(QStringLiteral("1&serviceKey=x+y#z")), QStringLiteral("1%26serviceKey%3Dx%2By%23z"));
    EXPECT_EQ(encodeQueryValue(QStringLiteral("종로구")), QStringLiteral("%EC%A2%85%EB%A1%9C%EA%B5%AC"));
}

TEST(EncodeURLString, LoneSurrogateCannotBeEncoded)
{
    test::LogCapture log;
    const QString broken = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("c");
    EXPECT_EQ(encodeURLString(broken), std::nullopt);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("[CommonData] Error, Could't Encode URL Parameters.")});
}

TEST(InstallUUID, MadeOnceUpperCaseAndKept)
{
    test::TemporarySettings settings;
    const QString first = getInstallUUID();
    static const QRegularExpression shape(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(getInstallUUID(), first);
}
