// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/MeasurementTabs.h"

#include "core/Clock.h"
#include "dashboard/Dashboard.h"
#include "views/DotDecorationModel.h"
#include "views/Screen.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sorvel {
namespace {

void sizeTable(QTableView *view)
{
    view->resizeColumnsToContents();
    view->resizeRowsToContents();
}

QLabel *addAbove(QWidget *tab, QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    if (auto *layout = qobject_cast<QVBoxLayout *>(tab->layout()))
        layout->insertWidget(0, label);
    return label;
}

} // namespace

MeasurementTabs::MeasurementTabs(Dashboard &dashboard, QWidget *window, const Tabs &tabs)
    : QObject(window)
    , m_dashboard(dashboard)
    , m_window(window)
{
    bindTable(tabs.air, &dashboard.airTable(), true);
    bindTable(tabs.lead, &dashboard.metalTable(), false);
    bindTable(tabs.water, &dashboard.waterTable(), false);
    // A tab opened sizes its table if it waits.
    for (QWidget *up = tabs.airTab ? tabs.airTab->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *tabWidget = qobject_cast<QTabWidget *>(up)) {
            connect(tabWidget, &QTabWidget::currentChanged, this, &MeasurementTabs::sizeWaitingTables);
            break;
        }
    }
    // What a screen reader says of the tables and their dots (the lead's against yesterday's
    // mean, the water's against the drinking-water standard).
    tabs.air->setAccessibleName(QCoreApplication::translate("DashboardWindow", "대기오염 측정값, 시간별"));
    tabs.lead->setAccessibleName(QCoreApplication::translate("DashboardWindow", "대기 중 납 측정값"));
    tabs.water->setAccessibleName(QCoreApplication::translate("DashboardWindow", "수돗물 수질 측정값"));
    if (auto *lead = qobject_cast<DotDecorationModel *>(tabs.lead->model())) {
        lead->setDotWords({{StatusDot::Available, QCoreApplication::translate("DashboardWindow", "0")},
                           {StatusDot::PartiallyAvailable, QCoreApplication::translate("DashboardWindow", "어제 평균 미만")},
                           {StatusDot::Unavailable, QCoreApplication::translate("DashboardWindow", "어제 평균 이상")},
                           {StatusDot::None, QCoreApplication::translate("DashboardWindow", "어제 자료 없음")}});
        // A trend against yesterday, far below the standard: marks, not the grades' colours.
        lead->setDotMarks({{StatusDot::Available, QStringLiteral("–")},
                           {StatusDot::PartiallyAvailable, QStringLiteral("▼")},
                           {StatusDot::Unavailable, QStringLiteral("▲")},
                           {StatusDot::None, QStringLiteral("○")}});
    }
    if (auto *water = qobject_cast<DotDecorationModel *>(tabs.water->model()))
        water->setDotWords({{StatusDot::Available, QCoreApplication::translate("DashboardWindow", "기준 이내")},
                            {StatusDot::Unavailable, QCoreApplication::translate("DashboardWindow", "기준 초과")},
                            {StatusDot::None, QCoreApplication::translate("DashboardWindow", "기준 없음")}});
    // What the lead table's dots mean, above it.
    QLabel *legend = addAbove(tabs.leadTab, new QLabel(QCoreApplication::translate(
        "DashboardWindow", "어제 평균 대비: ▲ 평균 이상 · ▼ 평균 미만 · – 0 · ○ 어제 자료 없음 — 대기환경기준 연간 500 ng/㎥"),
        window));
    legend->setObjectName(QStringLiteral("metalLegendLabel"));
    legend->setWordWrap(true);
    // The air table's station and its distance, above the table.
    m_airStation = addAbove(tabs.airTab, new QLabel(window));
    m_airStation->setObjectName(QStringLiteral("airStationLabel"));
    m_airStation->hide();
}

void MeasurementTabs::bindTable(QTableView *view, CellTableModel *source, bool airGrades)
{
    auto *model = new DotDecorationModel(view);
    model->setSourceModel(source);
    // The air table's dots are grades, coloured as Korean air apps colour them.
    if (airGrades)
        model->setScale(DotScale::AirGrade);
    Screen::setUpTable(view, model);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->setFocusPolicy(Qt::NoFocus);
    // A table is sized when it can be seen: a tab not open waits until it is (another place's
    // rows come in all three at once, and measuring every cell is most of their cost).
    connect(model, &QAbstractItemModel::modelReset, view, [this, view] {
        if (view->isVisible())
            sizeTable(view);
        else
            m_unsized.insert(view);
        view->scrollToTop();
    });
    m_unsized.insert(view);
}

void MeasurementTabs::sizeWaitingTables()
{
    for (auto it = m_unsized.begin(); it != m_unsized.end();) {
        if ((*it)->isVisible()) {
            sizeTable(*it);
            it = m_unsized.erase(it);
        } else {
            ++it;
        }
    }
}

void MeasurementTabs::updateAirStation()
{
    // The table's own station (the nearest), whatever stands in for it at a glance.
    const air::AirSummary air = air::airSummary(m_dashboard.airTable());
    QStringList parts{air.stationText(), air.measuredText()};
    parts.removeAll(QString());
    QString text = parts.join(QStringLiteral(" · "));
    // A station that stopped reporting is marked, however fresh the refresh.
    if (air.isStale(Clock::now()))
        text += QCoreApplication::translate("DashboardWindow", "  ⚠ 3시간 넘게 새 측정 없음");
    m_airStation->setText(text);
    m_airStation->setVisible(!text.isEmpty());
}

} // namespace sorvel
