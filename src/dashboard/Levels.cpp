// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Levels.h"

#include "dashboard/Colours.h"

#include "dashboard/AirTableModel.h"

#include <QCoreApplication>
#include <algorithm>

namespace sorvel::levels {

std::pair<QString, StatusDot> foodPoisoningLevel(qint64 value)
{
    if (value > 85)
        //: A level of a health index (food poisoning, UV): the highest, "danger".
        return {QCoreApplication::translate("Levels", "위험"), StatusDot::Unavailable};
    if (value > 70)
        //: The food-poisoning index's second level, "warning".
        return {QCoreApplication::translate("Levels", "경고"), StatusDot::PartiallyAvailable};
    if (value > 54)
        //: The food-poisoning index's third level, "caution".
        return {QCoreApplication::translate("Levels", "주의"), StatusDot::None};
    //: The food-poisoning index's lowest level, "watch" (be aware).
    return {QCoreApplication::translate("Levels", "관심"), StatusDot::Available};
}

std::pair<QString, StatusDot> commonColdLevel(qint64 value)
{
    switch (value) {
    case 1: return {QCoreApplication::translate("Levels", "보통"), StatusDot::None};
    case 2: return {QCoreApplication::translate("Levels", "높음"), StatusDot::PartiallyAvailable};
    case 3: return {QCoreApplication::translate("Levels", "매우높음"), StatusDot::Unavailable};
    default: return {QCoreApplication::translate("Levels", "낮음"), StatusDot::Available};
    }
}

std::pair<QString, StatusDot> uvLevel(qint64 value)
{
    if (value >= 11)
        //: A level of a health index (food poisoning, UV): the highest, "danger".
        return {QCoreApplication::translate("Levels", "위험"), StatusDot::Unavailable};
    if (value >= 8)
        return {QCoreApplication::translate("Levels", "매우높음"), StatusDot::Unavailable};
    if (value >= 6)
        return {QCoreApplication::translate("Levels", "높음"), StatusDot::PartiallyAvailable};
    if (value >= 3)
        return {QCoreApplication::translate("Levels", "보통"), StatusDot::None};
    return {QCoreApplication::translate("Levels", "낮음"), StatusDot::Available};
}

std::pair<QString, StatusDot> pollenLevel(qint64 value)
{
    // The weather service's four-step risk scale, as for the common cold; above 3 is the top.
    return commonColdLevel(std::min<qint64>(value, 3));
}

QString gradeName(qint64 grade)
{
    const auto named = colours::gradeOfNumber(grade);
    return named ? colours::wordOf(*named) : QStringLiteral("-");
}

DotImage gradeDot(qint64 grade)
{
    // The table's dots; a grade of 0 (none given) is not a grade here.
    return grade >= 1 && grade <= 4 ? AirTableModel::getMeasureGradeImage(grade) : std::nullopt;
}

} // namespace sorvel::levels
