#pragma once

#include "core/Coordinate.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/PopOverViewController.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace sorvel {

// The whole dashboard as the popover shows it, in the forms the command line prints: one JSON
// object, a text panel, and a waybar custom-module line. All read the dashboard model and the
// three shared table data sources.
namespace dashboard_export {

// One refresh for the coordinate, waiting until every reply is in or the time is up (then one
// error line says so). Returns the error lines of the refresh: the log line of each failure,
// in order, and the giving-up line.
QStringList refreshOnce(PopOverViewController &controller, const Coordinate &coordinate, int timeoutMs);

// {"demo", "position", "sections", "coordinate", "notice", "labels", "images", "weatherIcon",
// "tables", "series", "charts", "errors", "failures"}: the controller's model (each section's
// {updatedAt, stale, failure: {kind, service, reason} | null}), the three shared tables, the
// given error lines and the controller's failure records. Unset values are null.
QJsonObject toJson(const PopOverViewController &controller, const Coordinate &coordinate, const QStringList &errors);

// A readable panel: aligned columns (East Asian wide characters count two cells), the dots as
// coloured symbols when `colour` is set and as plain words otherwise.
QString toText(const DashboardModel &model, const Coordinate &coordinate, bool colour);

// waybar's custom-module JSON: text, tooltip, class, percentage.
QJsonObject toWaybar(const DashboardModel &model);

// Terminal cells a text takes: two for East Asian wide and full-width characters, none for
// combining marks and format characters, one otherwise (ambiguous ones included).
int displayWidth(const QString &text);

} // namespace dashboard_export
} // namespace sorvel
