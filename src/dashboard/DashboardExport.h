#pragma once

#include "core/Coordinate.h"
#include "dashboard/DashboardModel.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace sorvel {

// The whole dashboard as the popover shows it, in the forms the command line prints: one JSON
// object, a text panel, and a waybar custom-module line. All read the dashboard model and the
// three shared table data sources.
namespace dashboard_export {

// {"demo", "coordinate", "labels", "images", "weatherIcon", "tables", "series", "errors"}.
QJsonObject toJson(const DashboardModel &model, const Coordinate &coordinate, const QStringList &errors);

// A readable panel: aligned columns (East Asian wide characters count two cells), the dots as
// coloured symbols when `colour` is set and as plain words otherwise.
QString toText(const DashboardModel &model, const Coordinate &coordinate, bool colour);

// waybar's custom-module JSON: text, tooltip, class, percentage.
QJsonObject toWaybar(const DashboardModel &model);

// Terminal cells a text takes.
int displayWidth(const QString &text);

} // namespace dashboard_export
} // namespace sorvel
