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

// "available", "partiallyAvailable", "unavailable", "none".
QString statusDotName(StatusDot dot);
// The dot of such a name; nothing for any other text.
std::optional<StatusDot> statusDotFromName(const QString &name);

} // namespace sorvel
