// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The weather service's forecast grid: 5 km squares on a Lambert conformal conic projection
// (standard parallels 30° and 60° north, origin 38° N 126° E at grid point 43, 136), in which
// its short-term forecasts and observations are asked for.
namespace sorvel::kma {

struct GridPoint {
    int nx = 0;
    int ny = 0;
    friend bool operator==(const GridPoint &, const GridPoint &) = default;
};

// The grid point of a position in degrees (WGS84); nothing for a position that is not finite or
// not within ±90° latitude.
std::optional<GridPoint> gridPoint(double latitude, double longitude);

} // namespace sorvel::kma
