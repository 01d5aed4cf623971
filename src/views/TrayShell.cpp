// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TrayShell.h"
#include "dashboard/PlaceReads.h"

#include "core/DateText.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "demo/DemoProvider.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/PlaceSwitcher.h"
#include "views/PlaceMenu.h"
#include "services/Failure.h"
#include "services/Quota.h"
#include "core/SettingsStore.h"
#include "location/PositionService.h"
#include "dashboard/Dashboard.h"
#include "dashboard/RefreshScheduler.h"
#include "dashboard/AirSummary.h"
#include "dashboard/Levels.h"
#include "dashboard/StatusTexts.h"
#include "dashboard/TrayText.h"
#include "views/AboutDialog.h"
#include "views/AccessibleApplication.h"
#include "views/AlertCentre.h"
#include "views/DashboardWindow.h"
#include "views/NoTrayPanel.h"
#include "views/TrayIcon.h"
#include "views/FirstStartGuide.h"
#include "views/StatusDotIcon.h"
#include "views/SettingsDialog.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QDBusConnection>
#include <QNetworkInformation>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusServiceWatcher>
#include <QTimer>

namespace sorvel {

TrayShell::TrayShell(ServiceConfig providers, bool demo, QObject *parent)
    : QObject(parent)
    , m_providers(std::move(providers))
    , m_demo(demo)
    , m_trayAvailable([] { return QSystemTrayIcon::isSystemTrayAvailable(); })
{
    initResources();
    installAccessibleApplication(); // the dashboard popup in the screen readers' tree
    // Made with the shell: the popover (empty until start-up gives it its content) and the
    // status item.
    m_tray = new TrayIcon(this);
}

TrayShell::~TrayShell()
{
    delete m_window;
    m_places.reset();
    m_scheduler.reset();
    m_dashboard.reset();
    delete m_settings;
    delete m_about;
    delete m_tray;
}

void TrayShell::setTrayRetry(int attempts, int intervalMs)
{
    m_trayAttempts = attempts;
    m_trayIntervalMs = intervalMs;
}

void TrayShell::launch()
{
    initShell();
}

void TrayShell::initShell()
{
    const QString installId = getInstallUUID();
    log::init({installId, log::Console::StandardOutput, true, {}, true, {}});
    SV_INFO("[Sorvel] Success, Initialize Logging Facility.");
    if (m_afterLogging)
        m_providers = m_afterLogging();
    // A tray host that starts with the session may appear a moment after us.
    waitForTray(m_trayAttempts);
}

void TrayShell::waitForTray(int attemptsLeft)
{
    if (m_trayAvailable()) {
        finishLaunching(true);
        return;
    }
    if (attemptsLeft <= 1) {
        finishLaunching(false);
        return;
    }
    QTimer::singleShot(m_trayIntervalMs, this, [this, attemptsLeft] { waitForTray(attemptsLeft - 1); });
}

void TrayShell::makeDashboard()
{
    // The data and when they refresh: the shell owns both; the window shows the dashboard.
    m_dashboard = std::make_unique<Dashboard>(m_providers);
    m_scheduler = std::make_unique<RefreshScheduler>(*m_dashboard);
    Dashboard &dashboard = *m_dashboard;
    dashboard.model().setDemo(m_demo);
    // The last known dashboard at once, marked as such, until the first refresh replaces it.
    // The demo keeps its own file, so that it never stands in for real data.
    // Each place keeps a file of its own: the current one's is read back.
    m_cacheKeeper = new dashboard_cache::Keeper(dashboard, QString());
    m_places = std::make_unique<PlaceSwitcher>(dashboard, *m_cacheKeeper, m_demo);
    connect(m_places.get(), &PlaceSwitcher::listChanged, m_tray, &TrayIcon::updateToolTip);
    // Today's requests per service, shared with the one-shot modes; the demo's are not the
    // providers' and are kept in memory only.
    services::quota::setStateFile(m_demo ? QString() : services::quota::defaultStateFile());
    m_places->showSavedFile();
    // A place saved while "현재 위치" had no position (from the command line, say) is shown.
    m_places->useFirstWhenNowhere();
}

DashboardWindow *TrayShell::dashboardWindow()
{
    if (!m_window && m_dashboard)
        makeWindow();
    return m_window;
}

DashboardWindow *TrayShell::makeWindow()
{
    // Its widgets, their fonts and layout are paid for when somebody looks: the model, the
    // refresh cycle, the cache, the icon and the tooltip work without it.
    m_window = new DashboardWindow(*m_dashboard);
    m_window->setScheduler(m_scheduler.get());
    m_window->setPlaces(m_places.get());
    connect(m_window, &DashboardWindow::placeChosen, this, &TrayShell::choosePlace);
    connect(m_window, &DashboardWindow::placeFound, this, &TrayShell::addFoundPlace);
    connect(m_window, &DashboardWindow::settingsRequested, this, &TrayShell::openSettings);
    connect(m_window, &DashboardWindow::placesRequested, this, &TrayShell::openPlaces);
    connect(m_window, &DashboardWindow::leaveDemoRequested, this, &TrayShell::leaveDemo);
    connect(m_window, &DashboardWindow::demoRequested, this, &TrayShell::startDemo);
    connect(m_window, &DashboardWindow::quitRequested, this, &TrayShell::quitRequested);
    connect(m_window, &DashboardWindow::aboutRequested, this, &TrayShell::openAbout);
    connect(m_window, &DashboardWindow::hidden, this, [this] {
        // A popup also closes on a click outside it (the tray icon included).
        if (m_hasTray)
            SV_INFO("[AppDelegate] Action, Close PopOverViewController.");
        m_sinceClosed.start();
    });
    // A popup next to the icon; under Wayland, where a window cannot place itself, an ordinary
    // window that the compositor places; without a tray, an ordinary window whose closing quits
    // (nothing is left to reopen it from).
    if (!m_hasTray || Screen::isWayland()) {
        m_window->setWindowFlags(Qt::Window);
        m_window->setWindowIcon(QIcon(QStringLiteral(":/icons/sorvel.svg")));
    } else {
        m_window->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    }
    if (!m_hasTray) {
        connect(m_window, &DashboardWindow::closed, this, [this] {
            // Kept running for its notifications: a later start or the menu opens it again.
            if (m_hasTray || SettingsStore::shared().booleanValue(SV_KEEP_RUNNING_KEY)) {
                SV_INFO("[TrayShell] Action, Keep Running, The Dashboard Window Was Closed.");
                return;
            }
            SV_INFO("[TrayShell] Action, Quit Sorvel, The Dashboard Window Was Closed Without A Tray.");
            emit quitRequested();
        });
    }
    return m_window;
}

void TrayShell::finishLaunching(bool trayAvailable)
{
    m_hasTray = trayAvailable;
    if (!trayAvailable) {
        SV_ERROR("[AppDelegate] Fail, Could't get NSStatusBar Item.");
        // No status item: the dashboard becomes an ordinary window, so Sorvel stays visible.
        makeDashboard();
        makeWindow();
        m_window->sayClosingQuits();
        // As large as it reads well, within the screen.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 40) : QSize(760, 600);
        const int preferred = m_window->preferredSize().height();
        m_window->resize(QSize(760, m_window->isGuideShown() ? preferred : std::max(600, preferred)).boundedTo(room));
        m_window->show();
        // A tray host that comes later (GNOME's AppIndicator extension switched on) takes the icon.
        auto *watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus(),
                                                QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { adoptTray(); });
        // One that came while the window was being made.
        if (const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
            bus && bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")))
            adoptTray();
        startInBackground();
        emit launched();
        return;
    }

    showTrayIcon();
    // The icon reaches the tray first: the dashboard (the saved one read back, the first
    // refresh) follows a moment later, so that a session start busy with other programs shows
    // the icon without waiting for that work; the window is made when it is first opened.
    QTimer::singleShot(kDashboardAfterIconMs, this, &TrayShell::followTray);
}

void TrayShell::adoptTray(int attemptsLeft)
{
    // Qt sees the new host a moment after the bus does; the watcher's host registers after it.
    QTimer::singleShot(kTrayAdoptMs, this, [this, attemptsLeft] {
        if (m_hasTray || !m_dashboard || !m_trayAvailable)
            return;
        if (!m_trayAvailable()) {
            QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                                   QStringLiteral("org.kde.StatusNotifierWatcher"));
            if (!watcher.property("IsStatusNotifierHostRegistered").toBool()) {
                if (attemptsLeft > 0)
                    adoptTray(attemptsLeft - 1);
                return;
            }
            // A start that already took another's place for a tray does not hand over again:
            // no endless round where Qt cannot use the host at all.
            if (qEnvironmentVariableIsSet("SORVEL_REPLACED_FOR_TRAY")) {
                SV_WARN("[AppDelegate] Error, A Tray Appeared That Qt Cannot Use.");
                return;
            }
            SV_INFO("[AppDelegate] Action, A Tray Appeared, Start Again To Show The Status Item.");
            emit restartRequested();
            return;
        }
        m_hasTray = true;
        showTrayIcon();
        m_tray->follow(*m_dashboard, [this] { return toolTipContext(); });
        if (m_window) {
            if (auto *panel = m_window->findChild<NoTrayPanel *>())
                panel->hide();
        }
        SV_INFO("[AppDelegate] Success, A Tray Appeared, Show The Status Item.");
    });
}

