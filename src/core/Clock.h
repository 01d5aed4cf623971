#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace sorvel {

// The process-wide source of "now". Every reading of the current time in the program goes
// through it, so that a test (or the golden dashboard) can fix the moment: a fixed clock
// stays where it is set until it is moved or released.
namespace Clock {

// The current moment, in the machine's time zone.
QDateTime now();
// The current moment in UTC.
QDateTime nowUtc();
// Today's date in the machine's time zone.
QDate today();

// Fixes the clock at this moment (thread-safe); tests only.
void setFixed(const QDateTime &moment);
// Moves a fixed clock by some seconds.
void advance(qint64 seconds);
// Back to the system clock.
void release();
bool isFixed();

// Asia/Seoul: the zone in which the providers publish their issues and name their days.
const QTimeZone &seoulZone();

} // namespace Clock
} // namespace sorvel
