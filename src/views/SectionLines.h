// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/DashboardModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QLabel;
class QTabWidget;
class QWidget;

namespace sorvel {

// What each section's state does to its part of the window: the line that says why it failed
// and how old its data are, its values hidden (never had data: the reason instead of dashes) or
// dimmed (old or unconfirmed), and a mark on its tab (the tables).
class SectionLines
{
public:
    // The section's line, made here (hidden until it has something to say), for the widgets
    // that show its values; `tab`: its page in `tabs` (the tables), if it has one. The caller
    // puts the line where it reads.
    QLabel *add(Section section, QWidget *parent, const QList<QWidget *> &values, QTabWidget *tabs = nullptr, QWidget *tab = nullptr);
    QLabel *line(Section section) const { return m_views.value(section).line; }

    // Shows the section's state, with `text` as its line (the guide over the dashboard hides
    // lines and values). True when its values went from shown to hidden or back.
    bool show(Section section, const DashboardModel::SectionState &state, const QString &text, bool guideShown);
    bool isHidden(Section section) const { return m_hidden.contains(section); }
    bool isDimmed(Section section) const { return m_dimmed.contains(section); }

private:
    struct View {
        QLabel *line = nullptr;
        QList<QWidget *> values;
        QTabWidget *tabs = nullptr;
        int tab = -1;
        QString tabTitle;
    };

    QHash<Section, View> m_views;
    QSet<Section> m_hidden;
    QSet<Section> m_dimmed;
};

} // namespace sorvel