void TrayShell::showTrayIcon()
{
    m_tray->show([this] { return canLeaveDemo(); });
    connect(m_tray, &TrayIcon::clicked, this, &TrayShell::toggleDashboard);
    connect(m_tray, &TrayIcon::openDashboardChosen, this, &TrayShell::openDashboard);
    connect(m_tray, &TrayIcon::reloadChosen, this, [this] {
        if (m_dashboard)
            m_dashboard->reload();
    });
    connect(m_tray, &TrayIcon::settingsChosen, this, &TrayShell::openSettings);
    connect(m_tray, &TrayIcon::aboutChosen, this, &TrayShell::openAbout);
    connect(m_tray, &TrayIcon::leaveDemoChosen, this, &TrayShell::leaveDemo);
    connect(m_tray, &TrayIcon::quitChosen, this, &TrayShell::quitRequested);
    QMenu *placeMenu = m_tray->placeMenu();
    connect(placeMenu, &QMenu::aboutToShow, this, [this, placeMenu] {
        if (m_places)
            fillPlaceMenu(placeMenu, *m_places, [this](const QString &id) { choosePlace(id); }, [this] { openPlaces(); });
    });
}

void TrayShell::followTray()
{
    makeDashboard();
    SV_INFO("[AppDelegate] Success, Set ContentViewController into NSPopOver.");
    // The tray's tooltip and badge follow the dashboard.
    m_tray->follow(*m_dashboard, [this] { return toolTipContext(); });

    startInBackground();
    emit launched();
    // The first start without keys, or with keys (from the environment) and nowhere to show,
    // opens the guide by itself, once: an icon alone would not say that Sorvel needs setting up.
    const auto step = FirstStartGuide::stepFor(m_dashboard->providers().config(), m_dashboard->model(), !m_places->list().saved.isEmpty());
    SettingsStore &store = SettingsStore::shared();
    if (step && !store.booleanValue(SV_GUIDE_OPENED_KEY)) {
        store.setBoolean(SV_GUIDE_OPENED_KEY, true);
        m_openWhenBuilt = true;
    }
    if (std::exchange(m_openWhenBuilt, false))
        openDashboard();
    // Where there is no position is known once the first refresh has looked: then the guide
    // opens on its place card, once.
    else if (!store.booleanValue(SV_GUIDE_OPENED_KEY)) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_dashboard.get(), &Dashboard::refreshFinished, this, [this, once] {
            disconnect(*once);
            SettingsStore &settings = SettingsStore::shared();
            const auto next = FirstStartGuide::stepFor(m_dashboard->providers().config(), m_dashboard->model(), !m_places->list().saved.isEmpty());
            if (next == FirstStartGuide::Step::Place && !settings.booleanValue(SV_GUIDE_OPENED_KEY)) {
                settings.setBoolean(SV_GUIDE_OPENED_KEY, true);
                openDashboard();
            }
        });
    }
}

