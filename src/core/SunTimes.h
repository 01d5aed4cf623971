// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"

#include <QDate>
#include <QDateTime>

#include <optional>
#include <utility>

namespace sorvel {

// Sunrise and sunset at a place on a day (NOAA's approximation, within a minute or two), in
// Asia/Seoul; nothing in polar day or night.
std::optional<std::pair<QDateTime, QDateTime>> sunTimes(const QDate &day, const Coordinate &place);
// Whether the sun is down at that moment (before sunrise or from sunset), at the place.
bool isNight(const QDateTime &at, const Coordinate &place);

} // namespace sorvel
