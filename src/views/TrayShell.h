// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "views/DemoSession.h"
#include "views/TrayIcon.h"
#include <QElapsedTimer>
#include <QJsonObject>
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include "core/Coordinate.h"
#include "dashboard/StatusDot.h"

#include <functional>
#include <memory>
#include <optional>

class QLocale;
class QMenu;
class QPalette;
class QSystemTrayIcon;
class QTimer;

namespace sorvel {

namespace dashboard_cache {
class Keeper;
}

namespace demo {
class DemoProvider;
}
class AboutDialog;
class PlaceSwitcher;
class AlertCentre;
class Dashboard;
class DashboardWindow;
class RefreshScheduler;
class SettingsDialog;

// The application shell: the tray icon that toggles the dashboard window,
// its menu and tooltip, and the start-up order. Without a tray the dashboard is an ordinary
// window, so Sorvel is never invisible.
class TrayShell : public QObject
{
    Q_OBJECT
public:
    // `providers`: the endpoints and keys the dashboard asks (replaced by what the step after
    // logging gives, when there is one).
    explicit TrayShell(ServiceConfig providers, bool demo = false, QObject *parent = nullptr);
    ~TrayShell() override;

    // Start-up: logging, the tray icon (waiting briefly for a tray to appear), the dashboard,
    // the default refresh period, the location service. The dashboard's window is made when it
    // is first opened (at once when there is no tray, since it is then the only way in).
    void launch();
    void initShell();
    // Opens or closes the dashboard window: the tray icon's action.
    void toggleDashboard();

    // Shows the dashboard (raised when it is shown); asked for before it is built, it is
    // shown once it is.
    void openDashboard();
    void openSettings();
    // "Sorvel 정보": version, licence, data sources, key links and file paths.
    void openAbout();
    QMenu *menu() const { return m_tray->menu(); }
    // The first-start guide's demo: the embedded demo provider in place of the real services,
    // for this run, at Seoul City Hall unless a position is known. Nothing is written to the
    // settings or the configuration.
    bool startDemo();
    // Leaves the demo started from the guide, without quitting: the real services and this
    // place's real dashboard again (the guide, while there are no keys). False when there is
    // no such demo.
    bool leaveDemo();
    bool canLeaveDemo() const { return m_demoSession.isRunning(); }

    QSystemTrayIcon *trayIcon() const { return m_tray->icon(); }
    // The dashboard's window, made on the first call (nullptr before the dashboard is made).
    DashboardWindow *dashboardWindow();
    bool isDashboardWindowMade() const { return m_window != nullptr; }
    // The dashboard and its scheduler, made once the tray is settled (nullptr before).
    Dashboard *dashboard() const { return m_dashboard.get(); }
    PlaceSwitcher *places() const { return m_places.get(); }
    // Shows the place (a saved one's id, or "현재 위치"): its saved dashboard at once, then what
    // is due for it.
    void choosePlace(const QString &id);
    // A place found by a search, saved under its name (made free) and shown.
    void addFoundPlace(const QString &name, const Coordinate &position);
    RefreshScheduler *scheduler() const { return m_scheduler.get(); }
    bool isDashboardShown() const;
    bool hasTray() const { return m_hasTray; }

    // The badge and the advisory mark the tray icon carries (TrayIcon).
    std::optional<int> trayBadge() const { return m_tray->badge(); }
    bool trayAdvisoryMark() const { return m_tray->advisoryMark(); }

    // How the tray is looked for (tests replace it), and how long to keep looking.
    void setTrayAvailability(std::function<bool()> available) { m_trayAvailable = std::move(available); }
    void setTrayRetry(int attempts, int intervalMs);

    // Runs right after logging is set up, before anything else starts (loading the service
    // configuration, so that its problems are logged); it gives the providers to ask.
    void setAfterLogging(std::function<ServiceConfig()> step) { m_afterLogging = std::move(step); }

signals:
    // Start-up has finished (with or without a tray).
    void launched();
    // The user asked to quit: the menu's "끝내기", or closing the dashboard window when there
    // is no tray to reopen it from.
    void quitRequested();
    // A tray host appeared that this process cannot take up (Qt decides once, at the start,
    // whether it speaks to a StatusNotifierItem host): a new start in its place shows the icon.
    void restartRequested();

private slots:
    // logind's PrepareForSleep: true before the system sleeps, false once it has woken.
    void prepareForSleep(bool sleeping);

private:
    // The settings on their places' page ("장소 관리…").
    void openPlaces();
    void waitForTray(int attemptsLeft);
    // Shows the dashboard window next to the icon (or, under Wayland, where the compositor puts it).
    void presentDashboard();
    void finishLaunching(bool trayAvailable);
    // The status item, its menu's actions; the dashboard made after it and followed by it.
    void showTrayIcon();
    void followTray();
    // A tray host that appeared after a start without one: the icon, from now on.
    void adoptTray(int attemptsLeft = 10);
    static constexpr int kTrayAdoptMs = 500;
    void makeDashboard();
    // The window over the dashboard: a popup by the icon, or an ordinary window under Wayland
    // and without a tray.
    DashboardWindow *makeWindow();
    void setUpLocationManager();
    // The tooltip's words besides the dashboard's: the demo, the place, what the first start needs.
    tray_text::Context toolTipContext() const;
    // What runs whether the dashboard is a popup or a window: the refresh cycle, the
    // position, the system's sleep and network, the alerts.
    void startInBackground();
    // Wake-ups from sleep (logind on the system bus) and the network coming back
    // (QNetworkInformation, watched from the first exchange without a reply) make the dashboard
    // catch up; without either, nothing changes.
    void watchSystem();
    void watchNetwork();

    bool m_demo = false;
    TrayIcon *m_tray = nullptr;
    ServiceConfig m_providers; // until the dashboard is made; then the dashboard's
    std::unique_ptr<Dashboard> m_dashboard;
    std::unique_ptr<RefreshScheduler> m_scheduler;
    std::unique_ptr<PlaceSwitcher> m_places;
    dashboard_cache::Keeper *m_cacheKeeper = nullptr; // a child of the dashboard
    DashboardWindow *m_window = nullptr;
    QPointer<SettingsDialog> m_settings;
    QPointer<AboutDialog> m_about;
    std::function<bool()> m_trayAvailable;
    std::function<ServiceConfig()> m_afterLogging;
    int m_trayAttempts = 8;
    int m_trayIntervalMs = 250;
    bool m_hasTray = false;
    bool m_openWhenBuilt = false;
    DemoSession m_demoSession; // the guide's demo, while it runs
    bool m_wasOnline = true;
    QMetaObject::Connection m_watchNetworkOnFailure;
    // The desktop notifications after each refresh; clicking one opens the dashboard.
    AlertCentre *m_alertCentre = nullptr;
    static constexpr int kDashboardAfterIconMs = 100;
    QElapsedTimer m_sinceClosed; // a duration, not a moment: the monotonic clock
};

} // namespace sorvel
