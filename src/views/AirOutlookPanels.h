// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QWidget>

class QGridLayout;

namespace sorvel {

class Dashboard;

// The advisories in force in the place's region: red, under the header, above everything else;
// hidden when there are none.
class AdvisoryBanner : public QLabel
{
    Q_OBJECT
public:
    explicit AdvisoryBanner(const Dashboard &dashboard, QWidget *parent = nullptr);
    void updatePanel(bool guideShown);

private:
    const Dashboard &m_dashboard;
};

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
