// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/StatusDot.h"
#include "dashboard/TrayText.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class QMenu;
class QPalette;
class QSystemTrayIcon;
class QTimer;

namespace sorvel {

class Dashboard;

// The tray icon: the glyph for the panel's colour with the air's badge and the advisory mark,
// its menu, and the tooltip's words, following the dashboard shown. What the menu's entries do
// is the shell's (the signals below).
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon *icon() const { return m_icon; }
    QMenu *menu() const { return m_menu; }
    // The menu's "장소" entry, filled by the shell each time it opens.
    QMenu *placeMenu() const { return m_placeMenu; }
    // Shows the icon in the tray with its menu, in the glyph for the panel's colour (the
    // application's palette now; an XEmbed panel's own colour a moment later). `canLeaveDemo`:
    // whether the menu offers to leave the demo when it opens.
    void show(std::function<bool()> canLeaveDemo);
    // Follows the dashboard from now on: the badge and the mark, and the tooltip (its other
    // words from `context`).
    void follow(const Dashboard &dashboard, std::function<tray_text::Context()> context);
    // The badge, the mark and the tooltip now (a place switched, the demo left: `fresh` forgets
    // the badge shown).
    void update(bool fresh = false);
    void updateToolTip();

    // The badge the icon carries: the worst grade of PM10 and PM2.5 of the newest measured
    // hour; nothing when unknown. Whether it carries the mark of an advisory in force.
    std::optional<int> badge() const { return m_badge ? std::optional<int>(int(*m_badge)) : std::nullopt; }
    bool advisoryMark() const { return m_advisoryMark; }
    // Where the icon is; the top right corner of the screen when the host does not say.
    QRect geometry() const;

    // Dark when the window colour's lightness is below one half.
    static bool isDarkAppearance(const QPalette &palette);
    static QString statusBarIconName(bool dark);

signals:
    void clicked();
    void openDashboardChosen();
    void reloadChosen();
    void settingsChosen();
    void aboutChosen();
    void leaveDemoChosen();
    void quitChosen();

private:
    void buildMenu(std::function<bool()> canLeaveDemo);
    void updateBadge();
    void showGlyph();

    QSystemTrayIcon *m_icon = nullptr;
    QMenu *m_menu = nullptr;
    QMenu *m_placeMenu = nullptr;
    const Dashboard *m_dashboard = nullptr;
    std::function<tray_text::Context()> m_context;
    std::optional<StatusDot> m_badge;
    bool m_advisoryMark = false;
    bool m_darkPanel = false;
    QTimer *m_toolTipTimer = nullptr; // the age in the tooltip moves on
    static constexpr int kPanelLookMs = 1500; // the panel has laid its icons out by then
};

} // namespace sorvel
