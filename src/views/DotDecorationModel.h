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

    // Old data: the texts in the palette's placeholder colour.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

private:
    bool m_dimmed = false;
    DotScale m_scale = DotScale::Status;
};

} // namespace sorvel
