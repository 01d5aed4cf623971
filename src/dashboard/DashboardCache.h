#pragma once

#include "dashboard/Dashboard.h"

#include <QString>

// The last known dashboard, kept across runs: after a refresh that brought anything new, the
// dashboard snapshot (the JSON of `--once --json`, with each section's time) is written
// atomically to $XDG_CACHE_HOME/sorvel/dashboard.json; at start-up it is shown at once, each
// section marked as from the cache, until the first refresh replaces it. The file is only ever
// displayed: no request is built from anything in it (the weather icon's address is not read).
namespace sorvel::dashboard_cache {

QString filePath();
inline constexpr qint64 kMaxBytes = 1024 * 1024;
inline constexpr int kVersion = 1;

// Writes the dashboard; false, with one error line, when the file could not be
// written.
bool save(const Dashboard &dashboard, const QString &path = filePath());

// Shows the file's dashboard in the dashboard's model and the three tables. A missing file
// is no error; one that is empty, cut short, not JSON, too large, another program's, of another
// version or of the other mode (demo or not) is ignored with one line and replaced by the next
// save.
bool restore(Dashboard &dashboard, const QString &path = filePath());

} // namespace sorvel::dashboard_cache
