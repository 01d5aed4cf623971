// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "dashboard/Dashboard.h"

#include <QStringList>

namespace sorvel {

class Dashboard;

// One refresh for the coordinate, for the modes without a window: the event loop runs (and
// sleeps) until every outcome is in or the time is up (then one error line says so). Returns
// the error lines of the refresh: the log line of each failure, in order, and the giving-up
// line. `anyData`, when given, says whether at least one section got data.
// `anyData` is true when a section shows data, new or kept. `ask`: what is due, or everything.
QStringList refreshOnce(Dashboard &dashboard, const Coordinate &coordinate, int timeoutMs, bool *anyData = nullptr,
                        Dashboard::Ask ask = Dashboard::Ask::Due);

} // namespace sorvel
