// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/CellTableModel.h"
#include "dashboard/HealthRowDetails.h"

#include <QString>

namespace sorvel {

// A health index's steps as a table: the step with its dot, the index range, what to do.
class HealthStepTableModel : public ItemTableModel<HealthStep>
{
    Q_OBJECT
public:
    HealthStepTableModel();
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    Cell makeCell(int column, int row) const override;
    void reportUnknownColumn() const override;
};

// The bullet character of the advice and explanation texts. Linux fonts have no glyph for this
// private-use character, so views draw it as a bullet.
QString bulletsForDisplay(QString text);

} // namespace sorvel
