#pragma once

#include <QJsonObject>

namespace sorvel {

class Dashboard;

namespace waybar {

// waybar's custom-module JSON for `--waybar`: text, tooltip, class, percentage.
QJsonObject toWaybar(const Dashboard &dashboard);

} // namespace waybar
} // namespace sorvel
