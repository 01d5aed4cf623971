#pragma once

namespace sorvel {

// A position: latitude, then longitude, in degrees (WGS84) unless a coordinate system says
// otherwise.
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;
    friend bool operator==(const Coordinate &, const Coordinate &) = default;
};

} // namespace sorvel
