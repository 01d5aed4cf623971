// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/IndexDetailDialog.h"

#include "ui_IndexDetailDialog.h"

#include "core/Log.h"
#include "views/DotDecorationModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>

namespace sorvel {
IndexDetailDialog::IndexDetailDialog(QWidget *parent)
    : Screen(parent)
    , m_ui(std::make_unique<Ui::IndexDetailDialog>())
{
    m_ui->setupUi(this);
    closeOnEscape();
    makeTitle(m_ui->titleLabel, 1.35);
    m_ui->referenceLabel->setForegroundRole(QPalette::PlaceholderText);

    m_proxy = new DotDecorationModel(this);
    m_proxy->setSourceModel(&m_model);
    QTableView *table = m_ui->stepInformationTableView;
    setUpTable(table, m_proxy);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setWordWrap(true);
    table->setTextElideMode(Qt::ElideNone);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    resize(700, 480);
}

IndexDetailDialog::~IndexDetailDialog() = default;

void IndexDetailDialog::setAdditionInformation(HealthRowId type)
{
    m_model.setItems({});
    m_ui->titleLabel->setText(healthRowTitle(type));
    m_ui->informationLabel->setText(bulletsForDisplay(healthRowInformation(type)));
    m_ui->referenceLabel->setText(healthRowReference(type));
    // The levels' dots in the dashboard's colours for this index: the table is their legend.
    m_proxy->setStepRows(healthRow(type).colours);
    m_model.setItems(healthRowSteps(type));
    // As wide as the advice reads well (food poisoning has the longest lines), never wider or
    // taller than the screen; the advice wraps to the width there is.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int wanted = type == HealthRowId::FoodPoisoning ? 1120 : 700;
    resize(std::min(wanted, available.width() - 16), std::min(560, available.height() - 16));
    fitRows();
}

void IndexDetailDialog::fitRows()
{
    QTableView *table = m_ui->stepInformationTableView;
    table->resizeColumnToContents(0);
    table->resizeColumnToContents(1);
    table->resizeRowsToContents();
    for (int row = 0; row < m_model.rowCount(); ++row)
        table->setRowHeight(row, table->rowHeight(row) + 10);
    // The table as tall as its rows and the screen no taller than it needs: no empty space
    // under the levels. Where the screen is too small the table scrolls.
    const int content = table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() + 2 * table->frameWidth();
    table->setFixedHeight(content);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = (screen ? screen->availableGeometry().height() : 768) - 16;
    int needed = layout()->totalHeightForWidth(width());
    if (needed > room) {
        table->setFixedHeight(std::max(120, content - (needed - room)));
        needed = room;
    }
    if (needed > 0 && needed != height())
        resize(width(), needed);
}

void IndexDetailDialog::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // The advice column takes the width left: its lines wrap anew.
    QMetaObject::invokeMethod(this, [self = QPointer<IndexDetailDialog>(this)] {
        if (self)
            self->fitRows();
    }, Qt::QueuedConnection);
}


} // namespace sorvel
