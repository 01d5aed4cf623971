// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/HealthRows.h"
#include "dashboard/StatusDot.h"

#include <QList>
#include <QString>

// What the "설명" screen of a health row says: its title, what the index is, where it comes
// from, and each level with its dot, its range of values and the advice for it. The levels and
// dots are those of the row's scale.
namespace sorvel {

// One level of a health index. The advice is lines that begin with U+F8FF and a blank, joined by
// line feeds.
struct HealthStep {
    DotImage stepImage;
    QString stepValue;
    QString indexRangeValue;
    QString respondValue;
};

QString healthRowTitle(HealthRowId row);
QString healthRowInformation(HealthRowId row);
QString healthRowReference(HealthRowId row);
QList<HealthStep> healthRowSteps(HealthRowId row);

} // namespace sorvel
