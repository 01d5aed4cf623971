// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/StatusDot.h"

namespace sorvel {

// Maps each dot to a fixed name and back; the reverse lookup compares against the names made here,
// so both directions agree.
QString statusDotName(StatusDot dot)
{
    switch (dot) {
    case StatusDot::Available: return QStringLiteral("available");
    case StatusDot::PartiallyAvailable: return QStringLiteral("partiallyAvailable");
    case StatusDot::Unavailable: return QStringLiteral("unavailable");
    case StatusDot::None: return QStringLiteral("none");
    }
    return {};
}

std::optional<StatusDot> statusDotFromName(const QString &name)
{
    // A new dot must be added to this list as well as to the switch, or its name would not be read
    // back.
    for (const StatusDot dot : {StatusDot::Available, StatusDot::PartiallyAvailable, StatusDot::Unavailable, StatusDot::None}) {
        if (statusDotName(dot) == name)
            return dot;
    }
    return std::nullopt;
}

} // namespace sorvel
