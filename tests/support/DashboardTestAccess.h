// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of a refresh one at a time, for the tests that check one step's effect on the model
// (a record writer, a reply's bookkeeping) without a whole refresh around it.

#include "dashboard/Dashboard.h"
#include "dashboard/HealthSteps.h"
#include "dashboard/MeasurementSteps.h"
#include "dashboard/WeatherSteps.h"

namespace sorvel {

class DashboardTestAccess
{
public:
    static void showAddress(Dashboard &dashboard, const QList<TransformRoadAddress::KakaoAKDocuments> &documents)
    {
        dashboard.showAddress(documents);
    }
    static void showWeather(Dashboard &dashboard, const OpenWeather::OpenWeatherResponse &weather)
    {
        dashboard.m_weather->showWeather(weather);
    }
    static bool isHealthIndexWithdrawn(const Dashboard &dashboard, HealthRowId row)
    {
        return dashboard.isHealthIndexWithdrawn(row);
    }
    static void showHealthIndex(Dashboard &dashboard, const health::Response &reply, HealthRowId row)
    {
        dashboard.m_health->showHealthIndex(reply, row);
    }
    static void askNearbyStations(Dashboard &dashboard, double mapX, double mapY) { dashboard.m_measurements->askNearbyStations(mapX, mapY); }
    static void askLead(Dashboard &dashboard) { dashboard.m_measurements->askLead(); }
    static rhythm::Memory &requests(Dashboard &dashboard) { return dashboard.m_place.requests; }
};

} // namespace sorvel
