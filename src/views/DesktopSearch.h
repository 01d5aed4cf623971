// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/SearchMatch.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QVariantMap>

namespace sorvel {

class TrayShell;
class Dashboard;

// A KRunner match (a(sssida{sv})) and action (a(sss)) as they go on the bus.
struct KRunnerMatch {
    QString id, text, icon;
    int type = 0;
    double relevance = 0.0;
    QVariantMap properties;
};
struct KRunnerAction {
    QString id, text, icon;
};
QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerMatch &match);
const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerMatch &match);
QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerAction &action);
const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerAction &action);

// Sorvel in the desktop's search: GNOME Shell's search provider (org.gnome.Shell.SearchProvider2
// at <object>/SearchProvider) and KRunner's D-Bus runner (org.kde.krunner1 at <object>/KRunner),
// both answered by one matcher (dashboard/SearchMatch.h) over what each place last showed.
// Activating a result shows its place's dashboard.
class DesktopSearch : public QObject
{
    Q_OBJECT
public:
    explicit DesktopSearch(TrayShell &shell, QObject *parent = nullptr);

    // Registers both objects below `objectPath` on `bus`; false when either is taken.
    bool start(QDBusConnection bus, const QString &objectPath);

    QList<search::Result> results(const QStringList &terms);
    // GetResultMetas' entries: id, name, description, gicon (the place's grade as an icon file).
    QList<QVariantMap> metas(const QStringList &ids);
    QList<KRunnerMatch> krunnerMatches(const QString &query);
    // Shows the place of a result and the dashboard (just the dashboard for an unknown one).
    void activate(const QString &resultId);
    void showDashboard();

    // What the place shown says now, and what the others said when they were last shown (or
    // their cache files say): the matcher's places, the shown one first.
    QList<search::PlaceSummary> summaries();
    static search::PlaceSummary summaryOf(const Dashboard &dashboard, const QString &id, const QString &name);
    // The icon file of a grade (written once to the cache folder).
    static QString gradeIconPath(int grade);

private:
    TrayShell &m_shell;
    QHash<QString, search::PlaceSummary> m_known; // by place id
    QHash<QString, search::Result> m_lastResults; // by result id, for GetResultMetas
};

} // namespace sorvel

Q_DECLARE_METATYPE(sorvel::KRunnerMatch)
Q_DECLARE_METATYPE(sorvel::KRunnerAction)
