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
};

} // namespace sorvel
