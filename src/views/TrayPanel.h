// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

#include <optional>

namespace sorvel::tray_panel {

// Whether the panel behind an icon is dark, read from a picture of the icon's place on the
// screen and a few pixels either side (`margin`): the pixels beside the icon and its left
// corners, where the glyph leaves the panel showing. Nothing when they do not agree (a
// picture, another icon beside it) or there are none.
std::optional<bool> looksDark(const QImage &around, int margin);

// The same, read from the screen at an XEmbed icon's place (`icon`, in screen coordinates).
// Nothing where the screen cannot be read (Wayland, a host that does not say where the icon
// is, the StatusNotifierItem hosts that draw the icon themselves).
std::optional<bool> darkBehind(const QRect &icon);

// Reads the panel behind `icon` and, when its darkness is not `dark`'s, notes it in `dark` and
// says so in the log; whether it changed.
bool follow(const QRect &icon, bool &dark);

} // namespace sorvel::tray_panel
