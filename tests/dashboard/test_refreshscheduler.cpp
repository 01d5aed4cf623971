// SPDX-License-Identifier: GPL-3.0-or-later
// When the dashboard refreshes: the timer, the window opening and closing, waking up, a new position.
#include "DashboardTest.h"

TEST_F(DashboardTest, NotifiedCoordinateIsWhatTheReloadUses)
{
    scheduler.start();
    ASSERT_TRUE(test::settle());
    server.clearRequests();
    PositionService::shared().receivePositions({{35.1796, 129.0756}});
    EXPECT_TRUE(server.requests().isEmpty()); // a location only updates the stored coordinate
    dashboard.reload();
    ASSERT_TRUE(test::settle());
    for (const QString &path : {kAddressPath, QStringLiteral("/v2/local/geo/transcoord.json"), QStringLiteral("/v2/local/geo/coord2regioncode.json")})
        EXPECT_TRUE(server.requestsTo(path).first().query.startsWith("x=129.0756&y=35.1796")) << path.toStdString();
    EXPECT_TRUE(server.requestsTo(kWeatherPath).first().query.startsWith("lat=35.1796&lon=129.0756&"));

    // An update without a coordinate changes nothing.
    log->clear();
    PositionService::shared().receivePositions({});
    EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[PopOverViewController] Error, Empty Notification UserInfo Dictionary.")});
    EXPECT_EQ(SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY), 35.1796);
}

// Closing the dashboard stops the observer and the location updates, not the refreshes;
// opening refreshes once when the data are older than ten minutes, never twice at a time.
TEST_F(DashboardTest, ClosingKeepsTheCycleAndOpeningRefreshesOldData)
{
    SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, 60.0);
    scheduler.start();
    ASSERT_TRUE(scheduler.refreshTimer());
    EXPECT_EQ(scheduler.refreshTimer()->interval(), 60 * 60 * 1000);
    EXPECT_TRUE(scheduler.isFollowingPosition());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1); // the first firing is at once

    scheduler.dashboardClosed();
    ASSERT_TRUE(scheduler.refreshTimer());
    EXPECT_TRUE(scheduler.refreshTimer()->isActive());
    EXPECT_FALSE(scheduler.isFollowingPosition());
    EXPECT_FALSE(PositionService::shared().isUpdating());

    // Reopened at once: the data are fresh, nothing is asked for.
    scheduler.dashboardOpened();
    EXPECT_TRUE(scheduler.isFollowingPosition());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1);

    // Reopened sixteen minutes later (the weather is due after a quarter of an hour), twice in
    // a row: one refresh.
    scheduler.dashboardClosed();
    Clock::setFixed(kFixturesNow.addSecs(16 * 60));
    scheduler.dashboardOpened();
    scheduler.dashboardClosed();
    scheduler.dashboardOpened();
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 2);
    const QStringList lines = log->messages();
    EXPECT_EQ(lines.count(QStringLiteral("[PopOverViewController] Success, Register NotificationCenter.")), 4);
    EXPECT_EQ(lines.count(QStringLiteral("[PopOverViewController] Success, UnRegister NotificationCenter.")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("[PopOverViewController] Action, Skip Refresh, The Last One Is Still Running.")), 1);
}

// Waking from sleep or the network coming back refreshes once, and only data older than the
// refresh period.
TEST_F(DashboardTest, WakeUpAndNetworkCatchUpWithOldDataOnly)
{
    SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, 60.0);
    scheduler.start();
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(server.requestsTo(kWeatherPath).size(), 1);
    Clock::setFixed(kFixturesNow.addSecs(30 * 60));
    scheduler.catchUp("test");
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1);
    Clock::setFixed(kFixturesNow.addSecs(61 * 60));
    scheduler.catchUp("prepareForSleep(_:)");
    scheduler.catchUp("reachabilityChanged()");
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 2);
}

// The timer never starts a refresh while the last one's replies are still to come.
TEST_F(DashboardTest, TimerSkipsWhileARefreshIsRunning)
{
    server.setReply(kWeatherPath, Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))).delayedBy(3000));
    scheduler.start();
    auto *timer = const_cast<QTimer *>(scheduler.refreshTimer());
    ASSERT_TRUE(timer);
    timer->setTimerType(Qt::PreciseTimer); // the real one is coarse: whole seconds
    timer->setInterval(50);
    ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kWeatherPath).size() == 1; }, 2000));
    EXPECT_TRUE(dashboard.isRefreshing());
    const QString skipped = QStringLiteral("[PopOverViewController] Action, Skip Refresh, The Last One Is Still Running.");
    EXPECT_TRUE(test::waitUntil([&] { return log->messages().count(skipped) >= 3; }, 2800));
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 1);
    // Once that refresh is over (the next ones find nothing due), a quarter of an hour later: the
    // weather is due again, and the timer's next refresh asks for it.
    // (a loaded machine takes its time over the refresh's two dozen requests)
    ASSERT_TRUE(test::waitUntil([&] { return !dashboard.isRefreshing(); }, 10000));
    Clock::setFixed(kFixturesNow.addSecs(16 * 60));
    ASSERT_TRUE(test::waitUntil([&] { return server.requestsTo(kWeatherPath).size() >= 2; }, 15000));
    scheduler.dashboardClosed();
    ASSERT_TRUE(test::settle(15000)); // the weather's reply is three seconds late, slower still under the sanitizers
    EXPECT_FALSE(dashboard.isRefreshing());
}

TEST_F(DashboardTest, RefreshPeriodIsStoredMinutes)
{
    // Minutes, within 5 minutes and 24 hours; nothing stored (or nothing sensible) is an hour.
    const std::pair<double, int> cases[] = {{60, 3600000},     {360, 21600000},   {5, 300000},  {0.5, 300000},
                                            {0.002, 300000},   {1440, 86400000},  {1e9, 86400000}, {0, 3600000},
                                            {-5, 3600000},     {std::nan(""), 3600000}};
    for (const auto &[stored, ms] : cases) {
        SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, stored);
        EXPECT_EQ(RefreshScheduler::refreshPeriodMs(), ms) << stored;
        if (!std::isnan(stored)) {
            EXPECT_EQ(SettingsStore::shared().doubleValue(SV_REFRESH_TIME_KEY), stored) << "the stored value is left";
        }
    }
}
