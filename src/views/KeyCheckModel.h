// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/CellTableModel.h"
#include "services/KeyCheck.h"

#include <QList>

namespace sorvel {

// The key check's result: a status dot, the service and what the check found.
class KeyCheckModel : public CellTableModel
{
    Q_OBJECT
public:
    KeyCheckModel();
    void setOutcomes(const QList<services::key_check::Outcome> &outcomes);
    const QList<services::key_check::Outcome> &outcomes() const { return m_outcomes; }

protected:
    int itemCount() const override { return int(m_outcomes.size()); }
    Cell makeCell(int column, int row) const override;
    void reportUnknownColumn() const override;

private:
    QList<services::key_check::Outcome> m_outcomes;
};

} // namespace sorvel
