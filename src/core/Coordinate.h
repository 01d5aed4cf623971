// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <variant>

namespace sorvel {

// A position: latitude, then longitude, in degrees (WGS84) unless a coordinate system says
// otherwise.
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;
    friend bool operator==(const Coordinate &, const Coordinate &) = default;
};

// Whether the coordinate names a place: finite, within range, and not the 0,0 that an unset
// position reads as.
bool isKnownPosition(const Coordinate &coordinate);
// Roughly the area the Korean services cover: 33 to 39 degrees north, 124 to 132 east.
bool isInSouthKorea(const Coordinate &coordinate);

// Why a text is not a position.
// Swapped: a pair without hemisphere letters whose first number can only be a longitude and
// that, the other way round, lies in South Korea ("126.9019, 37.5663": copied the wrong way).
enum class CoordinateProblem { NotNumbers, Latitude, Longitude, Unset, Swapped };

// A position as a person writes it: two decimal numbers in degrees, the latitude within -90..90
// and the longitude within -180..180, and not 0,0 (what an unset position reads as, in the sea
// off Africa: never a place to ask Korean services about).
std::variant<Coordinate, CoordinateProblem> readCoordinate(const QString &latitude, const QString &longitude);
// The same from one text, as map sites copy a pair and the settings store it: "37.5663,126.9019",
// "37.5663, 126.9019", "37.5663 126.9019", "37.5663°N 126.9019°E" (hemisphere letters may put the
// longitude first; S and W are negative).
std::variant<Coordinate, CoordinateProblem> readCoordinate(const QString &pair);
// The position as people write it and readCoordinate() reads it back: "37.5665, 126.978" (the
// settings store it with "," alone).
QString coordinateText(const Coordinate &coordinate, QStringView separator = u", ");
// Whether the text looks like a pair of numbers at all (the search field asks no provider then).
bool looksLikeCoordinate(const QString &text);

} // namespace sorvel
