#include "views/DotDecorationModel.h"

#include "views/StatusDotIcon.h"
#include "views/WidgetHelpers.h"
#include "dashboard/CellTableModel.h"

#include <QGuiApplication>
#include <QPalette>

namespace sorvel {

QVariant DotDecorationModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole) {
        const QVariant dot = QIdentityProxyModel::data(index, CellTableModel::StatusDotRole);
        if (!dot.isValid())
            return {};
        if (m_stepRows)
            return stepIcon(m_scale, rowCount() - 1 - index.row());
        return dotIcon(StatusDot(dot.toInt()), m_scale);
    }
    if (role == Qt::ForegroundRole && m_dimmed) {
        // Half way from the text to the background, opaque: the placeholder colour may be the
        // text colour with an alpha that item views do not honour.
        const QPalette palette = QGuiApplication::palette();
        const QColor text = palette.color(QPalette::Text), base = palette.color(QPalette::Base);
        return QBrush(QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2, (text.blue() + base.blue()) / 2));
    }
    if (role == Qt::ToolTipRole) {
        // A cell's text or the provider's reason, shown as it is; under a grade's dot, what the
        // colours mean.
        QString tip = QIdentityProxyModel::data(index, role).toString();
        if (m_scale == DotScale::AirGrade && QIdentityProxyModel::data(index, CellTableModel::StatusDotRole).isValid())
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + airGradeLegend();
        return Screen::plainToolTip(tip);
    }
    return QIdentityProxyModel::data(index, role);
}

void DotDecorationModel::setDimmed(bool dimmed)
{
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

} // namespace sorvel
