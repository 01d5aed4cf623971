// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "dashboard/WeatherForecast.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

namespace sorvel {

// The next 24 hours as a strip of columns: the hour, the sky-and-rain icon, the temperature, and
// the probability of rain (with the amount when there is some). As many columns as the width
// holds are drawn; each says its hour in full when hovered.
class WeatherStrip : public QWidget
{
    Q_OBJECT
public:
    explicit WeatherStrip(QWidget *parent = nullptr);

    void setHours(const QList<weather::HourForecast> &hours, const QDate &today, const std::optional<Coordinate> &place);
    const QList<weather::HourForecast> &hours() const { return m_hours; }
    const QDate &today() const { return m_today; }
    // An hour as a screen reader says it: "15시, 맑음, 5도, 강수확률 10%".
    static QString spokenText(const weather::HourForecast &hour, const QDate &today);
    // The strip is a list of its hours for a screen reader (installed with the first strip).
    static void installAccessible();
    // How many columns the current width shows.
    int shownColumns() const;
    // The column under a point of the widget, or -1.
    int columnAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int columnWidth() const;

    QList<weather::HourForecast> m_hours;
    QDate m_today;
    std::optional<Coordinate> m_place;
};

} // namespace sorvel
