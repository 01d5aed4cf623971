#pragma once

#include "views/StatusDotIcon.h"

#include <QIdentityProxyModel>

namespace sorvel {

// Shows a table data source's status dots as cell icons, and centres short cells.
class DotDecorationModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override;

    // How the dots are coloured; with the air grades' scale a dot's tooltip is their legend.
    void setScale(DotScale scale) { m_scale = scale; }
    // The rows are the steps of a scale, the highest first (a detail screen's table of levels):
    // each row's dot takes its step's colour.
    void setStepRows(DotScale scale)
    {
        m_scale = scale;
        m_stepRows = true;
    }

    // Old data: the texts in the palette's placeholder colour.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

private:
    bool m_dimmed = false;
    bool m_stepRows = false;
    DotScale m_scale = DotScale::Status;
};

} // namespace sorvel
