// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"

#include <QString>

#include <optional>

namespace sorvel::weather {

// The mid-term forecast's two regions for a place: the land region its skies are forecast for
// ("11B00000" 서울·인천·경기) and the temperature city nearest to it ("11B10101" 서울).
struct MidTermRegion {
    QString land;
    QString temperature;
    QString city; // the temperature city's name
    QString key() const { return land + QLatin1Char('/') + temperature; }
    friend bool operator==(const MidTermRegion &, const MidTermRegion &) = default;
};

// By the address's province and city (the land region, as the air forecast's region is read),
// and the place's position (the nearest temperature city; without one, the land region's first).
// Nothing while the province is not known, or outside the regions.
std::optional<MidTermRegion> midTermRegion(const QString &province, const QString &city, const std::optional<Coordinate> &position);

} // namespace sorvel::weather
