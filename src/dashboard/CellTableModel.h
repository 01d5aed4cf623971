// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/StatusDot.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

namespace sorvel {

// What one table cell shows: a text, and for columns that carry one, a status dot (or
// explicitly no image, which clears what the cell showed before).
struct Cell {
    QString text;
    bool hasImage = false;
    DotImage dot;
    bool hasText = true; // false for the columns that show only a dot
    QString reason = {}; // why the value is missing, when the provider said so (the tooltip)
};

// The common shape of the dashboard's three table data sources: an item model whose columns
// are fixed identifiers, each cell computed from one row by the subclass. A cell is computed
// once and kept until the model says its rows changed (a reset, dataChanged, rows or layout
// changed): a view sizing its columns, a repaint and the cache's snapshot all read the kept
// cell, so a row's date is formatted once per set of rows, not once per look.
class CellTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        StatusDotRole = Qt::UserRole + 1, // int(StatusDot), or invalid for no image
        HasImageRole,                     // whether the column's cells carry an image at all
        ColumnIdentifierRole,             // header: the column identifier
        ReasonRole,                       // why a value is missing ("점검중"); empty for none
    };

    explicit CellTableModel(QStringList columnIdentifiers, QStringList columnTitles, QObject *parent = nullptr);

    const QStringList &columnIdentifiers() const { return m_identifiers; }

    // The cell of a column given by its identifier; nothing (and the source's error line) for
    // an identifier that is not one of its columns.
    std::optional<Cell> cell(const QString &columnIdentifier, int row) const;

    // Rows shown until the first real list arrives: the last known table, read back from the
    // cache as cells (display only).
    void setSnapshot(const QList<QList<Cell>> &rows);
    bool showsSnapshot() const { return !m_snapshot.isEmpty() && itemCount() == 0; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    virtual int itemCount() const = 0;
    virtual Cell makeCell(int column, int row) const = 0;
    virtual void reportUnknownColumn() const = 0;
    void dropSnapshot() { m_snapshot.clear(); }
    // What each column's short title stands for, spelled out under the pointer.
    void setHeaderToolTips(QStringList tips) { m_headerTips = std::move(tips); }

private:
    int rows() const;
    Cell cellAt(int column, int row) const;
    void forgetCells() { m_cells.clear(); }

    QList<QList<Cell>> m_snapshot;
    mutable std::vector<std::optional<Cell>> m_cells; // row-major, made as they are asked for
    QStringList m_identifiers;
    QStringList m_titles;
    QStringList m_headerTips;
};

// A table data source over a list of records: the rows are the list, replaced whole.
template<class Item> class ItemTableModel : public CellTableModel
{
public:
    using CellTableModel::CellTableModel;

    const QList<Item> &items() const { return m_items; }
    // Replaces the rows and reloads the table.
    void setItems(const QList<Item> &items)
    {
        beginResetModel();
        m_items = items;
        dropSnapshot();
        endResetModel();
    }

protected:
    int itemCount() const override { return int(m_items.size()); }

    QList<Item> m_items;
};

} // namespace sorvel
