// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/KeyCheckModel.h"

#include "core/Log.h"

namespace sorvel {

KeyCheckModel::KeyCheckModel()
    : CellTableModel({QStringLiteral("COL_KEY_STATUS"), QStringLiteral("COL_KEY_SERVICE"), QStringLiteral("COL_KEY_RESULT")},
                      {tr("상태"), tr("서비스"), tr("결과")})
{
}

void KeyCheckModel::setOutcomes(const QList<services::key_check::Outcome> &outcomes)
{
    beginResetModel();
    m_outcomes = outcomes;
    endResetModel();
}

Cell KeyCheckModel::makeCell(int column, int row) const
{
    const auto &outcome = m_outcomes.at(row);
    switch (column) {
    case 0: return Cell{QString(), true, outcome.works ? StatusDot::Available : StatusDot::Unavailable, false};
    case 1: return Cell{outcome.title, false, std::nullopt};
    default: {
        QString text = outcome.reason;
        if (outcome.failure && !outcome.failure->code.isEmpty())
            text += QStringLiteral(" (") + outcome.failure->code + QLatin1Char(')');
        if (!outcome.note.isEmpty())
            text += QStringLiteral(" · ") + outcome.note;
        return Cell{text, false, std::nullopt};
    }
    }
}

void KeyCheckModel::reportUnknownColumn() const
{
    SV_ERROR("[SettingViewController] Error, Could't Make NSTableVewCell.");
}

} // namespace sorvel
