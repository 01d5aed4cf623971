#pragma once

#include "core/Coordinate.h"

#include <QJsonObject>
#include <QStringList>

namespace sorvel {

class Dashboard;

namespace snapshot {

// The whole dashboard as one JSON object, what `--once --json` prints and the cache keeps:
// {"demo", "position", "sections", "coordinate", "notice", "labels", "images", "weatherIcon",
// "tables", "series", "charts", "errors", "failures"}: the model (each section's {updatedAt,
// stale, failure: {kind, service, reason} | null}), the three tables, the given error lines and
// the dashboard's failure records. Unset values are null.
QJsonObject toJson(const Dashboard &dashboard, const Coordinate &coordinate, const QStringList &errors);

} // namespace snapshot
} // namespace sorvel
