#include "views/DotDecorationModel.h"

#include "views/StatusDotIcon.h"
#include "dashboard/TableDataSource.h"

namespace sorvel {

QVariant DotDecorationModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole) {
        const QVariant dot = QIdentityProxyModel::data(index, TableDataSource::StatusDotRole);
        return dot.isValid() ? QVariant(statusDotIcon(StatusDot(dot.toInt()))) : QVariant();
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace sorvel
