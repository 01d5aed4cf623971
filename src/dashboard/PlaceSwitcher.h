// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/MidTermRegions.h"
#include "dashboard/Places.h"
#include "dashboard/Warnings.h"
#include "services/AirForecast.h"

#include <QObject>

#include <optional>

namespace sorvel {

class Dashboard;
namespace dashboard_cache {
class Keeper;
}

// Which of the kept places the dashboard shows, and the switch between them. Each place has a
// cache file of its own (its last dashboard and what was asked when): a switch writes the place
// left to its file, shows the next one's at once, and leaves the refresh to the caller (only
// what is due for that place is asked). The place's address names it while its name is the
// program's, and tells the region its advisories are read for.
class PlaceSwitcher : public QObject
{
    Q_OBJECT
public:
    PlaceSwitcher(Dashboard &dashboard, dashboard_cache::Keeper &keeper, bool demo, QObject *parent = nullptr);

    const places::List &list() const { return m_list; }
    // Reads the list again after the settings or another process changed it (nothing when it did
    // not change); a current place that was removed gives way to the location service's.
    void reload();
    // Shows the place (a saved one's id, or places::kHereId): false for an unknown one, or the
    // one shown. The caller refreshes.
    bool switchTo(QString id); // a copy: the list it may come from is replaced on the way
    // While "현재 위치" is shown without a position and a place is saved, the first saved place is
    // shown instead (the caller refreshes); false when nothing changed.
    bool useFirstWhenNowhere();
    // The cache file of a place, by its id (the location service's keeps the file of before).
    static QString cachePath(const QString &id, bool demo);
    QString currentCachePath() const { return cachePath(m_list.current, m_demo); }
    // Reads the current place's file back into the dashboard (at start, and after a switch),
    // noting that the file holds the dashboard as it now is.
    bool showSavedFile();
    // The demo started in this run (from the first-start guide): every place's file from now on
    // is its demo file, so that the demo never stands in for real data.
    void useDemoFiles();
    // The demo left: the real files again, and the current place's real dashboard shown (the
    // model must no longer be the demo's).
    void leaveDemoFiles();
    // Removes a place's cache files (its position and address are in them): done with the place.
    static void forgetCache(const QString &id);

    // The advisories in force at each saved place other than the current one, read from the
    // current place's outlook (one reply covers the whole country): no request of their own.
    struct Elsewhere {
        places::Place place;
        QList<forecast::AlarmItem> inForce;
    };
    QList<Elsewhere> advisoriesElsewhere() const;
    // The warning zones of the saved places other than the current one (their weather warnings
    // are asked by zone, with the current place's).
    QList<std::pair<places::Place, warnings::WarningZone>> warningZonesElsewhere() const;
    // The mid-term forecast's regions of the saved places other than the current one, each once.
    QList<weather::MidTermRegion> midTermRegionsElsewhere() const;

    // What the dashboard's address says of the place `id` (its region; its name while that is the
    // program's), kept in the list; true when that changed it.
    static bool noteAddress(places::List &list, const QString &id, const Dashboard &dashboard);

signals:
    // Another place is shown (its saved dashboard is in), or the list changed.
    void switched();
    void listChanged();

private:
    // A fixed position kept before places existed had the one cache file: it is that place's.
    void adoptOldCache();
    // Leaves the place shown for the current one's file, read back (the keeper then writes there).
    void showCurrentFile();

    Dashboard &m_dashboard;
    dashboard_cache::Keeper &m_keeper;
    bool m_demo = false;
    places::List m_list;
    QString m_shown; // the place whose dashboard is shown (and whose file the keeper writes)
};

} // namespace sorvel
