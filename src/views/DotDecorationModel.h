#pragma once

#include <QIdentityProxyModel>

namespace sorvel {

// Shows a table data source's status dots as cell icons, and centres short cells.
class DotDecorationModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override;

    // Old data: the texts in the palette's placeholder colour.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

private:
    bool m_dimmed = false;
};

} // namespace sorvel
