// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/Dashboard.h"
#include "dashboard/RefreshStep.h"

#include <QList>

#include <memory>

namespace sorvel {

// The measurements of a refresh: the air at the nearest stations (the TM conversion, the
// stations, their hour, a stand-in when the nearest has no fine dust), lead at the regional
// stations and the tap water of the chosen facility, each asked when due and applied to the
// dashboard's tables.
class MeasurementSteps : public RefreshStep
{
public:
    explicit MeasurementSteps(Dashboard &dashboard) : RefreshStep(dashboard) {}

    void askAir(const std::shared_ptr<Run> &run, const Coordinate &here);
    void askNearbyStations(double mapX, double mapY);
    void askLead();
    void askWaterQuality();

private:
    void askRealtime(const std::shared_ptr<Run> &run, const QList<AirTableModel::Station> &stations);
    void askStandIn(const std::shared_ptr<Run> &run, QList<AirTableModel::Station> stations);
    // Whether the real-time values are to be asked for: a new hour is out, or the newest hour
    // is still missing and the last request is kAirRetryMinutes old.
    bool isAirDue() const;
};

} // namespace sorvel
