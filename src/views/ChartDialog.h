#pragma once

#include "views/WidgetHelpers.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <memory>

namespace Ui {
class ChartDialog;
}

class QChartView;

namespace sorvel {

// The chart screen: today's fine dust (PM10 above, PM2.5 below) or the lead values of the
// chosen station, as smooth lines over a filled area with point circles and a time axis.
class ChartDialog : public Screen
{
    Q_OBJECT
public:
    explicit ChartDialog(QWidget *parent = nullptr);
    ~ChartDialog() override;

    void setChartInformation(bool isAirDust);
    void setLineChart(const QString &title, const QString &label, const QList<QPointF> &values, const QColor &color,
                      const QColor &circleColor, bool isBottom);

    static QString contentsText(bool isAirDust);
    // The x-axis labels: the time of day of each tick, by transformTimeInterval().
    static QList<std::pair<double, QString>> timeAxisTicks(double minimum, double maximum, int count = 6);

    Ui::ChartDialog &ui() { return *m_ui; }
    // What the last setLineChart() put into each box, for tests.
    const QList<QPointF> &drawnValues(bool isBottom) const { return isBottom ? m_bottomValues : m_topValues; }

    // What hovering a point says: "14:00 · 45 ㎍/㎥".
    static QString hoverText(const QPointF &point, const QString &unit);
    QString unit() const { return m_unit; }
    // Shows (or hides) the hover text of a point of a chart, as hovering it does.
    void hoverPoint(const QPointF &point, bool over, bool isBottom);

private:
    QString m_unit;
    std::unique_ptr<Ui::ChartDialog> m_ui;
    QList<QPointF> m_topValues;
    QList<QPointF> m_bottomValues;
};

} // namespace sorvel
