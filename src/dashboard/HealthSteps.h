// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "dashboard/Dashboard.h"
#include "dashboard/RefreshStep.h"
#include "dashboard/HealthRows.h"
#include "services/HealthWeatherIndex.h"

#include <memory>

namespace sorvel {

// The health rows of a refresh: the area code of the position, then the health-weather indices
// (food poisoning, colds) and the living indices (UV, the pollens in their seasons) for it, each
// asked when due and its days applied to the row.
class HealthSteps : public RefreshStep
{
public:
    explicit HealthSteps(Dashboard &dashboard) : RefreshStep(dashboard) {}

    void askHealth(const std::shared_ptr<Run> &run, const Coordinate &here);
    void showHealthIndex(const health::Response &reply, HealthRowId row);

private:
    // `fresh`: the area code is new, so every shown index is asked whatever its rhythm.
    void askHealthIndices(const QString &areaCode, bool fresh = false);
    void askLivingIndices(const QString &areaCode, bool fresh = false);
    void healthIndexFailed(HealthRowId row, const services::Failure &failure);
};

} // namespace sorvel
