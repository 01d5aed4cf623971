// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/RefreshScheduler.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "core/UserSettings.h"
#include "dashboard/Dashboard.h"
#include "location/PositionService.h"

#include <algorithm>

namespace sorvel {

namespace {

void logAt(const char *function, spdlog::level::level_enum level, const char *message)
{
    SV_LOG_SITE(level, __FILE__, __LINE__, function, message);
}

} // namespace

RefreshScheduler::RefreshScheduler(Dashboard &dashboard, QObject *parent)
    : QObject(parent)
    , m_dashboard(dashboard)
{
}

RefreshScheduler::~RefreshScheduler() = default;

void RefreshScheduler::registerNotification()
{
    if (m_observer)
        return;
    m_observer = connect(&PositionService::shared(), &PositionService::positionUpdated, this, &RefreshScheduler::positionReceived);
    logAt("viewDidLoad()", spdlog::level::info, "[PopOverViewController] Success, Register NotificationCenter.");
}

void RefreshScheduler::unregisterNotification()
{
    disconnect(m_observer);
    m_observer = {};
    logAt("viewDidDisappear()", spdlog::level::info, "[PopOverViewController] Success, UnRegister NotificationCenter.");
}

void RefreshScheduler::startCycle()
{
    registerNotification();
    PositionService::shared().start();
    restartTimer();
    m_running = true;
}

void RefreshScheduler::start()
{
    if (m_loaded)
        return;
    m_loaded = true;
    startCycle();
}

void RefreshScheduler::dashboardOpened()
{
    if (!m_loaded) {
        start();
        return;
    }
    if (!m_running) {
        startCycle();
        return;
    }
    if (!m_observer) {
        registerNotification();
        PositionService::shared().start();
    }
    // Opening shows current data: older than ten minutes (or none yet) is refreshed once.
    if (m_dashboard.isOlderThan(kOpenRefreshAgeSeconds))
        refreshIfIdle("viewWillAppear()");
}

void RefreshScheduler::dashboardClosed()
{
    // Closing stops the observer and the location updates, not the timer: the data (and the
    // tray's grade) stay current in the background, at the last known position.
    if (!m_running || !m_observer)
        return;
    unregisterNotification();
    PositionService::shared().stop();
}

void RefreshScheduler::stop()
{
    if (!m_running)
        return;
    unregisterNotification();
    PositionService::shared().stop();
    if (m_refreshTimer) {
        m_refreshTimer->stop();
        delete m_refreshTimer;
    }
    m_running = false;
}

bool RefreshScheduler::refreshIfIdle(const char *trigger)
{
    if (m_dashboard.isRefreshing()) {
        logAt(trigger, spdlog::level::info, "[PopOverViewController] Action, Skip Refresh, The Last One Is Still Running.");
        return false;
    }
    // bench/desktop-measure.sh measures whole refreshes in the running application, to set them
    // beside the headless benchmark's; nothing else sets it.
    static const bool everything = qEnvironmentVariableIntValue("SORVEL_ASK_EVERYTHING_FOR_BENCHMARK") == 1;
    return m_dashboard.refresh(position(), everything ? Dashboard::Ask::Everything : Dashboard::Ask::Due);
}

bool RefreshScheduler::refreshNow(Dashboard::Ask ask)
{
    return m_dashboard.refresh(position(), ask);
}

void RefreshScheduler::catchUp(const char *trigger)
{
    if (m_running && m_dashboard.isOlderThan(refreshPeriodMs() / 1000))
        refreshIfIdle(trigger);
}

void RefreshScheduler::healthRowSettingsChanged()
{
    // A row turned on that has nothing to show yet is asked for now.
    if (m_dashboard.applyHealthRowSettings())
        refreshIfIdle("healthRowSettingsChanged()");
}

int RefreshScheduler::refreshPeriodMs()
{
    // bench/desktop-measure.sh shortens the period to watch whole periods; nothing else sets it.
    bool benchmark = false;
    const int benchmarkSeconds = qEnvironmentVariableIntValue("SORVEL_REFRESH_SECONDS_FOR_BENCHMARK", &benchmark);
    if (benchmark && benchmarkSeconds >= 10)
        return benchmarkSeconds * 1000;
    double minutes = UserSettings::load().refreshMinutes;
    if (!(minutes > 0.0))
        minutes = settingDefault(SV_REFRESH_TIME_KEY);
    // A period of seconds would ask every provider many times a minute: what is stored is read
    // within the bounds, and left as it is.
    minutes = std::clamp(minutes, kMinimumRefreshMinutes, kMaximumRefreshMinutes);
    return int(minutes * 60.0 * 1000.0);
}

void RefreshScheduler::restartTimer()
{
    if (m_refreshTimer) {
        m_refreshTimer->stop();
        delete m_refreshTimer;
    }
    auto *timer = new QTimer(this);
    // Whole-second accuracy is plenty for a period of minutes and lets the system batch wake-ups.
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(refreshPeriodMs());
    m_refreshTimer = timer;
    logAt("setRefreshDispatchTimer()", spdlog::level::info, "[PopOverViewController] Success, Create DispatchSourceTimer.");
    const auto fire = [this] {
        // Never two refreshes at once: one whose replies are still coming is left to end.
        if (refreshIfIdle("setRefreshDispatchTimer()"))
            logAt("setRefreshDispatchTimer()", spdlog::level::info, "[PopOverViewController] Action, Refresh Sorvel Data.");
    };
    connect(timer, &QTimer::timeout, this, fire);
    timer->start();
    // The first firing is now.
    fire();
}

void RefreshScheduler::positionReceived(const std::optional<Coordinate> &position)
{
    if (!position) {
        logAt("receiveCoreLocation(_:)", spdlog::level::err, "[PopOverViewController] Error, Empty Notification UserInfo Dictionary.");
        return;
    }
    logAt("receiveCoreLocation(_:)", spdlog::level::info, "[PopOverViewController] Action, Receive CoreLocation Notification.");
    // A saved place's position is its own: what is stored is the location service's last, the
    // position of "현재 위치".
    if (!PositionService::fixedPosition()) {
        // Kept for the next start, which refreshes there before the location service answers.
        PositionService::storePosition(*position);
        m_received = position;
    }
    // The first position after none: the dashboard need not wait for the next period; nor a
    // move of more than 100 m, which makes the place's data due (at most once a minute).
    if (!isKnownPosition(*position))
        return;
    const bool first = m_dashboard.model().position() == DashboardModel::Position::Unknown;
    const QDateTime now = Clock::nowUtc();
    const bool moved = m_dashboard.place().position && rhythm::hasMoved(m_dashboard.place().position, *position)
                       && (!m_lastMoveRefresh.isValid() || m_lastMoveRefresh > now || m_lastMoveRefresh.secsTo(now) >= 60);
    if (first || moved) {
        if (moved)
            m_lastMoveRefresh = now;
        refreshIfIdle("receiveCoreLocation(_:)");
    }
}

std::optional<Coordinate> RefreshScheduler::position() const
{
    if (const auto fixed = PositionService::fixedPosition())
        return fixed;
    if (m_received && isKnownPosition(*m_received))
        return m_received;
    return PositionService::resolve();
}

} // namespace sorvel