void TrayShell::startInBackground()
{
    SettingsStore &store = SettingsStore::shared();
    if (store.doubleValue(SV_REFRESH_TIME_KEY) == 0.0)
        store.setDouble(SV_REFRESH_TIME_KEY, settingDefault(SV_REFRESH_TIME_KEY));
    setUpLocationManager();
    // The dashboard starts refreshing in the background at once; showing it only shows it.
    m_scheduler->start();
    // With a tray or without: catching up after sleep and a lost network, and the alerts.
    watchSystem();
    m_alertCentre = new AlertCentre(*m_dashboard, m_places.get(), [this] { return isDashboardShown(); }, this);
    connect(m_alertCentre, &AlertCentre::activated, this, &TrayShell::openDashboard);
    m_alertCentre->start();
}

void TrayShell::choosePlace(const QString &id)
{
    if (!m_places || !m_places->switchTo(id))
        return;
    // The saved dashboard is shown; what is due for this place is asked now.
    m_scheduler->refreshNow(Dashboard::Ask::Due);
    m_tray->update();
    if (m_window)
        m_window->updateGuide();
}

void TrayShell::addFoundPlace(const QString &name, const Coordinate &position)
{
    if (!m_places)
        return;
    std::variant<places::Place, QString> added;
    places::update([&](places::List &list) {
        added = places::addFound(list, name, position);
        return std::holds_alternative<places::Place>(added);
    });
    if (const auto *why = std::get_if<QString>(&added)) {
        SV_ERROR(QStringLiteral("[Places] Error, Couldn't Save The Place Found. - ") + *why);
        return;
    }
    m_places->reload();
    choosePlace(std::get<places::Place>(added).id);
}

