#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace sorvel {

// The per-install identifier: a random UUID in upper case (36 characters), made and stored
// under SV_UUID_KEY the first time it is asked for and returned unchanged ever after.
QString getInstallUUID();

// Percent-encodes every character outside the URL host-allowed set (ASCII letters, digits and
// !$&'()*+,-.:;=[]_~), each UTF-8 byte as %XX with upper-case digits. Nothing, and an error
// line, when the text cannot be encoded (it holds a lone UTF-16 surrogate).
std::optional<QString> encodeURLString(const QString &text);

// Percent-encodes a text for use as one query value: everything but the unreserved characters
// (ASCII letters, digits and -._~), so that '&', '=', '+' and '#' can never start another
// query piece. Same failure as encodeURLString().
std::optional<QString> encodeQueryValue(const QString &text);

// The three patterns the date helpers try, in this order.
inline constexpr const char *kDatePatterns[] = {"yyyyMMddkkmmSS", "yyyy-MM-dd kk:mm", "yyyyMMddkk"};

// Reads dateStr with the first of the three patterns that reads the whole text and writes the
// moment with formatStr, in the machine's time zone and default locale. The empty text, and
// an error line, when no pattern reads it.
QString transformDateStringToDateString(const QString &dateStr, const QString &formatStr);

// The moment dateStr stands for under the first pattern that reads it whole; the current
// moment when none does.
QDateTime transformDateStringToDate(const QString &dateStr);

// Reads text with one Unicode date pattern (strict, whole text), in the machine's time zone
// and default locale.
std::optional<QDateTime> readDate(const QString &text, const QString &pattern);

// Writes a moment with a Unicode date pattern, in the machine's time zone and default locale.
QString formatDate(const QDateTime &moment, const QString &pattern);

} // namespace sorvel
