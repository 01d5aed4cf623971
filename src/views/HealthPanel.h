// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/HealthRows.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace sorvel {

class Dashboard;

// The health section's rows in the window's health box: per row its caption, the three days'
// dots and texts, its "설명" button and the line that says why its index failed, all made here
// (the form has the first two rows' captions).
class HealthPanel : public QObject
{
    Q_OBJECT
public:
    // `captions`: the form's own captions, by row prefix.
    HealthPanel(const Dashboard &dashboard, QWidget *box, QGridLayout *grid, const QHash<QString, QLabel *> &captions);

    // Shows each row as the model says: hidden by the settings or out of season, the whole
    // section hidden (`sectionHidden`, or the first-start guide), dimmed while old.
    void updateRows(bool sectionHidden, bool sectionDimmed);
    // A failure that more than one health row shares, or the section's own, is said once on the
    // section's line; a row says only a reason of its own.
    struct Lines {
        QString section;      // the section's line
        QString sharedReason; // the rows failing for this reason say nothing of their own
    };
    Lines lines() const;

    // Each row's "설명" button, with the row it explains.
    const QHash<QAbstractButton *, HealthRowId> &detailButtons() const { return m_detailButtons; }
    // When `outlet` is a health day's dot whose text names a level: the level in its scale's
    // colours on `view`, the scale's legend as its tooltip, and true.
    bool showLevelDot(const QString &outlet, QLabel *view) const;
    // The label that shows a health outlet (a day's text or dot), by the outlet's name.
    const QHash<QString, QLabel *> &outletViews() const { return m_outlets; }
    // A row's reason line (nullptr for an unknown prefix).
    QLabel *reasonLine(const QString &prefix) const { return m_rows.value(prefix).reason; }

private:
    struct RowView {
        QLabel *caption = nullptr;
        QList<QWidget *> cells;
        QList<QLabel *> labels; // the day texts
        QToolButton *info = nullptr;
        QLabel *reason = nullptr;
    };
    RowView buildRow(const HealthRow &row, QWidget *box, QLabel *caption);

    const Dashboard &m_dashboard;
    QHash<QString, RowView> m_rows;
    QHash<QString, QLabel *> m_outlets;
    QHash<QAbstractButton *, HealthRowId> m_detailButtons;
};

} // namespace sorvel
