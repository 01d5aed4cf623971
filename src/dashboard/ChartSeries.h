// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WeatherForecast.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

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
// How a line is drawn: straight segments over a filled area, segments alone, or a bar at each
// point (a day's chance of rain).
enum class Shape { Area, Line, Bars };
struct ChartLine {
    QString key;
    QString label;
    QList<QPointF> points;
    QString title;
    Standard standard;
    QString unit; // the line's own unit where the chart's lines differ; empty: the chart's
    Shape shape = Shape::Area;
    bool withPrevious = false; // drawn in the box of the line before it (a day's low under its high)
};
// A chart's time axis: hours, or days (a point at each day's noon, a tick per day), with the
// moment one forecast hands over to the next marked across it.
struct TimeAxis {
    bool daily = false;
    std::optional<double> boundary;
    QString boundaryLabel;
};
struct Chart {
    QString title;
    QString unit; // "㎍/㎥", "ng/㎥"
    QList<ChartLine> lines;
    TimeAxis axis;
};
// Lead at the given heavy-metal station.
Chart heavyMetalChart(const MetalTableModel &metal, MetalMeasuring::MeasuringStation station);
// Today's PM10 and PM2.5 at the nearest station.
Chart airPollutionChart(const AirTableModel &air);
// The days ahead: each day's low and high (℃) and chance of rain (%), the short-term
// forecast's days marked off from the mid-term's.
Chart weatherForecastChart(const QList<weather::DayForecast> &days);

} // namespace sorvel::charts
