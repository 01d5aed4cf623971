// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UrlText.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvel;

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
