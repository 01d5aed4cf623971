// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Failure.h"
#include "services/Service.h"

#include <QMap>
#include <QString>

// What each service has been asked today, and which ones said their daily limit is reached.
// The public data portal gives a development key a few hundred requests a day per service; a
// second machine on the same key, or a short refresh period, uses them up. Every request of the
// shared call path is counted here against its service (named as the key check names it:
// "kakao", "airkorea-realtime", …), by the day of Asia/Seoul. The counts and the pauses are kept
// in the state folder, so the resident application, `--waybar` every minute and `--once` add up
// to one figure: each process adds what it sent to the file's figure when it saves.
namespace sorvel::services::quota {

// Where the counts are kept: $XDG_STATE_HOME/sorvel/requests.json. Until setStateFile() names a
// file (the demo and the tests name none), they are kept in memory only.
QString defaultStateFile();
void setStateFile(const QString &path);

// One request sent to the service now.
void count(Service service);
// Today's requests by service name (Asia/Seoul day): what the file held, plus what this process
// sent since. Services not asked today are absent.
QMap<QString, int> today();

// The service answered 22 (daily limit): nothing is sent to it before midnight in Seoul.
void pauseUntilMidnight(Service service);
bool isPaused(Service service);
// What a section says while its service is paused.
QString pausedReason();

// The failure codes that ask for a pause (22) or for one more try after a short wait (23, and
// HTTP 429 from the gateway).
bool isDailyLimit(const Failure::Kind kind, const QString &code);
bool isRateLimit(const Failure::Kind kind, const QString &code);
// The wait before the one retry of a rate-limited request.
int retryPauseMs();
void setRetryPauseMs(int milliseconds);

// Adds this process's counts and pauses to the file (under a lock, replaced atomically). Called
// at the end of each refresh and of each one-shot run; nothing to do when nothing changed.
void save();
// Forgets everything in memory and detaches from the file (for tests).
void reset();

} // namespace sorvel::services::quota
