// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/HealthStepTableModel.h"

#include "core/Log.h"

namespace sorvel {

// Presents a health index's levels as a three-column table, building each cell from a HealthStep
// and swapping the private-use bullet for a drawable one only on display.
QString bulletsForDisplay(QString text)
{
    return text.replace(QChar(0xF8FF), QChar(0x2022));
}

HealthStepTableModel::HealthStepTableModel()
    : ItemTableModel({QStringLiteral("AdditionStepColumn"), QStringLiteral("AdditionIndexRangeColumn"), QStringLiteral("AdditionRespondColumn")},
                      {tr("단계"), tr("지수 범위"), tr("대응 요령")})
{
}

QVariant HealthStepTableModel::data(const QModelIndex &index, int role) const
{
    // The stored advice keeps its original character; other roles pass through as the base class
    // gives them.
    if (role == Qt::DisplayRole)
        return bulletsForDisplay(CellTableModel::data(index, role).toString());
    return CellTableModel::data(index, role);
}

Cell HealthStepTableModel::makeCell(int column, int row) const
{
    const HealthStep &step = m_items.at(row);
    switch (column) {
    case 0: return Cell{step.stepValue, true, step.stepImage};
    case 1: return Cell{step.indexRangeValue, false, std::nullopt};
    // Takes column 2 and any other number; only the step column carries a dot.
    default: return Cell{step.respondValue, false, std::nullopt};
    }
}

void HealthStepTableModel::reportUnknownColumn() const
{
    SV_ERROR("[AdditionInformationViewController] Error, Could't Get NSTableColumn Identifier.");
}

} // namespace sorvel
