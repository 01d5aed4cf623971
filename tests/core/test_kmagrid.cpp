// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KmaGrid.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sorvel::kma;

namespace {

struct GridCase {
    const char *place;
    double latitude;
    double longitude;
    GridPoint expected;
};

// The weather service's own check points.
const GridCase kGridCases[] = {
    {"Seoul City Hall", 37.5665, 126.9780, {60, 127}},
    {"Busan City Hall", 35.1796, 129.0756, {98, 76}},
    {"Jeju City Hall", 33.4996, 126.5312, {53, 38}},
    {"Gangnam Station", 37.4979, 127.0276, {61, 125}},
    {"the grid's origin", 38.0, 126.0, {43, 136}},
};

} // namespace

TEST(KmaGrid, CheckPointsLandOnTheServicesSquares)
{
    for (const GridCase &c : kGridCases) {
        const auto point = gridPoint(c.latitude, c.longitude);
        ASSERT_TRUE(point.has_value()) << c.place;
        EXPECT_EQ(point->nx, c.expected.nx) << c.place;
        EXPECT_EQ(point->ny, c.expected.ny) << c.place;
    }
}

TEST(KmaGrid, NoSquareForAPositionThatIsNone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(gridPoint(nan, 127.0));
    EXPECT_FALSE(gridPoint(37.0, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(gridPoint(90.0, 127.0));
    // Longitudes beyond ±180 wrap like the same meridian.
    EXPECT_EQ(gridPoint(37.5665, 126.9780 - 360.0), gridPoint(37.5665, 126.9780));
}
