// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QToolButton;

namespace sorvel {

class Dashboard;
class WeatherStrip;

// The next hours and days under the current weather: the strip of the next 24 hours, the three
// days (icon, low and high, chance of rain), the week after them ("주간 날씨 · 초미세먼지": each
// day's weekday, its morning's and afternoon's pictures, low and high, chance of rain, and the
// week's PM2.5 forecast under the days it covers), the chart button, and why parts are missing.
class WeatherForecastPanel : public QWidget
{
    Q_OBJECT
public:
    explicit WeatherForecastPanel(const Dashboard &dashboard, QWidget *parent = nullptr);

    // Shows what the dashboard's place says now; nothing at all while the first-start guide is.
    void updatePanel(bool guideShown);

    WeatherStrip *strip() const { return m_strip; }
    QLabel *reasons() const { return m_reasons; }
    QToolButton *chartButton() const { return m_chartButton; }

private:
    const Dashboard &m_dashboard;
    WeatherStrip *m_strip = nullptr;
    // The days after the three: the week ahead, with the week's PM2.5 under the days it covers.
    void updateWeek(const QDate &today);

    QGridLayout *m_days = nullptr;
    QWidget *m_weekBox = nullptr;
    QGridLayout *m_week = nullptr;
    QLabel *m_reasons = nullptr;
    QToolButton *m_chartButton = nullptr;
};

} // namespace sorvel
