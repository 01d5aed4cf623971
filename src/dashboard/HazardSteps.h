// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Dashboard.h"
#include "dashboard/RefreshStep.h"
#include "services/Typhoons.h"

namespace sorvel {

// The earthquakes and typhoons of a refresh: the weather service's country-wide notices, one
// reply for every place, each when due (the quakes every 10 minutes, the typhoons hourly and
// every 30 minutes while one is in force), and the forecast track of each new bulletin.
class HazardSteps : public RefreshStep
{
public:
    explicit HazardSteps(Dashboard &dashboard) : RefreshStep(dashboard) {}

    void askHazards();

private:
    void askQuakes(const std::shared_ptr<Run> &run);
    void askTyphoons(const std::shared_ptr<Run> &run);
    void askTrack(const std::shared_ptr<Run> &run, const typhoons::Bulletin &bulletin);
};

} // namespace sorvel
