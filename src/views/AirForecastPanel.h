// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QGridLayout;

namespace sorvel {

class Dashboard;

// The region's air forecast in the air tab: a line per pollutant with its grade for each day,
// the weekly PM2.5 days, and why parts are missing.
class AirForecastPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AirForecastPanel(const Dashboard &dashboard, QWidget *parent = nullptr);
    void updatePanel(bool guideShown);

private:
    const Dashboard &m_dashboard;
    QGridLayout *m_grid = nullptr;
};

} // namespace sorvel
