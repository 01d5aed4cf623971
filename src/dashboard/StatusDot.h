// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace sorvel {

// The four named status images. The logic hands these out; only the view paints them.
enum class StatusDot {
    Available,          // green
    PartiallyAvailable, // yellow
    Unavailable,        // red
    None,               // empty
};

// A dot or "no image".
using DotImage = std::optional<StatusDot>;

// How a level's dot is coloured on screen (the dot names above stay what is stored and
// exported). Status: green, yellow, red and an empty ring. AirGrade: the four steps as Korean
// air apps draw them, every one filled: blue, green, yellow, red; the old health indices and
// the pollens use it too (their steps' dots are the grades': Available, None,
// PartiallyAvailable, Unavailable from the lowest). Hazard: the five international UV
// colours, green, yellow, orange, red, violet, which the four dots cannot tell apart at the
// top, so such a dot is coloured by its step; food poisoning's four levels take the first
// four (관심 green, 주의 yellow, 경고 orange, 위험 red), as the food safety ministry draws them.
enum class DotScale { Status, AirGrade, Hazard };

// "available", "partiallyAvailable", "unavailable", "none".
QString statusDotName(StatusDot dot);
// The dot of such a name; nothing for any other text.
std::optional<StatusDot> statusDotFromName(const QString &name);

} // namespace sorvel
