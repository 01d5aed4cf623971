// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Dashboard.h"
#include "dashboard/RefreshStep.h"

#include <QStringList>

namespace sorvel {

// What is coming, in a refresh: the air forecasts (daily per pollutant, weekly PM2.5) and the
// advisories in force, for every region (the region is chosen when they are read), and the
// weather warnings of the place's zone and of the other saved places' zones, each when due.
class OutlookSteps : public RefreshStep
{
public:
    explicit OutlookSteps(Dashboard &dashboard) : RefreshStep(dashboard) {}

    void askAirOutlook();
    void askWarnings();
    // The other saved places' zones, asked with the place's own; `atOnce`: the next refresh
    // asks every zone whatever its rhythm.
    void watchWarnings(const QStringList &otherZones, bool atOnce);

private:
    QStringList m_otherZones;
    bool m_atOnce = false;
};

} // namespace sorvel
