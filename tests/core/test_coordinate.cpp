// SPDX-License-Identifier: GPL-3.0-or-later
// A position as people paste it.
#include "core/Coordinate.h"

#include <gtest/gtest.h>

using namespace sorvel;

TEST(Coordinate, PastedPairs)
{
    struct Case {
        const char *text;
        std::optional<Coordinate> position;
        CoordinateProblem problem = CoordinateProblem::NotNumbers;
    };
    const Case cases[] = {
        {"37.5663,126.9019", Coordinate{37.5663, 126.9019}},   // as the settings store it
        {"37.5663, 126.9019", Coordinate{37.5663, 126.9019}},  // as map sites copy it
        {" 37.5663 126.9019 ", Coordinate{37.5663, 126.9019}},
        {"37.5663;126.9019", Coordinate{37.5663, 126.9019}},
        {"37.5663°N 126.9019°E", Coordinate{37.5663, 126.9019}},
        {"37.5663° N, 126.9019° E", Coordinate{37.5663, 126.9019}},
        {"126.9019E 37.5663N", Coordinate{37.5663, 126.9019}}, // the letters say which is which
        {"33.8688°S 151.2093°E", Coordinate{-33.8688, 151.2093}},
        {"-33.8688, 151.2093", Coordinate{-33.8688, 151.2093}},
        {"126.9019, 37.5663", std::nullopt, CoordinateProblem::Swapped},
        {"95, 200", std::nullopt, CoordinateProblem::Latitude},
        {"37.5, 181", std::nullopt, CoordinateProblem::Longitude},
        {"0, 0", std::nullopt, CoordinateProblem::Unset},
        {"37.5663N 126.9019N", std::nullopt},  // two latitudes
        {"-37.5663S 126.9019E", std::nullopt}, // a sign and a letter
        {"37.5663N 126.9019", std::nullopt},   // one letter only
        {"37.5663", std::nullopt},
        {"37.5663, 126.9019, 5", std::nullopt},
        {"강남역", std::nullopt},
        {"37,5663 126,9019", std::nullopt}, // decimal commas are not read as four numbers
        {"", std::nullopt},
        {"1e2, 3", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto got = readCoordinate(QString::fromUtf8(c.text));
        if (c.position) {
            ASSERT_TRUE(std::holds_alternative<Coordinate>(got)) << c.text;
            EXPECT_EQ(std::get<Coordinate>(got), *c.position) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<CoordinateProblem>(got)) << c.text;
            EXPECT_EQ(std::get<CoordinateProblem>(got), c.problem) << c.text;
        }
    }
    EXPECT_TRUE(looksLikeCoordinate(QStringLiteral("126.9019, 37.5663")));
    EXPECT_FALSE(looksLikeCoordinate(QStringLiteral("마포구청 2")));
}
