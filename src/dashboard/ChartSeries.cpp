// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/ChartSeries.h"

#include "core/Clock.h"

#include <QCoreApplication>
#include <QDateTime>

namespace sorvel::charts {

Chart heavyMetalChart(const MetalTableModel &metal, MetalMeasuring::MeasuringStation station)
{
    // Korea's standard for lead is an annual mean of 0.5 ㎍/㎥, that is 500 ng/㎥.
    return {QCoreApplication::translate("ChartSeries", "⚠️ 중금속 대기정보 [ng/㎥]"), QStringLiteral("ng/㎥"),
            {{QStringLiteral("lead"), QCoreApplication::translate("ChartSeries", "납 [Lead, Pb]"), metal.stationSeries(station), QCoreApplication::translate("ChartSeries", "납 (Pb) · ng/㎥"),
              {500.0, QCoreApplication::translate("ChartSeries", "연간 기준 500 ng/㎥")}, {}}},
            {}};
}

Chart airPollutionChart(const AirTableModel &dust)
{
    // The 24-hour standards: PM10 100 ㎍/㎥, PM2.5 35 ㎍/㎥.
    return {QCoreApplication::translate("ChartSeries", "⚠️ 대기오염 측정정보 [㎍/㎥]"), QStringLiteral("㎍/㎥"),
            {{QStringLiteral("pm10"), QCoreApplication::translate("ChartSeries", "미세먼지 [PM10]"), dust.getTodayMeasureValues(true), QCoreApplication::translate("ChartSeries", "미세먼지 (PM10) · ㎍/㎥"),
              {100.0, QCoreApplication::translate("ChartSeries", "24시간 기준 100 ㎍/㎥")}, {}},
             {QStringLiteral("pm25"), QCoreApplication::translate("ChartSeries", "초미세먼지 [PM2.5]"), dust.getTodayMeasureValues(false), QCoreApplication::translate("ChartSeries", "초미세먼지 (PM2.5) · ㎍/㎥"),
              {35.0, QCoreApplication::translate("ChartSeries", "24시간 기준 35 ㎍/㎥")}, {}}},
            {}};
}

Chart weatherForecastChart(const QList<weather::DayForecast> &days)
{
    QList<QPointF> highs;
    QList<QPointF> lows;
    QList<QPointF> chances;
    TimeAxis axis{true, std::nullopt, QCoreApplication::translate("ChartSeries", "단기예보 | 중기예보")};
    for (const weather::DayForecast &day : days) {
        const double noon = double(QDateTime(day.day, QTime(12, 0), Clock::seoulZone()).toSecsSinceEpoch());
        if (day.maximum)
            highs.append({noon, *day.maximum});
        if (day.minimum)
            lows.append({noon, *day.minimum});
        if (day.probability)
            chances.append({noon, double(*day.probability)});
        // The mid-term forecast's first day, where the short-term's days came before it.
        if (!axis.boundary && day.source == weather::DayForecast::Source::MidTerm && day.day != days.first().day)
            axis.boundary = noon - 12 * 3600.0;
    }
    const QString temperatureTitle = QCoreApplication::translate("ChartSeries", "기온 · ℃");
    return {QCoreApplication::translate("ChartSeries", "날씨 예보 [10일]"), QStringLiteral("℃"),
            {{QStringLiteral("dailyMaximum"), QCoreApplication::translate("ChartSeries", "최고기온"), highs, temperatureTitle, {}, QStringLiteral("℃"), Shape::Line},
             {QStringLiteral("dailyMinimum"), QCoreApplication::translate("ChartSeries", "최저기온"), lows, temperatureTitle, {}, QStringLiteral("℃"), Shape::Line, true},
             {QStringLiteral("dailyProbability"), QCoreApplication::translate("ChartSeries", "강수확률"), chances,
              QCoreApplication::translate("ChartSeries", "강수확률 · %"), {}, QStringLiteral("%"), Shape::Bars}},
            axis};
}

} // namespace sorvel::charts
