// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/ChartSeries.h"

#include <QCoreApplication>

namespace sorvel::charts {

Chart heavyMetalChart(const MetalTableModel &metal, MetalMeasuring::MeasuringStation station)
{
    // Korea's standard for lead is an annual mean of 0.5 ㎍/㎥, that is 500 ng/㎥.
    return {QCoreApplication::translate("ChartSeries", "⚠️ 중금속 대기정보 [ng/㎥]"), QStringLiteral("ng/㎥"),
            {{QStringLiteral("lead"), QCoreApplication::translate("ChartSeries", "납 [Lead, Pb]"), metal.stationSeries(station), QCoreApplication::translate("ChartSeries", "납 (Pb) · ng/㎥"),
              {500.0, QCoreApplication::translate("ChartSeries", "연간 기준 500 ng/㎥")}, {}}}};
}

Chart airPollutionChart(const AirTableModel &dust)
{
    // The 24-hour standards: PM10 100 ㎍/㎥, PM2.5 35 ㎍/㎥.
    return {QCoreApplication::translate("ChartSeries", "⚠️ 대기오염 측정정보 [㎍/㎥]"), QStringLiteral("㎍/㎥"),
            {{QStringLiteral("pm10"), QCoreApplication::translate("ChartSeries", "미세먼지 [PM10]"), dust.getTodayMeasureValues(true), QCoreApplication::translate("ChartSeries", "미세먼지 (PM10) · ㎍/㎥"),
              {100.0, QCoreApplication::translate("ChartSeries", "24시간 기준 100 ㎍/㎥")}, {}},
             {QStringLiteral("pm25"), QCoreApplication::translate("ChartSeries", "초미세먼지 [PM2.5]"), dust.getTodayMeasureValues(false), QCoreApplication::translate("ChartSeries", "초미세먼지 (PM2.5) · ㎍/㎥"),
              {35.0, QCoreApplication::translate("ChartSeries", "24시간 기준 35 ㎍/㎥")}, {}}}};
}

Chart weatherForecastChart(const QList<weather::HourForecast> &hours)
{
    QList<QPointF> temperature;
    QList<QPointF> probability;
    for (const weather::HourForecast &hour : hours) {
        const double x = double(hour.at.toSecsSinceEpoch());
        if (hour.temperature)
            temperature.append({x, *hour.temperature});
        if (hour.probability)
            probability.append({x, double(*hour.probability)});
    }
    return {QCoreApplication::translate("ChartSeries", "날씨 예보 [3일]"), QStringLiteral("℃"),
            {{QStringLiteral("temperature"), QCoreApplication::translate("ChartSeries", "기온"), temperature, QCoreApplication::translate("ChartSeries", "기온 · ℃"), {}, QStringLiteral("℃")},
             {QStringLiteral("probability"), QCoreApplication::translate("ChartSeries", "강수확률"), probability, QCoreApplication::translate("ChartSeries", "강수확률 · %"), {}, QStringLiteral("%")}}};
}

} // namespace sorvel::charts
