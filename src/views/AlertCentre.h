// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/AlertPolicy.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace sorvel {

class Dashboard;
class DesktopNotifier;
class PlaceSwitcher;

// What Sorvel tells the desktop after each refresh: the air and today's indices turning bad,
// the advisories here and at the other saved places, the evening's forecast, the weather
// warnings of the saved places and rain on the way, each as its setting allows; what was told
// is kept across starts (one memory file, the demo's apart). It asks the dashboard for the
// other saved places' warning zones as the list of places changes.
class AlertCentre : public QObject
{
    Q_OBJECT
public:
    // `dashboardShown`: whether the dashboard is on screen (what it shows is not told again).
    AlertCentre(Dashboard &dashboard, PlaceSwitcher *places, std::function<bool()> dashboardShown, QObject *parent = nullptr);

    // Reads what was told before, reaches the notification service and follows the refreshes.
    void start();

signals:
    // A notice was clicked.
    void activated();

private:
    void send();
    // The other saved places' warning zones to the dashboard; `atOnce`: asked in the next refresh.
    void watchElsewhere(bool atOnce);
    // The weather warnings' and the rain's notices of this refresh (each as its switch allows).
    QList<AlertPolicy::Alert> weatherAlerts();

    Dashboard &m_dashboard;
    PlaceSwitcher *m_places;
    std::function<bool()> m_dashboardShown;
    AlertPolicy m_alerts;
    QJsonObject m_toldMemory; // what the memory file holds
    DesktopNotifier *m_notifier = nullptr;
};

} // namespace sorvel
