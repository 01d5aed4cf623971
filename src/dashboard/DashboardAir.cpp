// SPDX-License-Identifier: GPL-3.0-or-later
// What the dashboard makes of its measurements: the air's summary, the heavy-metal station and
// the charts.
#include "dashboard/Dashboard.h"

#include "core/SettingsStore.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/PlaceReads.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "services/GeographicTransform.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/WaterQualityList.h"

#include <algorithm>

namespace sorvel {

air::AirSummary Dashboard::airSummary() const
{
    if (m_standIn.rowCount() == 0 || !air::newestHourLacksFineDust(m_air))
        return air::airSummary(m_air);
    air::AirSummary standIn = air::airSummary(m_standIn);
    standIn.insteadOf = m_air.station().name;
    return standIn;
}

MetalMeasuring::MeasuringStation Dashboard::metalStation() const
{
    const auto &chosen = m_place.choices.metalStation;
    if (!chosen) {
        if (const auto station = MetalTableModel::stationForRegion(m_place.address.province))
            return *station;
    }
    return getMeasureMetalStationCode(chosen.value_or(0));
}

charts::Chart Dashboard::chart(ChartKind kind) const
{
    switch (kind) {
    case ChartKind::HeavyMetal: return charts::heavyMetalChart(m_metal, metalStation());
    case ChartKind::AirPollution: return charts::airPollutionChart(m_air);
    case ChartKind::WeatherForecast: return charts::weatherForecastChart(reads::forecastDays(m_place));
    }
    return {};
}

} // namespace sorvel
