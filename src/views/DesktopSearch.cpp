// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DesktopSearch.h"

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/ServiceConfig.h"
#include "dashboard/AlertPolicy.h"
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/Levels.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/Places.h"
#include "dashboard/WeatherWords.h"
#include "views/StatusDotIcon.h"
#include "views/TrayShell.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace sorvel {

QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerMatch &match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.icon << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerMatch &match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.icon >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerAction &action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.icon;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerAction &action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.icon;
    argument.endStructure();
    return argument;
}

namespace {

// GNOME Shell's search provider.
class SearchProviderAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    SearchProviderAdaptor(QObject *object, DesktopSearch *search)
        : QDBusAbstractAdaptor(object)
        , m_search(search)
    {
    }

public slots:
    QStringList GetInitialResultSet(const QStringList &terms) { return ids(terms); }
    QStringList GetSubsearchResultSet(const QStringList &previous, const QStringList &terms)
    {
        Q_UNUSED(previous);
        return ids(terms);
    }
    QList<QVariantMap> GetResultMetas(const QStringList &identifiers) { return m_search->metas(identifiers); }
    void ActivateResult(const QString &identifier, const QStringList &terms, uint timestamp)
    {
        Q_UNUSED(terms);
        Q_UNUSED(timestamp);
        m_search->activate(identifier);
    }
    void LaunchSearch(const QStringList &terms, uint timestamp)
    {
        Q_UNUSED(terms);
        Q_UNUSED(timestamp);
        m_search->showDashboard();
    }

private:
    QStringList ids(const QStringList &terms)
    {
        QStringList out;
        for (const search::Result &result : m_search->results(terms))
            out << result.id;
        return out;
    }
    DesktopSearch *m_search;
};

// KRunner's D-Bus runner.
class KRunnerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    KRunnerAdaptor(QObject *object, DesktopSearch *search)
        : QDBusAbstractAdaptor(object)
        , m_search(search)
    {
    }

public slots:
    QList<KRunnerAction> Actions() { return {}; }
    QList<KRunnerMatch> Match(const QString &query) { return m_search->krunnerMatches(query); }
    void Run(const QString &matchId, const QString &actionId)
    {
        Q_UNUSED(actionId);
        m_search->activate(matchId);
    }

private:
    DesktopSearch *m_search;
};

} // namespace