void TrayShell::setUpLocationManager()
{
    // The location service is made now; its updates start with the dashboard.
    PositionService::shared();
}

bool TrayShell::isDashboardShown() const
{
    // A minimized window (the dashboard without a tray) is not in sight.
    return m_window && m_window->isVisible() && !m_window->isMinimized();
}

void TrayShell::toggleDashboard()
{
    if (!m_hasTray) {
        SV_ERROR("[AppDelegate] Fail, Could't get NSStatusBar Item.");
        return;
    }
    if (!m_dashboard) // still being built
        return;
    if (m_window && m_window->isVisible()) {
        m_window->hide(); // the hidden signal writes the close line
        return;
    }
    // A click on the icon while the popup was open closes it through Qt's outside-click handling
    // and then arrives here as well: that click meant "close".
    if (m_sinceClosed.isValid() && m_sinceClosed.elapsed() < 300)
        return;
    presentDashboard();
}

void TrayShell::presentDashboard()
{
    const QRect icon = m_tray->geometry();
    const QScreen *screen = QApplication::screenAt(icon.center());
    const bool iconAtBottom = screen && icon.center().y() > screen->geometry().center().y();
    dashboardWindow();
    // Whether the guide is shown decides the size: known before the window is sized.
    m_window->updateGuide();
    m_window->resize(m_window->preferredSize());
    if (!Screen::isWayland())
        Screen::placeNextTo(m_window, icon, iconAtBottom ? Screen::Edge::Above : Screen::Edge::Below);
    m_window->show();
    m_window->activateWindow();
    SV_INFO("[AppDelegate] Action, Show PopOverViewController.");
}

