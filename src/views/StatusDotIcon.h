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

} // namespace sorvel
