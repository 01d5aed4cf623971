// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Clock.h"
#include "dashboard/Colours.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <optional>

// How the snapshot's JSON writes a value that may be missing: null, never a made-up 0 or "".
namespace sorvel::json_values {

inline QJsonValue orNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

inline QJsonValue orNull(std::optional<double> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

inline QJsonValue orNull(std::optional<int> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A moment in ISO 8601 at Seoul's offset ("2026-12-17T12:00:00+09:00"); empty when invalid.
inline QString seoulTimeText(const QDateTime &at)
{
    return at.isValid() ? at.toTimeZone(Clock::seoulZone()).toString(Qt::ISODate) : QString();
}

// A moment in ISO 8601 at Seoul's offset ("2026-12-17T12:00:00+09:00"), or null.
inline QJsonValue seoulTime(const QDateTime &at)
{
    return at.isValid() ? QJsonValue(seoulTimeText(at)) : QJsonValue(QJsonValue::Null);
}

// A number that is one (finite); nothing for anything else.
inline std::optional<double> finiteNumber(const QJsonValue &value)
{
    return value.isDouble() && std::isfinite(value.toDouble()) ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// A dot's name ("available", …), or null for none.
inline QJsonValue dotValue(const std::optional<DotImage> &dot)
{
    return dot && *dot ? QJsonValue(statusDotName(**dot)) : QJsonValue(QJsonValue::Null);
}

// A grade's name ("good" … "veryBad"), or null.
inline QJsonValue gradeValue(std::optional<colours::Grade> grade)
{
    return grade ? QJsonValue(QLatin1String(colours::namesOf(*grade).key)) : QJsonValue(QJsonValue::Null);
}

} // namespace sorvel::json_values
