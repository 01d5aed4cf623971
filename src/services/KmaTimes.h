// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/JsonReader.h"

#include <QDateTime>
#include <QString>

// The weather service's times and codes as its notices write them: digits given as a JSON number
// or as a text ("202210290835", 202210290835).
namespace sorvel::kma_times {

// A field of digits (a time, an office): its digits, or empty for none (absent, null, or 0);
// anything but digits a failure on the reader.
QString digits(json::Reader &r, const char *key);
// A time in Seoul, yyyyMMddHHmm (or yyyyMMddHHmmss with `seconds`); invalid when absent, a
// failure when it is not one.
QDateTime readTime(json::Reader &r, const char *key, bool seconds);
// The same from a text of digits already read (12 or 14 of them).
QDateTime timeOf(const QString &digits);

} // namespace sorvel::kma_times
