// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"

#include <QJsonObject>
#include <QStringList>

namespace sorvel {

class Dashboard;

namespace snapshot {

// The whole dashboard as one JSON object, what `--once --json` prints:
// {"demo", "position", "sections", "coordinate", "notice", "values", "labels", "images",
// "weatherIcon", "tables", "series", "charts", "errors", "failures"} (values: SnapshotValues.h): the model (each section's {updatedAt,
// stale, failure: {kind, service, reason} | null}), the three tables, the given error lines and
// the dashboard's failure records. Unset values are null.
QJsonObject toJson(const Dashboard &dashboard, const Coordinate &coordinate, const QStringList &errors);

// What the cache keeps of it: the sections' and rows' states ({"demo", "sections"} and the
// forecasts' {"rows"}), in the same shape. The tables, charts and words are made again from the
// place's values and records.
QJsonObject shownJson(const Dashboard &dashboard);

} // namespace snapshot
} // namespace sorvel
