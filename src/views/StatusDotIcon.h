// SPDX-License-Identifier: GPL-3.0-or-later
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

// A dot in a scale's colours (DotScale, in StatusDot.h). A four-step scale's step follows from
// its dot; the UV scale is coloured by step.
QIcon dotIcon(StatusDot dot, DotScale scale);
QColor dotColor(StatusDot dot, DotScale scale);
// A scale's step, from the lowest (0), as a filled dot; outside the scale, nothing.
QIcon stepIcon(DotScale scale, int step);
QColor stepColor(DotScale scale, int step);
// "● 낮음 (파랑) · ● 보통 (초록) · …": the steps' names, from the lowest, with their colours.
QString scaleLegend(DotScale scale, const QStringList &names);
// The legend of the air grades, 좋음 to 매우나쁨.
QString airGradeLegend();

// The tray icon with the air's grade as a badge: the base icon, and in its lower right corner a
// filled dot of the grade's colour inside a ring of the panel's colour (dark or light), so that
// it stays legible at 16 to 24 px on either panel. No badge: the base icon as it is.
// The badge's colours are the air grades'. An advisory in force adds a red disc with a white
// "!" in the upper right corner.
QIcon trayBadgeIcon(const QIcon &base, DotImage badge, bool darkPanel, bool advisory = false);

} // namespace sorvel
