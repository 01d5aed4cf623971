// SPDX-License-Identifier: GPL-3.0-or-later
// The dashboard window's keyboard shortcuts, its names for screen readers, and what closing it does.
#include "views/DashboardWindow.h"

#include "ui_DashboardWindow.h"

#include "views/NoTrayPanel.h"

#include <QLabel>
#include <QShortcut>

namespace sorvel {

void DashboardWindow::buildShortcuts()
{
    const auto add = [this](const QKeySequence &keys, auto slot) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    const auto reload = [this] {
        if (!m_dashboard.isRefreshing())
            m_dashboard.reload();
    };
    add(QKeySequence(Qt::Key_F5), reload);
    add(QKeySequence(Qt::CTRL | Qt::Key_R), reload);
    add(QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { emit settingsRequested(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { emit quitRequested(); });
    add(QKeySequence(Qt::Key_F1), [this] { emit aboutRequested(); });
}

void DashboardWindow::nameForScreenReaders()
{
    // The window, and the controls that show only an icon or no text of their own.
    setAccessibleName(tr("Sorvel 대시보드"));
    m_ui->reloadButton->setAccessibleName(tr("새로 고침"));
    m_ui->tablesTabWidget->setAccessibleName(tr("측정값"));
    // The sections as named groups, in reading order after the status line and the advisories.
    m_ui->weatherStatusStackView->setAccessibleName(tr("지금 날씨"));
    m_ui->healthBox->setAccessibleName(m_ui->healthBox->title());
}

void DashboardWindow::startKeyboardAtTheTop()
{
    // Tab goes through the window as it reads, from the top (the fields made in code would
    // otherwise come after the form's, and the first focus land on the forecast's chart button).
    if (QWidget *first = orderTabsAsSeen(this))
        first->setFocus(Qt::OtherFocusReason);
    // A screen reader reads it in the same order: the header's parts made in code (the place,
    // the update line) and the banners came after the sections.
    orderChildrenAsSeen(this);
}

bool DashboardWindow::focusNextPrevChild(bool next)
{
    // Qt's chain, reordered after the widgets made in code, could leave a loop of three fields
    // (the tables' tab bar and two chart buttons) that Tab never left: the order is the one seen.
    return focusAsSeen(this, next) || Screen::focusNextPrevChild(next);
}

void DashboardWindow::sayClosingQuits()
{
    // Without a tray nothing stays behind when the window goes: said at its foot, with what can
    // be done about it.
    if (findChild<NoTrayPanel *>())
        return;
    m_ui->rootLayout->addWidget(new NoTrayPanel(this));
}

} // namespace sorvel
