// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/StatusDot.h"
#include "services/LivingIndex.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The rows of the health section, in one table: the two health-weather indices of the form,
// then the UV index and the three pollens. Everything that tells a row apart (its outlets, its
// captions, its JSON name, the setting that shows it, its live operation, its level scale and
// its season) is in the row; nothing else names a row by text.
namespace sorvel {

enum class HealthRowId { FoodPoisoning, CommonCold, UVIndex, OakPollen, PinePollen, WeedsPollen };
inline constexpr std::array<HealthRowId, 6> kHealthRowIds{HealthRowId::FoodPoisoning, HealthRowId::CommonCold,
                                                          HealthRowId::UVIndex,       HealthRowId::OakPollen,
                                                          HealthRowId::PinePollen,    HealthRowId::WeedsPollen};

// The three days a row shows, and what of a day: its text or its dot.
enum class HealthDay { Today, Tomorrow, After };
inline constexpr std::array<HealthDay, 3> kHealthDays{HealthDay::Today, HealthDay::Tomorrow, HealthDay::After};
enum class HealthPart { Text, Dot };

using LevelScale = std::pair<QString, StatusDot> (*)(qint64 value);

struct HealthRow {
    HealthRowId id;
    QString prefix;       // the outlets' prefix and the row's name in the JSON snapshot: "foodPoisoning", "uvIndex", …
    QString caption;      // "식중독지수", "자외선지수", "꽃가루 (참나무)", …
    QString shortCaption; // the text panel's: "식중독", "감기", or the caption
    const char *shownKey; // the setting that shows it
    std::optional<living::Index> live; // the live indices' operation
    LevelScale level;
    DotScale colours;     // the hazard colours (UV, food poisoning), or the four steps of the air grades
    int firstMonth = 1;   // its season, inclusive (all year: 1 to 12)
    int lastMonth = 12;

    // The row's outlet of a day: "uvIndexTomorrowLabel", "uvIndexTomorrowImageView".
    QString outlet(HealthDay day, HealthPart part) const;
    // The names of the level scale's steps, from the lowest.
    QStringList levelNames() const;
    // The step of a day's text ("[오늘] 높음", or the bare name), from the lowest; -1 for a
    // text that is no level ("-", "제공 종료", a reason).
    int stepOf(const QString &text) const;
    // The step of an index's value, from the lowest.
    int stepOf(qint64 value) const { return int(levelNames().indexOf(level(value).first)); }
    // Whether the day lies in the row's season.
    bool inSeason(const QDate &day) const { return day.month() >= firstMonth && day.month() <= lastMonth; }
};

const QList<HealthRow> &healthRows();
const HealthRow &healthRow(HealthRowId id);
// The row of a live index's operation.
const HealthRow &healthRow(living::Index index);
// "[오늘] ", "[내일] ", "[모레] ".
QString healthDayPrefix(HealthDay day);
// Whether a label or dot outlet belongs to a health row.
bool isHealthOutlet(const QString &outlet);
// Which row, day and part an outlet of a health row is; nothing for any other outlet.
struct HealthOutlet {
    const HealthRow *row;
    HealthDay day;
    HealthPart part;
};
std::optional<HealthOutlet> healthOutletOf(const QString &outlet);

// Whether the settings show the row.
bool isShown(const HealthRow &row);

} // namespace sorvel
