// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateText.h"

#include "support/TestSupport.h"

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
    {"2020061514", "yyyy'년' M'월' d'일'", "2020년 6월 15일"}, // quotes and unpadded fields: written by ICU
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
