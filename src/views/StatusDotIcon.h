#pragma once

#include "dashboard/StatusDot.h"

#include <QColor>
#include <QIcon>

namespace sorvel {

// The four status dots as icons, painted at whatever size and scale factor they are drawn, so
// they stay crisp on high-density screens. The empty dot is a ring in a mid grey that reads on
// light and dark backgrounds.
QIcon statusDotIcon(StatusDot dot);
QColor statusDotColor(StatusDot dot);

// The tray icon with the air's grade as a badge: the base icon, and in its lower right corner a
// filled dot of the grade's colour inside a ring of the panel's colour (dark or light), so that
// it stays legible at 16 to 24 px on either panel. No badge: the base icon as it is.
QIcon trayBadgeIcon(const QIcon &base, DotImage badge, bool darkPanel);

} // namespace sorvel