void TrayShell::openDashboard()
{
    if (!m_dashboard) {
        // Asked for while starting (a second start, say): shown once it is built.
        m_openWhenBuilt = true;
        return;
    }
    if (!m_window) {
        presentDashboard();
        return;
    }
    if (!m_hasTray) {
        // From a notification or a second start: the window comes back from the task bar too.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    if (m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    presentDashboard();
}

void TrayShell::openSettings()
{
    if (!m_settings) {
        m_settings = new SettingsDialog(m_dashboard->providers());
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
        // New keys: everything again (what failed for the old keys, and what they now unlock). A
        // new position, station or facility: what depends on it (it is due at once).
        const auto refresh = [this](Dashboard::Ask ask) {
            if (!m_dashboard)
                return;
            if (m_window)
                m_window->updateGuide();
            SV_INFO("[DashboardWindow] Action, Refresh For The New Settings.");
            m_scheduler->refreshNow(ask);
        };
        connect(m_settings, &SettingsDialog::keysSaved, this, [refresh] { refresh(Dashboard::Ask::Everything); });
        connect(m_settings, &SettingsDialog::placesChanged, this, [this] {
            if (!m_places)
                return;
            const QString before = m_places->list().current;
            m_places->reload(); // a removed current place gives way to "현재 위치"
            m_places->useFirstWhenNowhere();
            if (m_places->list().current != before)
                m_scheduler->refreshNow(Dashboard::Ask::Due);
            m_tray->updateToolTip();
        });
        connect(m_settings, &SettingsDialog::placeChosen, this, &TrayShell::choosePlace);
        // The place's choices, as the screen saved them.
        connect(m_settings, &SettingsDialog::facilityChosen, this, [this, refresh] {
            m_dashboard->setChoices(places::currentChoices());
            refresh(Dashboard::Ask::Due);
        });
        connect(m_settings, &SettingsDialog::forecastRegionChanged, this, [this] { m_dashboard->setChoices(places::currentChoices()); });
        connect(m_settings, &SettingsDialog::healthRowsChanged, this, [this] {
            if (m_dashboard)
                m_scheduler->healthRowSettingsChanged();
        });
        m_settings->setWindowFlags(Qt::Window);
        m_settings->setWindowIcon(QIcon(QStringLiteral(":/icons/sorvel.svg")));
    }
    if (m_window && m_hasTray)
        m_window->hide();
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void TrayShell::openPlaces()
{
    openSettings();
    m_settings->showPlacesPage();
}

void TrayShell::openAbout()
{
    if (!m_about) {
        m_about = new AboutDialog(m_dashboard && m_dashboard->providers().isDemo());
        m_about->setAttribute(Qt::WA_DeleteOnClose);
        m_about->setWindowIcon(QIcon(QStringLiteral(":/icons/sorvel.svg")));
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void TrayShell::watchSystem()
{
    // The network is watched from the first exchange that got no reply: until then there is
    // nothing to catch up on, and Qt's watcher (GIO's network monitor where NetworkManager is
    // not running) would hold about 2 MiB for the program's life.
    m_watchNetworkOnFailure = connect(&services::FailureCenter::instance(), &services::FailureCenter::failed, this,
                                      [this](const services::Failure &failure) {
                                          if (failure.kind == services::Failure::Kind::Transport)
                                              watchNetwork();
                                      });
    // Only logind itself may send this: the bus delivers it from the name's owner alone.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                         this, SLOT(prepareForSleep(bool)));
}

void TrayShell::watchNetwork()
{
    disconnect(m_watchNetworkOnFailure);
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *network = QNetworkInformation::instance();
    m_wasOnline = network->reachability() == QNetworkInformation::Reachability::Online
                  || network->reachability() == QNetworkInformation::Reachability::Unknown;
    connect(network, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability reachability) {
        const bool online = reachability == QNetworkInformation::Reachability::Online;
        if (online && !m_wasOnline && m_dashboard)
            m_scheduler->catchUp("reachabilityChanged()");
        m_wasOnline = online;
    });
}

void TrayShell::prepareForSleep(bool sleeping)
{
    if (!sleeping && m_dashboard)
        m_scheduler->catchUp("prepareForSleep(_:)");
}

bool TrayShell::startDemo()
{
    if (m_demo || !m_dashboard)
        return m_demo;
    if (!m_demoSession.start(*m_dashboard, *m_places))
        return false;
    m_demo = true;
    if (m_window) {
        m_window->setDemoLeavable(true);
        m_window->updateGuide();
    }
    m_tray->updateToolTip();
    // Another provider: nothing that was received from the real one is current for it.
    m_scheduler->refreshNow(Dashboard::Ask::Everything);
    return true;
}

bool TrayShell::leaveDemo()
{
    // Only the demo started in this run (from the guide): a `--demo` start ends by quitting.
    if (!m_demo || !m_demoSession.isRunning() || !m_dashboard)
        return false;
    // Keys saved during the demo are asked with at once, for everything.
    const bool keysSaved = m_demoSession.leave(*m_dashboard, *m_places);
    m_demo = false;
    if (m_window) {
        m_window->setDemoLeavable(false);
        m_window->updateGuide();
    }
    m_tray->update(true);
    m_scheduler->refreshNow(keysSaved ? Dashboard::Ask::Everything : Dashboard::Ask::Due);
    return true;
}

tray_text::Context TrayShell::toolTipContext() const
{
    tray_text::Context context{m_demo, m_places ? m_places->list().currentName() : QString(), {}};
    // What the first start needs, said where the icon is.
    if (const auto step = FirstStartGuide::stepFor(m_dashboard->providers().config(), m_dashboard->model(), m_places && !m_places->list().saved.isEmpty())) {
        context.firstStartNeed = *step == FirstStartGuide::Step::Keys ? tr("설정이 필요합니다: 눌러서 서비스 키를 넣으세요")
                                                                      : tr("장소가 필요합니다: 눌러서 어디에 계신지 알려 주세요");
    }
    return context;
}

} // namespace sorvel
