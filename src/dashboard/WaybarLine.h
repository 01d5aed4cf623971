#pragma once

#include <QJsonObject>

namespace sorvel {

class Dashboard;

namespace waybar {

// waybar's custom-module JSON for `--waybar`: text, tooltip, class, percentage. The text and
// the tooltip are Pango markup, as waybar reads them: '&', '<' and '>' of provider text escaped.
QJsonObject toWaybar(const Dashboard &dashboard);

} // namespace waybar
} // namespace sorvel
