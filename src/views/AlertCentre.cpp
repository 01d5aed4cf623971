// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AlertCentre.h"

#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/PlaceSwitcher.h"
#include "views/DesktopNotifier.h"

#include <QDBusConnection>

namespace sorvel {

AlertCentre::AlertCentre(Dashboard &dashboard, PlaceSwitcher *places, std::function<bool()> dashboardShown, QObject *parent)
    : QObject(parent)
    , m_dashboard(dashboard)
    , m_places(places)
    , m_dashboardShown(std::move(dashboardShown))
{
}

void AlertCentre::start()
{
    // What was told before this start is not told again.
    m_alerts.remember(dashboard_cache::readTold(dashboard_cache::toldPath(m_dashboard.model().isDemo())));
    m_toldMemory = m_alerts.memory();
    m_notifier = new DesktopNotifier(QDBusConnection::sessionBus(), this);
    connect(m_notifier, &DesktopNotifier::activated, this, &AlertCentre::activated);
    connect(&m_dashboard, &Dashboard::refreshFinished, this, &AlertCentre::send);
    // The warnings of every saved place are asked with the current one's: at once after a start;
    // their mid-term forecasts too, so that a switch finds its days.
    watchElsewhere(true);
    if (m_places) {
        connect(m_places, &PlaceSwitcher::listChanged, this, [this] { watchElsewhere(false); });
        connect(m_places, &PlaceSwitcher::switched, this, [this] { watchElsewhere(false); });
    }
}

void AlertCentre::watchElsewhere(bool atOnce)
{
    Dashboard::Elsewhere others;
    for (const auto &[place, zone] : m_places ? m_places->warningZonesElsewhere() : QList<std::pair<places::Place, warnings::WarningZone>>{})
        others.warningZones << zone.code;
    if (m_places)
        others.midTermRegions = m_places->midTermRegionsElsewhere();
    m_dashboard.watchElsewhere(others, atOnce);
}

QList<AlertPolicy::Alert> AlertCentre::weatherAlerts()
{
    const PlaceState &here = m_dashboard.place();
    const QDateTime now = Clock::nowUtc();
    QList<AlertPolicy::Alert> out;
    if (SettingsStore::shared().booleanValue(SV_WARNING_NOTICES_KEY)) {
        // The current place first, then the others, each read from its zone's announcements.
        QList<AlertPolicy::PlaceWarnings> places;
        if (const auto zone = reads::warningZone(here)) {
            const auto &announcements = here.warnings.value(zone->code);
            places.append({QString(), warnings::warningsInForce(announcements, zone->codes), warnings::warningsLifted(announcements, zone->codes)});
        }
        for (const auto &[place, zone] : m_places ? m_places->warningZonesElsewhere() : QList<std::pair<places::Place, warnings::WarningZone>>{}) {
            if (!here.warnings.contains(zone.code))
                continue;
            const auto &announcements = here.warnings.value(zone.code);
            places.append({place.name, warnings::warningsInForce(announcements, zone.codes), warnings::warningsLifted(announcements, zone.codes)});
        }
        out << m_alerts.warningAlerts(places, now, m_dashboardShown());
    }
    // The quakes and typhoons, for every saved place (the current one first): one reply for all.
    QList<hazards::Where> everywhere{reads::hazardsWhere(here)};
    if (m_places) {
        for (const places::Place &saved : m_places->list().saved) {
            if (saved.id != m_places->list().current)
                everywhere.append({saved.position, saved.province, saved.name});
        }
    }
    if (SettingsStore::shared().booleanValue(SV_QUAKE_NOTICES_KEY))
        out << m_alerts.quakeAlerts(here.hazards, everywhere, now);
    if (SettingsStore::shared().booleanValue(SV_TYPHOON_NOTICES_KEY))
        out << m_alerts.typhoonAlerts(here.hazards, everywhere, now);
    if (SettingsStore::shared().booleanValue(SV_RAIN_NOTICE_KEY)) {
        if (const auto rain = m_alerts.rainAlert(reads::forecastHours(here), now))
            out << *rain;
    }
    return out;
}

void AlertCentre::send()
{
    if (!m_notifier)
        return;
    const PlaceState &here = m_dashboard.place();
    const auto readings = AlertPolicy::readings(m_dashboard.place(), m_dashboard.model(), m_dashboard.airSummary());
    const auto alerts = m_alerts.evaluate(readings, Clock::nowUtc(), m_dashboardShown());
    const QString tomorrowRain = SettingsStore::shared().booleanValue(SV_RAIN_NOTICE_KEY)
                                     ? AlertPolicy::tomorrowRainText(reads::forecastHours(here), Clock::today())
                                     : QString();
    const auto coming = m_alerts.outlookAlerts(reads::advisoriesInForce(here), reads::forecastLines(here), Clock::nowUtc(), m_dashboardShown(),
                                               SettingsStore::shared().booleanValue(SV_EVENING_FORECAST_KEY), tomorrowRain);
    // The other saved places' advisories, from the same reply: one notice per place.
    QList<AlertPolicy::Alert> elsewhere;
    for (const auto &[place, inForce] : m_places ? m_places->advisoriesElsewhere() : QList<PlaceSwitcher::Elsewhere>{}) {
        if (const auto alert = m_alerts.placeAdvisoryAlert(inForce, place.id, place.name))
            elsewhere << *alert;
    }
    const QList<AlertPolicy::Alert> weather = weatherAlerts();
    if (const QJsonObject memory = m_alerts.memory(); memory != m_toldMemory) {
        m_toldMemory = memory;
        dashboard_cache::saveTold(memory, dashboard_cache::toldPath(m_dashboard.model().isDemo()));
    }
    if (!SettingsStore::shared().booleanValue(SV_NOTIFICATIONS_KEY))
        return;
    // The air's alert names the station it was measured at, with its distance.
    const QString station = m_dashboard.airSummary().stationText();
    QList<AlertPolicy::Alert> all;
    for (AlertPolicy::Alert alert : alerts) {
        if (alert.key == QLatin1String("air") && !station.isEmpty())
            alert.body += QLatin1Char('\n') + station;
        all << alert;
    }
    // Warnings, advisories (here and at the other places), the evening's forecast, rain; a
    // warning, an advisory and bad air at once are one notice.
    for (const AlertPolicy::Alert &alert : AlertPolicy::together(all + weather + coming + elsewhere))
        m_notifier->notify(alert.key, alert.title, alert.body, alert.level >= 4);
}

} // namespace sorvel
