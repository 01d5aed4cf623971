#include "dashboard/ChartSeries.h"

namespace sorvel::sections {

Chart heavyMetalChart(const MetalTableModel &metal, MetalMeasuring::MeasuringStation station)
{
    return {QStringLiteral("⚠️ 중금속 대기정보 [ng/m3]"),
            {{QStringLiteral("lead"), QStringLiteral("납 [Lead, Pb]"),
              metal.stationSeries(station)}}};
}

Chart airPollutionChart(const AirTableModel &dust)
{
    return {QStringLiteral("⚠️ 대기오염 측정정보 [㎍/㎥]"),
            {{QStringLiteral("pm10"), QStringLiteral("미세먼지 [PM10]"), dust.getTodayMeasureValues(true)},
             {QStringLiteral("pm25"), QStringLiteral("미세먼지 [PM25]"), dust.getTodayMeasureValues(false)}}};
}

} // namespace sorvel::sections
