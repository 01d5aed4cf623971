// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/CellTableModel.h"

namespace sorvel {

CellTableModel::CellTableModel(QStringList columnIdentifiers, QStringList columnTitles, QObject *parent)
    : QAbstractTableModel(parent)
    , m_identifiers(std::move(columnIdentifiers))
    , m_titles(std::move(columnTitles))
{
    // Connected before any view: the kept cells are gone before a view asks for the new ones.
    connect(this, &QAbstractItemModel::modelReset, this, &CellTableModel::forgetCells);
    connect(this, &QAbstractItemModel::dataChanged, this, &CellTableModel::forgetCells);
    connect(this, &QAbstractItemModel::layoutChanged, this, &CellTableModel::forgetCells);
    connect(this, &QAbstractItemModel::rowsInserted, this, &CellTableModel::forgetCells);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CellTableModel::forgetCells);
    connect(this, &QAbstractItemModel::rowsMoved, this, &CellTableModel::forgetCells);
}

std::optional<Cell> CellTableModel::cell(const QString &columnIdentifier, int row) const
{
    const auto column = m_identifiers.indexOf(columnIdentifier);
    if (column < 0) {
        reportUnknownColumn();
        return std::nullopt;
    }
    if (row < 0 || row >= rows())
        return std::nullopt;
    return cellAt(int(column), row);
}

void CellTableModel::setSnapshot(const QList<QList<Cell>> &rows)
{
    beginResetModel();
    m_snapshot = rows;
    endResetModel();
}

int CellTableModel::rows() const
{
    return showsSnapshot() ? int(m_snapshot.size()) : itemCount();
}

Cell CellTableModel::cellAt(int column, int row) const
{
    if (showsSnapshot())
        return m_snapshot.at(row).value(column);
    const std::size_t columns = std::size_t(m_identifiers.size());
    const std::size_t size = std::size_t(itemCount()) * columns;
    if (m_cells.size() != size) {
        m_cells.clear();
        m_cells.resize(size);
    }
    auto &kept = m_cells[std::size_t(row) * columns + std::size_t(column)];
    if (!kept)
        kept = makeCell(column, row);
    return *kept;
}

int CellTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows();
}

int CellTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_identifiers.size());
}

QVariant CellTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellAt(index.column(), index.row()).text;
    case Qt::ToolTipRole: {
        const Cell c = cellAt(index.column(), index.row());
        return c.reason.isEmpty() ? c.text : c.reason;
    }
    case StatusDotRole: {
        const Cell c = cellAt(index.column(), index.row());
        return c.hasImage && c.dot ? QVariant(int(*c.dot)) : QVariant();
    }
    case HasImageRole:
        return cellAt(index.column(), index.row()).hasImage;
    case ReasonRole:
        return cellAt(index.column(), index.row()).reason;
    default:
        return {};
    }
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_identifiers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_titles.value(section);
    if (role == ColumnIdentifierRole)
        return m_identifiers.at(section);
    if (role == Qt::ToolTipRole && !m_headerTips.value(section).isEmpty())
        return m_headerTips.at(section);
    return {};
}

} // namespace sorvel
