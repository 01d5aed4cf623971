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

// How a dot is coloured. The status scale: green, yellow, red, and an empty ring. The air
// grades as Korean air apps draw them, every grade filled: 좋음 blue, 보통 green, 나쁨 yellow,
// 매우나쁨 red (the grades' dots are Available, None, PartiallyAvailable and Unavailable).
enum class DotScale { Status, AirGrade };
QIcon dotIcon(StatusDot dot, DotScale scale);
QColor dotColor(StatusDot dot, DotScale scale);
// "● 좋음 (파랑) · ● 보통 (초록) · ● 나쁨 (노랑) · ● 매우나쁨 (빨강)": the legend of the air grades.
QString airGradeLegend();

// The tray icon with the air's grade as a badge: the base icon, and in its lower right corner a
// filled dot of the grade's colour inside a ring of the panel's colour (dark or light), so that
// it stays legible at 16 to 24 px on either panel. No badge: the base icon as it is.
// The badge's colours are the air grades'.
QIcon trayBadgeIcon(const QIcon &base, DotImage badge, bool darkPanel);

} // namespace sorvel
