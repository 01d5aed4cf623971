// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DotDecorationModel.h"

#include "views/StatusDotIcon.h"
#include "views/Screen.h"
#include "dashboard/CellTableModel.h"
#include "dashboard/Colours.h"

#include <QGuiApplication>
#include <QPalette>

namespace sorvel {

QVariant DotDecorationModel::data(const QModelIndex &index, int role) const
{
    if (!m_dotMarks.isEmpty()) {
        const QVariant dot = QIdentityProxyModel::data(index, CellTableModel::StatusDotRole);
        if (dot.isValid() && m_dotMarks.contains(StatusDot(dot.toInt()))) {
            switch (role) {
            case Qt::DecorationRole: return {};
            case Qt::DisplayRole: return m_dotMarks.value(StatusDot(dot.toInt()));
            case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
            case Qt::ToolTipRole: return Screen::plainToolTip(m_dotWords.value(StatusDot(dot.toInt())));
            default: break;
            }
        }
    }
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
    if (role == Qt::AccessibleTextRole)
        return accessibleText(index);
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

QString DotDecorationModel::accessibleText(const QModelIndex &index) const
{
    QStringList parts;
    // The cell's own text (a mark in place of a dot is said by its word below).
    if (const QString text = QIdentityProxyModel::data(index, Qt::DisplayRole).toString(); !text.isEmpty())
        parts << text;
    const QVariant dot = QIdentityProxyModel::data(index, CellTableModel::StatusDotRole);
    // A table of levels (a detail screen's) says its level in words in the row already.
    if (dot.isValid() && !m_stepRows) {
        const StatusDot shown = StatusDot(dot.toInt());
        if (m_scale == DotScale::AirGrade)
            parts << colours::wordOf(colours::gradeOfDot(shown));
        else
            parts << m_dotWords.value(shown, colours::colourNameOf(m_scale, colours::stepOf(shown, m_scale)));
    }
    if (const QString reason = QIdentityProxyModel::data(index, CellTableModel::ReasonRole).toString(); !reason.isEmpty())
        parts << reason;
    else if (QIdentityProxyModel::data(index, CellTableModel::HasImageRole).toBool() && !dot.isValid() && parts.value(0, QStringLiteral("-")) == QLatin1String("-"))
        parts << tr("자료 없음");
    return parts.join(QStringLiteral(", "));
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