DesktopSearch::DesktopSearch(TrayShell &shell, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
{
    qDBusRegisterMetaType<KRunnerMatch>();
    qDBusRegisterMetaType<QList<KRunnerMatch>>();
    qDBusRegisterMetaType<KRunnerAction>();
    qDBusRegisterMetaType<QList<KRunnerAction>>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

bool DesktopSearch::start(QDBusConnection bus, const QString &objectPath)
{
    auto *provider = new QObject(this);
    new SearchProviderAdaptor(provider, this);
    auto *runner = new QObject(this);
    new KRunnerAdaptor(runner, this);
    // What the place shown says after each refresh: the place's summary when it is left.
    if (const Dashboard *dashboard = m_shell.dashboard()) {
        connect(dashboard, &Dashboard::refreshFinished, this, [this] {
            if (const PlaceSwitcher *switcher = m_shell.places())
                m_known.insert(switcher->list().current, summaryOf(*m_shell.dashboard(), switcher->list().current, switcher->list().currentName()));
        });
    }
    return bus.registerObject(objectPath + QStringLiteral("/SearchProvider"), provider, QDBusConnection::ExportAdaptors)
           && bus.registerObject(objectPath + QStringLiteral("/KRunner"), runner, QDBusConnection::ExportAdaptors);
}

search::PlaceSummary DesktopSearch::summaryOf(const Dashboard &dashboard, const QString &id, const QString &name)
{
    search::PlaceSummary out{id, name, {}, 0, {}, {}, {}};
    const air::AirSummary air = dashboard.airSummary();
    QStringList airParts;
    if (air.pm10)
        airParts << QCoreApplication::translate("Search", "미세먼지 %1 %2").arg(levels::gradeName(air.pm10Grade)).arg(*air.pm10);
    if (air.pm25)
        airParts << QCoreApplication::translate("Search", "초미세먼지 %1 %2").arg(levels::gradeName(air.pm25Grade)).arg(*air.pm25);
    out.air = airParts.join(QStringLiteral(" · "));
    out.grade = int(air.worstGrade);
    const DashboardModel &model = dashboard.model();
    const QString temperature = reads::currentTemperatureText(dashboard.place(), model.label(QStringLiteral("weatherTemperatureLabel")).text);
    const QString sky = model.label(QStringLiteral("weatherStateLabel")).text.value_or(QString());
    out.weather = QStringList{temperature, sky == QLatin1String("N/A") ? QString() : sky}.join(QLatin1Char(' ')).trimmed();
    const QDate today = Clock::today();
    for (const weather::HourForecast &hour : reads::weatherStrip(dashboard.place())) {
        // Wet as the rain notice reads it: rain or snow, or a chance of it from the notice's level.
        if (hour.rainType > 0 || hour.probability.value_or(0) >= AlertPolicy::kRainProbability) {
            out.rain = weather::hourText(hour, today);
            break;
        }
    }
    for (QString line : reads::alertLines(dashboard.place())) {
        for (const char *mark : {"⚠ ", "🌀 "}) {
            if (line.startsWith(QString::fromUtf8(mark)))
                line = line.mid(QString::fromUtf8(mark).size());
        }
        out.alerts << line;
    }
    return out;
}

QList<search::PlaceSummary> DesktopSearch::summaries()
{
    const Dashboard *dashboard = m_shell.dashboard();
    const PlaceSwitcher *switcher = m_shell.places();
    if (!dashboard || !switcher)
        return {};
    const places::List &list = switcher->list();
    const search::PlaceSummary shown = summaryOf(*dashboard, list.current, list.currentName());
    m_known.insert(shown.id, shown);
    QList<search::PlaceSummary> out{shown};
    for (const places::Place &place : list.saved) {
        if (place.id == list.current)
            continue;
        // A place not shown in this run: what its cache file says, read once (a place without
        // one is read again next time).
        search::PlaceSummary known{place.id, place.name, {}, 0, {}, {}, {}};
        if (const auto kept = m_known.constFind(place.id); kept != m_known.cend()) {
            known = *kept;
        } else {
            Dashboard scratch{ServiceConfig::current()};
            if (dashboard_cache::restore(scratch, PlaceSwitcher::cachePath(place.id, dashboard->model().isDemo()))) {
                known = summaryOf(scratch, place.id, place.name);
                m_known.insert(place.id, known);
            }
        }
        known.name = place.name; // renamed since
        out << known;
    }
    return out;
}

QList<search::Result> DesktopSearch::results(const QStringList &terms)
{
    const QList<search::Result> found = search::match(terms, summaries());
    // GetResultMetas follows the search it is for: the results of the last searches are enough.
    if (m_lastResults.size() > 200)
        m_lastResults.clear();
    for (const search::Result &result : found)
        m_lastResults.insert(result.id, result);
    return found;
}

QString DesktopSearch::gradeIconPath(int grade)
{
    const QString path = cacheDir() + QStringLiteral("/search-grade-%1.png").arg(std::clamp(grade, 0, 4));
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(cacheDir());
        trayBadgeIcon(QIcon(QStringLiteral(":/icons/sorvel.svg")), levels::gradeDot(grade), false).pixmap(64, 64).save(path);
    }
    return path;
}

QList<QVariantMap> DesktopSearch::metas(const QStringList &ids)
{
    QList<QVariantMap> out;
    for (const QString &id : ids) {
        const auto result = m_lastResults.constFind(id);
        if (result == m_lastResults.cend())
            continue;
        out << QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("name"), result->text},
                           {QStringLiteral("description"), QStringLiteral("Sorvel")},
                           {QStringLiteral("gicon"), gradeIconPath(result->grade)}};
    }
    return out;
}

QList<KRunnerMatch> DesktopSearch::krunnerMatches(const QString &query)
{
    QList<KRunnerMatch> out;
    for (const search::Result &result : results(query.split(QLatin1Char(' '), Qt::SkipEmptyParts)))
        out << KRunnerMatch{result.id, result.text, gradeIconPath(result.grade), 50, result.relevance, {{QStringLiteral("subtext"), QStringLiteral("Sorvel")}}};
    return out;
}

void DesktopSearch::activate(const QString &resultId)
{
    const QString place = search::placeOf(resultId);
    const PlaceSwitcher *switcher = m_shell.places();
    if (switcher && switcher->list().hasId(place) && place != switcher->list().current)
        m_shell.choosePlace(place);
    m_shell.openDashboard();
}

void DesktopSearch::showDashboard()
{
    m_shell.openDashboard();
}

} // namespace sorvel

#include "DesktopSearch.moc"
