// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WeatherForecast.h"

#include <QList>
#include <QPointF>
#include <QString>

// What the chart screens draw, as data.
namespace sorvel::charts {

// The charts the dashboard's chart buttons open.
enum class ChartKind { HeavyMetal, AirPollution, WeatherForecast };

// A chart screen's contents: its title, its unit and its lines, each with the key the JSON
// snapshot uses for its points, its legend label, its points, the title of its own chart, and
// the air-quality standard drawn across it.
struct Standard {
    double value = 0.0;
    QString label; // "24시간 기준 100 ㎍/㎥"
};
struct ChartLine {
    QString key;
    QString label;
    QList<QPointF> points;
    QString title;
    Standard standard;
    QString unit; // the line's own unit where the chart's lines differ; empty: the chart's
};
struct Chart {
    QString title;
    QString unit; // "㎍/㎥", "ng/㎥"
    QList<ChartLine> lines;
};
// Lead at the given heavy-metal station.
Chart heavyMetalChart(const MetalTableModel &metal, MetalMeasuring::MeasuringStation station);
// Today's PM10 and PM2.5 at the nearest station.
Chart airPollutionChart(const AirTableModel &air);
// The next three days' temperature (℃) and probability of rain (%), hour by hour.
Chart weatherForecastChart(const QList<weather::HourForecast> &hours);

} // namespace sorvel::charts
