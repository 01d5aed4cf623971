// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/WaterQualityList.h"
#include "dashboard/CellTableModel.h"

#include <QList>

namespace sorvel {

// The water-quality table: the chosen facility's measurements, the three values with a dot that
// turns red at a fixed upper limit.
class WaterTableModel : public ItemTableModel<WaterQualityList::WaterQualityListItem>
{
    Q_OBJECT
public:
    using Item = WaterQualityList::WaterQualityListItem;
    enum Column { WaterDate, WaterType, WaterFactName, WaterNtu, WaterCl, WaterPh };

    explicit WaterTableModel(QObject *parent = nullptr);

    // Red at or above the column's limit (turbidity 0.5, chlorine 4.0, pH 8.5), else green; no
    // image for the other columns.
    static DotImage getWaterLimitImage(int columnType, double value);

protected:
    Cell makeCell(int column, int row) const override;
    void reportUnknownColumn() const override;
};

} // namespace sorvel
