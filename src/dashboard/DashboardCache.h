// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Dashboard.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

// The last known dashboard, kept across runs: after a refresh that brought anything new, the
// dashboard snapshot (the JSON of `--once --json`, with each section's time) is written
// atomically to $XDG_CACHE_HOME/sorvel/dashboard.json; at start-up it is shown at once, each
// section marked as from the cache, until the first refresh replaces it. With the dashboard it
// keeps what was asked when and where (Dashboard::requestMemory), so that a restart or a
// one-shot run in the same place asks only for what is due, and the records behind the tables.
// Only two of its values go into requests, and only as encoded query values: the area code
// (digits only) and the nearest stations' names (short printable texts); the weather icon's
// address is not read.
namespace sorvel::dashboard_cache {

QString filePath();
inline constexpr qint64 kMaxBytes = 1024 * 1024;
inline constexpr int kVersion = 1;

// Writes the dashboard, owner-only (0600, in a 0700 folder), replacing the file at once. Failed
// (one error line) when it could not be written this time; Refused (one error line) when the
// path is not a place for it at all (a directory, a link, a device): then it never will be.
enum class SaveResult { Saved, Failed, Refused };
SaveResult save(const Dashboard &dashboard, const QString &path = filePath());

// Shows the file's dashboard in the dashboard's model and the three tables. A missing file
// is no error; one that is not a regular file (a FIFO, a directory, a link to a device), empty,
// cut short, not JSON, too large, another program's, of another version or of the other mode
// (demo or not) is ignored with one line, without waiting on it, and replaced by the next save.
bool restore(Dashboard &dashboard, const QString &path = filePath());
// The same for the file's bytes, once read (at most kMaxBytes are taken).
bool restoreBytes(Dashboard &dashboard, const QByteArray &bytes);

// What the notifications told, kept across starts beside the dashboards (AlertPolicy::memory):
// $XDG_CACHE_HOME/sorvel/notified.json (notified-demo.json for the demo), owner-only. Reading
// takes a regular file of at most 64 KiB holding one JSON object; anything else is nothing.
QString toldPath(bool demo);
inline constexpr qint64 kMaxToldBytes = 64 * 1024;
bool saveTold(const QJsonObject &memory, const QString &path);
QJsonObject readTold(const QString &path);

// Writes the dashboard to `path` after every refresh that brought anything new. Made right
// after the dashboard, so that the file is written before the refresh's other readers hear of
// it; owned by the dashboard.
class Keeper : public QObject
{
    Q_OBJECT
public:
    Keeper(Dashboard &dashboard, const QString &path);
    void setPath(const QString &path)
    {
        m_path = path;
        m_current = ~quint64(0); // another file: not known to hold anything yet
    }
    const QString &path() const { return m_path; }
    // Whether the file holds the dashboard as it is (its Dashboard::changes() when it was last
    // written or read back): a place left unchanged need not be written again.
    void noteCurrent(quint64 changes) { m_current = changes; }
    bool isCurrent(quint64 changes) const { return m_current == changes; }

private:
    QString m_path;
    quint64 m_current = ~quint64(0);
};

} // namespace sorvel::dashboard_cache
