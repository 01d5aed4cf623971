// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>

class QLabel;
class QTableView;
class QWidget;

namespace sorvel {

class CellTableModel;
class Dashboard;

// The three measurement tabs' tables (air, lead, water) bound to the dashboard's table models,
// with the air tab's station line and the lead tab's legend above their tables. A table is sized
// to its contents when it can be seen: at a reset while the window is shown, else when it is
// shown next (sizing asks every cell of every row for its text).
class MeasurementTabs : public QObject
{
    Q_OBJECT
public:
    struct Tabs {
        QWidget *airTab;
        QTableView *air;
        QWidget *leadTab;
        QTableView *lead;
        QTableView *water;
    };
    // `window`: the window the tabs are in (whether it is shown decides when tables are sized).
    MeasurementTabs(Dashboard &dashboard, QWidget *window, const Tabs &tabs);

    // Sizes the tables reset while the window was hidden (the window is about to be seen).
    void sizeWaitingTables();
    // The air table's station and its distance, and the hour measured.
    void updateAirStation();

private:
    void bindTable(QTableView *view, CellTableModel *source, bool airGrades);

    const Dashboard &m_dashboard;
    QWidget *m_window;
    QLabel *m_airStation = nullptr;
    QSet<QTableView *> m_unsized; // reset while the window was hidden
};

} // namespace sorvel
