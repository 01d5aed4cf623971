// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/ChartSeries.h"
#include "views/Screen.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <QList>
#include <QPointF>

#include <memory>
#include <optional>

namespace Ui {
class ChartDialog;
}

class QChartView;

namespace sorvel {

class Dashboard;

// The chart screen: today's fine dust (PM10 above, PM2.5 below) or the lead values of the
// chosen station, as straight lines over a filled area with point circles, a time axis, a value
// axis in the unit, and the standard as a dashed line; or the days ahead, their lows and highs
// as lines over their chances of rain as bars, the hand-over from the short-term forecast to the
// mid-term one marked across both.
class ChartDialog : public Screen
{
    Q_OBJECT
public:
    explicit ChartDialog(QWidget *parent = nullptr);
    ~ChartDialog() override;

    // What a chart is of, for the line under its title: the place, the station, and the
    // forecasts' issues.
    struct About {
        QString place;
        QString station;
        QDateTime issued;
        QDateTime midTermIssued;
    };
    // What a point's readout names besides its value: its hour, its day and hour, or its day.
    enum class Moment { Hour, DayAndHour, Day };
    // A chart screen: its title, text and source for the kind, the line under the title, and its
    // lines, each in its box (the first above): the fine dust's (PM10 in blue, PM2.5 in orange),
    // lead's (in red), or the forecast's highs (red) and lows (blue) over its chances of rain.
    void showChart(const charts::Chart &contents, charts::ChartKind kind, const About &about);
    // What a chart of the dashboard is of: the place (by `placeName` among several, else by the
    // address's town), the station drawn, the forecast's issue.
    static About aboutOf(const Dashboard &dashboard, const QString &placeName, charts::ChartKind kind);
    // The title, the text and the source of a kind of chart.
    void setInformation(charts::ChartKind kind);
    // One line's chart, in the top or bottom box titled `boxTitle`. A standard far above every
    // value is left off the chart (its axis would flatten them) and named under the title.
    void setLineChart(const charts::ChartLine &line, const QString &boxTitle, const QColor &color, bool isBottom);
    // Lines drawn together in one box, each in its colour, over the given time axis.
    void setBoxChart(const QList<charts::ChartLine> &lines, const QString &boxTitle, const QList<QColor> &colours, bool isBottom,
                     const charts::TimeAxis &axis = {});

    static QString titleText(charts::ChartKind kind);
    static QString contentsText(charts::ChartKind kind);
    static QString sourceText(charts::ChartKind kind);
    // What the line under the title says: who and what the chart is of, and the standards left off.
    QString subtitleText(charts::ChartKind kind, const About &about) const;
    // The x-axis labels: the time of day of each tick, by transformTimeInterval().
    static QList<std::pair<double, QString>> timeAxisTicks(double minimum, double maximum, int count = 6);
    // A daily axis's labels: each day at its noon, by its weekday and day of the month ("목 17").
    static QList<std::pair<double, QString>> dayAxisTicks(double minimum, double maximum);

    Ui::ChartDialog &ui() { return *m_ui; }
    // What the last setLineChart() put into each box, for tests.
    const QList<QPointF> &drawnValues(bool isBottom) const { return isBottom ? m_bottomValues : m_topValues; }

    // What hovering a point says: "14:00 · 45 ㎍/㎥"; over more than a day, with the day
    // ("12-15 14:00 · 3 ℃"); a day's point by its day, and by its line where a box has two
    // ("목 12-17 · 최고기온 5 ℃").
    static QString hoverText(const QPointF &point, const QString &unit, Moment moment = Moment::Hour, const QString &name = {});
    // A chart in one sentence, for a screen reader: the latest (not for days), the lowest and the
    // highest point with their times, and the standard ("최근 14:00 · 45 ㎍/㎥, 가장 낮음 …, 24시간
    // 기준 100 ㎍/㎥").
    static QString summaryText(const QList<QPointF> &values, const QString &unit, const QString &standard, Moment moment);
    QString unit() const { return m_unit; }
    QString unit(bool isBottom) const { return m_boxUnits[isBottom ? 1 : 0]; }
    // Too little room for the description and both charts: the description goes.
    void fitInto(const QSize &room) override;

    // Shows (or hides) the hover text of a point of a chart, as hovering it does.
    void hoverPoint(const QPointF &point, bool over, bool isBottom);

protected:
    // The pointer over a chart: the point within reach says its time and value.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QPointF> pointNear(const QPointF &position, bool isBottom);

    QString m_unit;
    QString m_boxUnits[2];
    Moment m_moments[2] = {Moment::Hour, Moment::Hour};
    QStringList m_pointNames[2]; // beside each drawn value, its line's label where a box has two
    std::optional<QPointF> m_hovered;
    QStringList m_standardsOff; // the standards left off the charts, by their labels
    std::unique_ptr<Ui::ChartDialog> m_ui;
    QList<QPointF> m_topValues;
    QList<QPointF> m_bottomValues;
};

} // namespace sorvel
