// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/KmaGrid.h"

#include <cmath>
#include <numbers>

namespace sorvel::kma {
namespace {

constexpr double kEarthRadius = 6371.00877; // km
constexpr double kGrid = 5.0;               // km
constexpr double kSlat1 = 30.0;
constexpr double kSlat2 = 60.0;
constexpr double kOlon = 126.0;
constexpr double kOlat = 38.0;
constexpr double kXo = 43.0;
constexpr double kYo = 136.0;

constexpr double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

std::optional<GridPoint> gridPoint(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) >= 90.0)
        return std::nullopt;
    constexpr double pi = std::numbers::pi;
    const double re = kEarthRadius / kGrid;
    const double s1 = radians(kSlat1);
    const double s2 = radians(kSlat2);
    const double olon = radians(kOlon);
    const double olat = radians(kOlat);
    const double sn = std::log(std::cos(s1) / std::cos(s2)) / std::log(std::tan(pi / 4 + s2 / 2) / std::tan(pi / 4 + s1 / 2));
    const double sf = std::pow(std::tan(pi / 4 + s1 / 2), sn) * std::cos(s1) / sn;
    const double ro = re * sf / std::pow(std::tan(pi / 4 + olat / 2), sn);
    const double ra = re * sf / std::pow(std::tan(pi / 4 + radians(latitude) / 2), sn);
    double theta = radians(longitude) - olon;
    theta = std::remainder(theta, 2 * pi); // to ±π
    theta *= sn;
    const double nx = std::floor(ra * std::sin(theta) + kXo + 0.5);
    const double ny = std::floor(ro - ra * std::cos(theta) + kYo + 0.5);
    if (!std::isfinite(nx) || !std::isfinite(ny) || std::abs(nx) > 1e6 || std::abs(ny) > 1e6)
        return std::nullopt;
    return GridPoint{int(nx), int(ny)};
}

} // namespace sorvel::kma
