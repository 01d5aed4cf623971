// The dashboard window's keyboard shortcuts.
#include "views/DashboardWindow.h"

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

} // namespace sorvel
