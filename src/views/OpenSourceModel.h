// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/CellTableModel.h"

#include <QList>
#include <QString>

namespace sorvel {

// The open-source components Sorvel builds on.
class OpenSourceModel : public CellTableModel
{
    Q_OBJECT
public:
    struct Entry {
        QString name;
        QString type; // licence
        QString url;  // project page
    };
    static const QList<Entry> &openSources();
    OpenSourceModel();

protected:
    int itemCount() const override { return int(openSources().size()); }
    Cell makeCell(int column, int row) const override;
    void reportUnknownColumn() const override;
};

} // namespace sorvel
