// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SectionLines.h"

#include "views/DotDecorationModel.h"
#include "views/Screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

namespace sorvel {

// Ties each section to a message line, the widgets showing its values and, optionally, a tab.
// add() creates the line hidden and records the group; show() then applies a section's state to
// it, and does nothing for a section not added. The sets of hidden and dimmed sections carry over
// between calls, which lets show() report a change.
QLabel *SectionLines::add(Section section, QWidget *parent, const QList<QWidget *> &values, QTabWidget *tabs, QWidget *tab)
{
    auto *line = new QLabel(parent);
    line->setObjectName(sectionName(section) + QStringLiteral("SectionLine"));
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    line->hide();
    View view{line, values, tabs, -1, {}};
    if (tab && tabs) {
        // The index is kept, not looked up again, so the tabs must keep their order. It is -1 for
        // a page not in the tabs, and show() then skips the title.
        view.tab = tabs->indexOf(tab);
        view.tabTitle = tabs->tabText(view.tab);
    }
    m_views.insert(section, view);
    return line;
}

bool SectionLines::show(Section section, const DashboardModel::SectionState &state, const QString &text, bool guideShown)
{
    const auto it = m_views.constFind(section);
    if (it == m_views.constEnd())
        return false;
    const View &view = *it;
    view.line->setText(text);
    view.line->setVisible(!text.isEmpty() && !guideShown);
    view.line->setToolTip(Screen::plainToolTip(state.failure ? state.failure->service + QStringLiteral(" · ") + state.failure->message : QString()));
    // Never had data: the reason instead of dashes. Old data: shown, dimmed.
    const bool hidden = state.failure && !state.updatedAt.isValid();
    // A failure without a valid updatedAt hides the values; stale values that did arrive once are
    // dimmed instead.
    const bool dimmed = state.stale() && !hidden;
    // Read before the set is updated, or the result would always be false.
    const bool hiddenBefore = m_hidden.contains(section);
    hidden ? void(m_hidden.insert(section)) : void(m_hidden.remove(section));
    dimmed ? void(m_dimmed.insert(section)) : void(m_dimmed.remove(section));
    for (QWidget *widget : view.values) {
        widget->setVisible(!hidden && !guideShown);
        if (auto *table = qobject_cast<QTableView *>(widget)) {
            if (auto *model = qobject_cast<DotDecorationModel *>(table->model()))
                model->setDimmed(dimmed);
        } else if (!qobject_cast<QAbstractButton *>(widget)) {
            widget->setEnabled(!dimmed); // a disabled label is drawn greyed; buttons keep working
        }
    }
    // Built from the saved title, so repeated failures never stack the mark and a recovery removes
    // it.
    if (view.tab >= 0)
        view.tabs->setTabText(view.tab, state.failure ? QStringLiteral("⚠ ") + view.tabTitle : view.tabTitle);
    // True only when hiding flips: a first failure without data gives true, the same again false.
    // Dimming and the guide don't count.
    return hidden != hiddenBefore;
}

} // namespace sorvel
