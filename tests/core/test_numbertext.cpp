// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

using sorvel::decimalText;
using sorvel::fixedText;
using sorvel::measuredText;

namespace {

struct DecimalCase {
    double value;
    const char *text;
};

const DecimalCase kDecimalCases[] = {
    {21.0, "21.0"},       {126.9, "126.9"},       {-0.5, "-0.5"},
    {37.5665, "37.5665"}, {127.0, "127.0"},       {0.0, "0.0"},
    {-0.0, "-0.0"},       {100000.0, "100000.0"}, {0.0001, "0.0001"},
    {1e15, "1000000000000000.0"}, {0.1 + 0.2, "0.30000000000000004"},
    {198245.12, "198245.12"}, {452351.57999999996, "452351.57999999996"},
    {1e16, "1e+16"},      {0.00001, "1e-05"},     {-1e20, "-1e+20"},
};

} // namespace

TEST(DecimalText, ShortestRoundTripWithFraction)
{
    for (const auto &c : kDecimalCases) {
        const QString text = decimalText(c.value);
        EXPECT_EQ(text.toStdString(), c.text) << "value " << c.value;
        EXPECT_EQ(std::stod(text.toStdString()), c.value) << text.toStdString() << " does not read back";
    }
}

TEST(FixedText, MatchesCLocalePrintf)
{
    const std::pair<double, int> cases[] = {{12.3456, 3}, {0.54, 3}, {-1.0005, 3}, {2.5, 0}, {1e10, 3}, {0.0, 1}};
    for (const auto &[value, precision] : cases) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*f", precision, value);
        EXPECT_EQ(fixedText(value, precision).toStdString(), expected);
    }
    EXPECT_EQ(fixedText(12.3456, 3), QStringLiteral("12.346"));
}

// A measurement keeps the digits that say something: no "7.200", one decimal at least.
TEST(MeasuredText, DropsTheZerosThatSayNothing)
{
    const std::pair<double, const char *> cases[] = {{7.2, "7.2"},    {0.54, "0.54"}, {0.1234, "0.123"}, {16.803, "16.803"},
                                                     {3.0, "3.0"},    {0.0, "0.0"},   {-0.0001, "0.0"},  {1.0005, "1.0"},
                                                     {120.5, "120.5"}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(measuredText(value).toStdString(), expected) << value;
}

// A German or Korean process locale must not change the decimal point of either text.
TEST(NumberText, IndependentOfProcessLocale)
{
    for (const char *name : {"de_DE.UTF-8", "ko_KR.UTF-8"}) {
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is not installed (scripts/setup-deps.sh makes it)";
        QLocale::setDefault(QLocale(QString::fromLatin1(name).left(5)));
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        if (std::string_view(name).starts_with("de")) {
            EXPECT_STREQ(probe, "1,5") << "the locale is not really active, the test proves nothing";
        }

        EXPECT_EQ(decimalText(126.9), QStringLiteral("126.9"));
        EXPECT_EQ(decimalText(100000.0), QStringLiteral("100000.0"));
        EXPECT_EQ(fixedText(12.3456, 3), QStringLiteral("12.346"));

        std::setlocale(LC_ALL, previous.c_str());
        QLocale::setDefault(QLocale::c());
    }
}
