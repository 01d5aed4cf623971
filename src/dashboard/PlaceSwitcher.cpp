// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/PlaceSwitcher.h"

#include "core/Log.h"
#include "core/Paths.h"
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/PlaceReads.h"
#include "location/PositionService.h"

#include <QFile>
#include <QFileInfo>

namespace sorvel {

PlaceSwitcher::PlaceSwitcher(Dashboard &dashboard, dashboard_cache::Keeper &keeper, bool demo, QObject *parent)
    : QObject(parent)
    , m_dashboard(dashboard)
    , m_keeper(keeper)
    , m_demo(demo)
    , m_list(places::load())
{
    adoptOldCache();
    m_shown = m_list.current;
    m_keeper.setPath(currentCachePath());
    connect(&m_dashboard, &Dashboard::refreshFinished, this, [this] {
        // Written (under the list's lock, to the list as it is in the file now) only when the
        // address says something new of the place.
        places::List noted = m_list;
        if (!noteAddress(noted, m_shown, m_dashboard))
            return;
        m_list = places::update([this](places::List &list) { return noteAddress(list, m_shown, m_dashboard); });
        emit listChanged();
    });
}

QString PlaceSwitcher::cachePath(const QString &id, bool demo)
{
    if (id == places::kHereId || id.isEmpty())
        return demo ? cacheDir() + QStringLiteral("/dashboard-demo.json") : dashboard_cache::filePath();
    // The id is ours ("p12", checked when the list is read): never a name a person typed.
    return cacheDir() + QStringLiteral("/places/") + id + (demo ? QStringLiteral("-demo.json") : QStringLiteral(".json"));
}

void PlaceSwitcher::useDemoFiles()
{
    m_demo = true;
    m_keeper.setPath(currentCachePath());
}

void PlaceSwitcher::leaveDemoFiles()
{
    if (!m_demo)
        return;
    // Nothing of the demo is kept in a real place's file: its dashboard goes, the real one is read back.
    m_demo = false;
    showCurrentFile();
    emit switched();
}

void PlaceSwitcher::showCurrentFile()
{
    // The place left and the current one's cache as one change: the window redraws once.
    const DashboardModel::Hold hold(m_dashboard.model());
    m_dashboard.leavePlace();
    m_dashboard.setChoices(places::currentChoices()); // the place's own, now in the settings
    m_keeper.setPath(currentCachePath());
    showSavedFile();
}

bool PlaceSwitcher::showSavedFile()
{
    if (!dashboard_cache::restore(m_dashboard, currentCachePath()))
        return false;
    m_keeper.noteCurrent(m_dashboard.changes());
    return true;
}

void PlaceSwitcher::forgetCache(const QString &id)
{
    if (id == places::kHereId || id.isEmpty())
        return;
    for (const bool demo : {false, true})
        QFile::remove(cachePath(id, demo));
}

void PlaceSwitcher::adoptOldCache()
{
    const places::Place *current = m_list.currentPlace();
    if (!current || !current->provisionalName)
        return;
    const QString mine = currentCachePath();
    const QString old = cachePath(places::kHereId, m_demo);
    if (QFile::exists(mine) || !QFile::exists(old))
        return;
    makePrivateFolder(QFileInfo(mine).absolutePath());
    if (QFile::rename(old, mine))
        SV_INFO(QStringLiteral("[Places] Action, The Cache Of The Fixed Position Is Its Place's Now."));
}

void PlaceSwitcher::reload()
{
    places::List read = places::load();
    if (read == m_list && read.current == m_shown)
        return;
    m_list = std::move(read);
    emit listChanged();
    // Made current elsewhere (the settings, a removed current place given way to "현재 위치").
    if (m_list.current != m_shown)
        switchTo(m_list.current);
}

bool PlaceSwitcher::switchTo(QString id)
{
    const places::Place *next = id == places::kHereId ? nullptr : m_list.find(id);
    if ((!next && id != places::kHereId) || id == m_shown)
        return false;
    // The place left keeps what it showed; a place that was removed has no file to keep.
    // (unless its file holds it as it is: nothing came since it was written or read back)
    if ((m_shown == places::kHereId || m_list.find(m_shown)) && m_dashboard.place().position && !m_keeper.isCurrent(m_dashboard.changes()))
        dashboard_cache::save(m_dashboard, cachePath(m_shown, m_demo));
    // Made current in the list as the file holds it now (another process may have changed it since
    // it was read): never the list as this process read it, saved over theirs.
    m_list = places::update([&id](places::List &list) { return list.current != id && places::switchTo(list, id); });
    if (m_list.current != id) { // removed meanwhile
        emit listChanged();
        return false;
    }
    SV_INFO(QStringLiteral("[Places] Action, Switch To Another Place."));
    m_shown = id;
    showCurrentFile();
    // The location service follows the place: a saved place is its fixed position, "현재 위치"
    // the system's source.
    PositionService &location = PositionService::shared();
    if (location.isUpdating()) {
        location.stop();
        location.start();
    }
    emit switched();
    return true;
}

bool PlaceSwitcher::useFirstWhenNowhere()
{
    const auto first = places::firstWhenNowhere(m_list);
    return first && switchTo(*first);
}

bool PlaceSwitcher::noteAddress(places::List &list, const QString &id, const Dashboard &dashboard)
{
    const PlaceState &place = dashboard.place();
    return places::noteAddress(list, id, place.address.province, place.address.city, reads::addressLine(place));
}

QList<PlaceSwitcher::Elsewhere> PlaceSwitcher::advisoriesElsewhere() const
{
    QList<Elsewhere> out;
    for (const places::Place &saved : m_list.saved) {
        if (saved.id == m_list.current || saved.province.isEmpty())
            continue;
        // The current place's outlook (the whole country's advisories), read for that place's
        // region: the one chosen for it, else its address's.
        PlaceState there;
        there.address.province = saved.province;
        there.address.city = saved.city;
        there.position = saved.position;
        const auto region = reads::forecastRegion(there, saved.forecastRegion);
        if (!region)
            continue;
        if (auto inForce = outlook::advisoriesInForce(m_dashboard.place().outlook, *region); !inForce.isEmpty())
            out.append({saved, std::move(inForce)});
    }
    return out;
}

QList<std::pair<places::Place, warnings::WarningZone>> PlaceSwitcher::warningZonesElsewhere() const
{
    QList<std::pair<places::Place, warnings::WarningZone>> out;
    for (const places::Place &saved : m_list.saved) {
        if (saved.id == m_list.current || saved.province.isEmpty() || !isInSouthKorea(saved.position))
            continue;
        if (const auto zone = warnings::warningZone(saved.province, saved.city))
            out.append({saved, *zone});
    }
    return out;
}

QList<weather::MidTermRegion> PlaceSwitcher::midTermRegionsElsewhere() const
{
    QList<weather::MidTermRegion> out;
    for (const places::Place &saved : m_list.saved) {
        if (saved.id == m_list.current || saved.province.isEmpty() || !isInSouthKorea(saved.position))
            continue;
        const auto region = weather::midTermRegion(saved.province, saved.city, saved.position);
        if (region && !out.contains(*region))
            out.append(*region);
    }
    return out;
}

} // namespace sorvel
