// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sorvel {

class Dashboard;

// The tray icon's tooltip, from the dashboard's values: the place, the temperature and the
// air, the station, when the air was measured and last asked, and the alerts and tomorrow's
// forecast. One line each; no markup.
namespace tray_text {

struct Context {
    bool demo = false;
    QString placeName;       // the current place's name
    QString firstStartNeed;  // what the first start still needs, said where the icon is; empty: nothing
};
QString toolTip(const Dashboard &dashboard, const Context &context);

} // namespace tray_text
} // namespace sorvel
