// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TrayIcon.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "dashboard/Dashboard.h"
#include "dashboard/Levels.h"
#include "dashboard/PlaceReads.h"
#include "views/StatusDotIcon.h"
#include "views/TrayPanel.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace sorvel {

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
}

TrayIcon::~TrayIcon()
{
    // A context menu has no parent (QSystemTrayIcon does not take it): it is ours to delete,
    // after the icon that shows it.
    delete m_icon;
    delete m_menu;
}

bool TrayIcon::isDarkAppearance(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QString TrayIcon::statusBarIconName(bool dark)
{
    return dark ? QStringLiteral("AppStatusBarIconWhite") : QStringLiteral("AppStatusBarIconBlack");
}

void TrayIcon::show(std::function<bool()> canLeaveDemo)
{
    // The icon follows the appearance at start-up, once.
    m_darkPanel = isDarkAppearance(QApplication::palette());
    showGlyph();
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit clicked();
    });
    buildMenu(std::move(canLeaveDemo));
    m_icon->setContextMenu(m_menu);
    m_icon->setToolTip(QStringLiteral("Sorvel"));
    m_icon->show();
    SV_INFO("[AppDelegate] Success, Set NSStatusBar Button Image and Action.");
    // An XEmbed panel's own colour: a dark panel under a light theme takes the light glyph.
    QTimer::singleShot(kPanelLookMs, this, [this] {
        if (tray_panel::follow(m_icon->geometry(), m_darkPanel))
            showGlyph();
    });
}

void TrayIcon::buildMenu(std::function<bool()> canLeaveDemo)
{
    m_menu = new QMenu;
    // Some hosts send every click to the menu: its first item opens the dashboard.
    m_menu->addAction(tr("대시보드 열기"), this, &TrayIcon::openDashboardChosen);
    // "장소 ▸ 집 · 회사 · 부모님 댁": one click to another place.
    m_placeMenu = m_menu->addMenu(tr("장소"));
    m_placeMenu->setObjectName(QStringLiteral("trayPlaceMenu"));
    m_menu->addAction(QIcon::fromTheme(QStringLiteral("view-refresh")), tr("새로 고침"), this, &TrayIcon::reloadChosen);
    m_menu->addAction(QIcon::fromTheme(QStringLiteral("configure")), tr("설정…"), this, &TrayIcon::settingsChosen);
    m_menu->addAction(QIcon::fromTheme(QStringLiteral("help-about")), tr("Sorvel 정보"), this, &TrayIcon::aboutChosen);
    // The guide's demo is left here too, without quitting.
    QAction *leave = m_menu->addAction(tr("데모 끝내기"), this, &TrayIcon::leaveDemoChosen);
    leave->setVisible(false);
    connect(m_menu, &QMenu::aboutToShow, leave, [leave, canLeaveDemo = std::move(canLeaveDemo)] { leave->setVisible(canLeaveDemo && canLeaveDemo()); });
    m_menu->addSeparator();
    m_menu->addAction(QIcon::fromTheme(QStringLiteral("application-exit")), tr("끝내기"), this, &TrayIcon::quitChosen);
}

void TrayIcon::follow(const Dashboard &dashboard, std::function<tray_text::Context()> context)
{
    m_dashboard = &dashboard;
    m_context = std::move(context);
    const DashboardModel &model = dashboard.model();
    // A refresh changes dozens of labels and sections one after the other, reply by reply:
    // the tooltip is written once the refresh is over (the air's glance below at once), and
    // any other change on the next turn of the event loop.
    auto *toolTipSoon = new QTimer(this);
    toolTipSoon->setSingleShot(true);
    toolTipSoon->setInterval(0);
    connect(toolTipSoon, &QTimer::timeout, this, &TrayIcon::updateToolTip);
    const auto updateToolTipSoon = [toolTipSoon, &model] {
        if (!model.isRefreshing())
            toolTipSoon->start();
    };
    connect(&model, &DashboardModel::refreshingChanged, toolTipSoon, [toolTipSoon](bool refreshing) {
        if (!refreshing)
            toolTipSoon->start();
    });
    connect(&model, &DashboardModel::labelChanged, toolTipSoon, updateToolTipSoon);
    connect(&model, &DashboardModel::sectionChanged, toolTipSoon, updateToolTipSoon);
    connect(&model, &DashboardModel::replaced, toolTipSoon, updateToolTipSoon);
    connect(&dashboard, &Dashboard::outlookChanged, toolTipSoon, updateToolTipSoon);
    // The badge follows the air's grade and the advisories in force.
    connect(&dashboard, &Dashboard::outlookChanged, this, &TrayIcon::updateBadge);
    connect(&dashboard.airTable(), &QAbstractItemModel::modelReset, this, [this] { update(); });
    connect(&dashboard, &Dashboard::airGlanceChanged, this, [this] { update(); });
    m_toolTipTimer = new QTimer(this);
    m_toolTipTimer->setTimerType(Qt::VeryCoarseTimer);
    m_toolTipTimer->setInterval(5 * 60 * 1000);
    connect(m_toolTipTimer, &QTimer::timeout, this, &TrayIcon::updateToolTip);
    m_toolTipTimer->start();
    update();
}

void TrayIcon::update(bool fresh)
{
    if (fresh)
        m_badge.reset();
    updateBadge();
    updateToolTip();
}

void TrayIcon::updateBadge()
{
    if (!m_dashboard || !m_menu)
        return;
    const DotImage badge = levels::gradeDot(m_dashboard->airSummary().worstGrade);
    // An advisory, a weather warning, or a quake or typhoon that concerns the place marks the
    // icon, whatever the hour's grade.
    const PlaceState &place = m_dashboard->place();
    const hazards::Where where = reads::hazardsWhere(place);
    const bool advisory = !reads::advisoriesInForce(place).isEmpty() || !reads::warningsInForce(place).isEmpty()
                          || hazards::hasQuakeInForce(place.hazards, where, Clock::nowUtc()) || hazards::hasTyphoonInForce(place.hazards, where, Clock::nowUtc());
    if (badge == m_badge && advisory == m_advisoryMark)
        return;
    m_badge = badge;
    m_advisoryMark = advisory;
    showGlyph();
}

void TrayIcon::showGlyph()
{
    const QIcon base(QStringLiteral(":/icons/%1.svg").arg(statusBarIconName(m_darkPanel)));
    m_icon->setIcon(trayBadgeIcon(base, m_badge, m_darkPanel, m_advisoryMark));
}

void TrayIcon::updateToolTip()
{
    if (!m_dashboard)
        return;
    m_icon->setToolTip(tray_text::toolTip(*m_dashboard, m_context ? m_context() : tray_text::Context{}));
}

QRect TrayIcon::geometry() const
{
    QRect rect = m_icon->geometry();
    if (!rect.isValid()) {
        // Some hosts do not tell where the icon is: take the top right corner of the screen.
        const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
        rect = QRect(screen.right() - 24, screen.top(), 24, 1);
    }
    return rect;
}

} // namespace sorvel
