// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace sorvel {

// The process-wide source of "now". Every reading of the current time in the program goes
// through it, so that a test (or the golden dashboard) can fix the moment: a fixed clock
// stays where it is set until it is moved or released.
namespace Clock {

// The current moment, in Seoul's time (every time Sorvel shows is Seoul's, whatever the
// desktop's zone: the providers' hours and days are).
QDateTime now();
// The current moment in UTC.
QDateTime nowUtc();
// Today's date in Seoul.
QDate today();
// Whether the desktop's time zone is not Seoul's now (the header then says "KST").
bool desktopZoneDiffers();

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
