// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace sorvel {

// The three patterns the date helpers try, in this order.
inline constexpr const char *kDatePatterns[] = {"yyyyMMddkkmmSS", "yyyy-MM-dd kk:mm", "yyyyMMddkk"};

// Reads dateStr with the first of the three patterns that reads the whole text and writes the
// moment with formatStr, in Seoul's time zone and the default locale. The empty text, and
// an error line, when no pattern reads it.
QString transformDateStringToDateString(const QString &dateStr, const QString &formatStr);

// The moment dateStr stands for under the first pattern that reads it whole; the current
// moment when none does.
QDateTime transformDateStringToDate(const QString &dateStr);

// Reads text with one Unicode date pattern (strict, whole text), in Seoul's time zone and the
// default locale.
std::optional<QDateTime> readDate(const QString &text, const QString &pattern);

// Writes a moment with a Unicode date pattern, in Seoul's time zone and the default locale.
QString formatDate(const QDateTime &moment, const QString &pattern);

// The time of day ("HH:mm", Seoul's) of a moment given in seconds since 1970.
QString transformTimeInterval(double value);

} // namespace sorvel
