// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sorvel {

// Makes the application's accessible tree hold Sorvel's popups too. Qt leaves every Qt::Popup
// window out of the application's children, so a screen reader walking the tree found neither
// the tray's dashboard popup nor its detail screens (only a focus event led to them). Installed
// once, before the first window is shown.
void installAccessibleApplication();

} // namespace sorvel
