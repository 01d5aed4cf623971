// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

namespace sorvel {

class Dashboard;

namespace waybar {

// waybar's custom-module JSON for `--waybar`: text, tooltip, class, percentage. The text and
// the tooltip are Pango markup, as waybar reads them: '&', '<' and '>' of provider text escaped.
// The tooltip begins with the place's name, when there is one, and the warnings in force.
QJsonObject toWaybar(const Dashboard &dashboard, const QString &placeName = {});

} // namespace waybar
} // namespace sorvel
