// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/HealthRows.h"

#include <QCoreApplication>

#include "core/SettingsStore.h"
#include "core/UserSettings.h"
#include "dashboard/Levels.h"

namespace sorvel {

// Holds the table of health rows and answers lookups on it. healthRows() builds the table on first
// use, and the other lookups scan or index that one list, so references and pointers to its rows
// stay valid while the program runs. HealthRow::outlet composes outlet names, and healthOutletOf
// reverses it by composing candidates and comparing. Level names come from running a row's scale
// over sample values, which lets stepOf turn a shown text back into a step number.
QString HealthRow::outlet(HealthDay day, HealthPart part) const
{
    // Indexed by the enum's value, so the order must be that of HealthDay: Today is 0, After is 2.
    static const char *const days[] = {"Today", "Tomorrow", "After"};
    return prefix + QLatin1String(days[int(day)]) + (part == HealthPart::Text ? QStringLiteral("Label") : QStringLiteral("ImageView"));
}

QStringList HealthRow::levelNames() const
{
    // Made once per row and language (a dashboard's dots ask for them at every redraw): the key
    // holds the row and its lowest and highest names as translated now.
    static QHash<QString, QStringList> made;
    // The separator character keeps the three parts from running together. A change of language
    // changes the level names and so leads to a new entry.
    const QString key = shortCaption + QChar(0x1f) + level(0).first + QChar(0x1f) + level(100).first;
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    // Every scale's steps lie between 0 and 100 (food poisoning's top step starts at 86): the
    // names in the order the values first reach them.
    QStringList names;
    for (qint64 value = 0; value <= 100; ++value) {
        const QString name = level(value).first;
        if (!names.contains(name))
            names << name;
    }
    made.insert(key, names);
    return names;
}

int HealthRow::stepOf(const QString &text) const
{
    // For "[오늘] 높음" the bracket is found at 3 and the name starts at 5. The name must match a
    // level name exactly, as translated now; otherwise indexOf gives -1.
    const qsizetype bracket = text.indexOf(QLatin1String("] "));
    const QString name = (bracket < 0 ? text : text.mid(bracket + 2)).trimmed();
    return int(levelNames().indexOf(name));
}

const QList<HealthRow> &healthRows()
{
    // Rows must stand in the order of HealthRowId, because healthRow(HealthRowId) uses the id as
    // the position.
    static const QList<HealthRow> rows{
        {HealthRowId::FoodPoisoning, QStringLiteral("foodPoisoning"), QCoreApplication::translate("HealthRows", "식중독지수"), QCoreApplication::translate("HealthRows", "식중독"),
         SV_HEALTH_FOOD_POISONING_SHOWN_KEY, std::nullopt, levels::foodPoisoningLevel, DotScale::Hazard},
        {HealthRowId::CommonCold, QStringLiteral("commonCold"), QCoreApplication::translate("HealthRows", "감기가능지수"), QCoreApplication::translate("HealthRows", "감기"),
         SV_HEALTH_COMMON_COLD_SHOWN_KEY, std::nullopt, levels::commonColdLevel, DotScale::AirGrade},
        {HealthRowId::UVIndex, QStringLiteral("uvIndex"), QCoreApplication::translate("HealthRows", "자외선지수"), QCoreApplication::translate("HealthRows", "자외선지수"),
         SV_HEALTH_UV_INDEX_SHOWN_KEY, living::Index::UV, levels::uvLevel, DotScale::Hazard},
        // Oak and pine pollen from March to June, weeds from August to October.
        {HealthRowId::OakPollen, QStringLiteral("oakPollen"), QCoreApplication::translate("HealthRows", "꽃가루 (참나무)"), QCoreApplication::translate("HealthRows", "꽃가루 (참나무)"),
         SV_HEALTH_OAK_POLLEN_SHOWN_KEY, living::Index::OakPollen, levels::pollenLevel, DotScale::AirGrade, 3, 6},
        {HealthRowId::PinePollen, QStringLiteral("pinePollen"), QCoreApplication::translate("HealthRows", "꽃가루 (소나무)"), QCoreApplication::translate("HealthRows", "꽃가루 (소나무)"),
         SV_HEALTH_PINE_POLLEN_SHOWN_KEY, living::Index::PinePollen, levels::pollenLevel, DotScale::AirGrade, 3, 6},
        {HealthRowId::WeedsPollen, QStringLiteral("weedsPollen"), QCoreApplication::translate("HealthRows", "꽃가루 (잡초류)"), QCoreApplication::translate("HealthRows", "꽃가루 (잡초류)"),
         SV_HEALTH_WEEDS_POLLEN_SHOWN_KEY, living::Index::WeedsPollen, levels::pollenLevel, DotScale::AirGrade, 8, 10},
    };
    return rows;
}

const HealthRow &healthRow(HealthRowId id)
{
    return healthRows().at(int(id));
}

const HealthRow &healthRow(living::Index index)
{
    for (const HealthRow &row : healthRows()) {
        // An empty optional equals no index, so rows without a live operation never match.
        if (row.live == index)
            return row;
    }
    // Callers must pass an index that has a row; running past the loop is undefined behaviour.
    Q_UNREACHABLE();
    return healthRows().first();
}

// Translations must keep the "] " ending, which stepOf looks for to cut the prefix off.
QString healthDayPrefix(HealthDay day)
{
    switch (day) {
    //: The prefix of a health index's day cell, with the bracket and the blank after it.
    case HealthDay::Today: return QCoreApplication::translate("HealthRows", "[오늘] ");
    case HealthDay::Tomorrow: return QCoreApplication::translate("HealthRows", "[내일] ");
    case HealthDay::After: return QCoreApplication::translate("HealthRows", "[모레] ");
    }
    return {};
}

// Tests the prefix only: a name such as uvIndexOther passes here, while healthOutletOf finds
// nothing for it.
bool isHealthOutlet(const QString &outlet)
{
    for (const HealthRow &row : healthRows()) {
        if (outlet.startsWith(row.prefix))
            return true;
    }
    return false;
}

std::optional<HealthOutlet> healthOutletOf(const QString &outlet)
{
    for (const HealthRow &row : healthRows()) {
        if (!outlet.startsWith(row.prefix))
            continue;
        for (const HealthDay day : kHealthDays) {
            for (const HealthPart part : {HealthPart::Text, HealthPart::Dot}) {
                if (row.outlet(day, part) == outlet)
                    return HealthOutlet{&row, day, part};
            }
        }
    }
    return std::nullopt;
}

bool isShown(const HealthRow &row)
{
    // A row with no stored setting counts as shown.
    return UserSettings::load().shown.value(QString::fromLatin1(row.shownKey), true);
}

} // namespace sorvel
