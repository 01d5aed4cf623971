// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/StatusDotIcon.h"

#include <QHash>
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

    // What each dot means in words, for a screen reader (the air grades' words need none: they
    // come from the grades' table): the lead table's "평균 이상", the water table's "기준 초과".
    void setDotWords(const QHash<StatusDot, QString> &words) { m_dotWords = words; }
    // Dots drawn as marks, not colours: the lead table's comparison with yesterday's mean is a
    // trend ("▲" above, "▼" below), not a grade, and must not take the grades' yellow and red.
    // The table's values (and the snapshot's dot names) stay as they are; the tooltip says the
    // mark's word.
    void setDotMarks(const QHash<StatusDot, QString> &marks) { m_dotMarks = marks; }
    // A cell as a screen reader says it: its value and its dot's meaning ("24 ㎍/㎥, 보통"), or
    // why a value is missing ("-, 점검중").
    QString accessibleText(const QModelIndex &index) const;

    // Old data: the texts in the palette's placeholder colour.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

private:
    bool m_dimmed = false;
    bool m_stepRows = false;
    DotScale m_scale = DotScale::Status;
    QHash<StatusDot, QString> m_dotWords;
    QHash<StatusDot, QString> m_dotMarks;
};

} // namespace sorvel
