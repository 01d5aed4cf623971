// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "dashboard/Dashboard.h"

#include <QObject>
#include <QPointer>
#include <QDateTime>
#include <QTimer>

#include <optional>

namespace sorvel {

// When the dashboard refreshes: a timer at the period of the settings, once more on opening
// when the data are older than ten minutes, after a wake-up from sleep or the network coming
// back when they are older than the period, and at a first position. Never two refreshes at a
// time: a refresh whose outcomes are still coming is left to end. It also follows the location
// service while the dashboard is open.
class RefreshScheduler : public QObject
{
    Q_OBJECT
public:
    explicit RefreshScheduler(Dashboard &dashboard, QObject *parent = nullptr);
    ~RefreshScheduler() override;

    // Starts the cycle (the timer, whose first firing is at once, the location updates and
    // their observer), which then runs until stop(): closing the dashboard only stops the
    // location updates, and opening it again refreshes once when the data are older than ten
    // minutes.
    void start();
    void dashboardOpened();
    void dashboardClosed();
    void stop();
    bool isRunning() const { return m_running; }
    static constexpr qint64 kOpenRefreshAgeSeconds = 10 * 60;

    // The refresh period in milliseconds: the stored value read as minutes (60 when it is not
    // positive), within 5 minutes and 24 hours.
    static int refreshPeriodMs();
    static constexpr double kMinimumRefreshMinutes = 5.0;
    static constexpr double kMaximumRefreshMinutes = 24.0 * 60.0;
    // Makes the timer anew at the period of the settings.
    void restartTimer();
    const QTimer *refreshTimer() const { return m_refreshTimer; }

    // A refresh unless one is running (then a line says it was skipped). `trigger` names the
    // caller in that line.
    bool refreshIfIdle(const char *trigger);
    // A refresh now, in place of one that runs (new settings, the demo started).
    bool refreshNow(Dashboard::Ask ask);
    // The system woke from sleep or the network came back: one refresh when the data are older
    // than the refresh period (the timer, stopped during sleep, may be far from its turn).
    void catchUp(const char *trigger);
    // The settings changed which health rows are shown: applied at once, with a refresh when a
    // row turned on has nothing to show yet.
    void healthRowSettingsChanged();

    // A position update from the location service: stored as the position of the next refresh;
    // the first position after none refreshes at once.
    void positionReceived(const std::optional<Coordinate> &position);
    // Whether position updates are followed (while the dashboard is open, or before it closed).
    bool isFollowingPosition() const { return bool(m_observer); }

private:
    void registerNotification();
    void unregisterNotification();
    void startCycle();
    // Where to refresh: the fixed position, else the location service's newest, else the one
    // stored by the last run.
    std::optional<Coordinate> position() const;

    Dashboard &m_dashboard;
    std::optional<Coordinate> m_received; // the location service's newest position
    QPointer<QTimer> m_refreshTimer;
    QMetaObject::Connection m_observer;
    bool m_loaded = false;
    QDateTime m_lastMoveRefresh;
    bool m_running = false;
};

} // namespace sorvel
