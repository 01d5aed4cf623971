// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DBusService.h"

#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "dashboard/Dashboard.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/Places.h"
#include "dashboard/SnapshotJson.h"
#include "views/DesktopSearch.h"
#include "views/TrayShell.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace sorvel {

QDBusArgument &operator<<(QDBusArgument &argument, const DBusPlace &place)
{
    argument.beginStructure();
    argument << place.id << place.name << place.current;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusPlace &place)
{
    argument.beginStructure();
    argument >> place.id >> place.name >> place.current;
    argument.endStructure();
    return argument;
}

namespace {

constexpr const char *kErrorUnknownPlace = "kr.sorvel.Sorvel1.Error.UnknownPlace";
constexpr const char *kErrorUnknownAction = "org.freedesktop.Application.Error.UnknownAction";

// A call that failed: its error reply, in place of the normal one.
void refuse(const DBusService &service, const QDBusMessage &message, const char *name, const QString &text)
{
    message.setDelayedReply(true);
    service.bus().send(message.createErrorReply(QLatin1String(name), text));
}

// kr.sorvel.Sorvel1.
class SorvelAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "kr.sorvel.Sorvel1")
public:
    explicit SorvelAdaptor(DBusService *service)
        : QDBusAbstractAdaptor(service)
        , m_service(service)
    {
        connect(service, &DBusService::changed, this, &SorvelAdaptor::Changed);
    }

public slots:
    QString Snapshot() { return m_service->snapshot(); }
    QList<DBusPlace> Places() { return m_service->places(); }
    void ShowPlace(const QString &id, const QDBusMessage &message)
    {
        if (!m_service->showPlace(id))
            refuse(*m_service, message, kErrorUnknownPlace, QStringLiteral("no such place"));
    }
    void Refresh() { m_service->refresh(); }
    void Show() { m_service->show(); }

signals:
    void Changed();

private:
    DBusService *m_service;
};

// org.freedesktop.Application, for the menu entry's activation.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(DBusService *service)
        : QDBusAbstractAdaptor(service)
        , m_service(service)
    {
    }

public slots:
    void Activate(const QVariantMap &platformData) { Q_UNUSED(platformData); m_service->show(); }
    void Open(const QStringList &uris, const QVariantMap &platformData) { Q_UNUSED(uris); Q_UNUSED(platformData); m_service->show(); }
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData, const QDBusMessage &message)
    {
        Q_UNUSED(platformData);
        if (!m_service->activateAction(name, parameter))
            refuse(*m_service, message, kErrorUnknownAction, QStringLiteral("no such action"));
    }

private:
    DBusService *m_service;
};

} // namespace

DBusService::DBusService(TrayShell &shell, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
{
    qDBusRegisterMetaType<DBusPlace>();
    qDBusRegisterMetaType<QList<DBusPlace>>();
    new SorvelAdaptor(this);
    new ApplicationAdaptor(this);
}

QString DBusService::busName(const QString &applicationId)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    return applicationId.size() <= 255 && name.match(applicationId).hasMatch() ? applicationId : QString();
}

QString DBusService::objectPath(const QString &applicationId)
{
    const QString name = busName(applicationId);
    return name.isEmpty() ? QString() : QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/'));
}

bool DBusService::start(QDBusConnection bus)
{
    const QString id = ServiceConfig::current().applicationId;
    const QString name = busName(id);
    if (!bus.isConnected() || name.isEmpty()) {
        SV_WARN(QStringLiteral("[DBus] Error, No Session Bus Or No Application Id."));
        return false;
    }
    if (!bus.registerObject(objectPath(id), this, QDBusConnection::ExportAdaptors)) {
        SV_WARN(QStringLiteral("[DBus] Error, Couldn't Register The Object."));
        return false;
    }
    // The desktop's search, below the same object.
    auto *desktopSearch = new DesktopSearch(m_shell, this);
    if (!desktopSearch->start(bus, objectPath(id)))
        SV_WARN(QStringLiteral("[DBus] Error, Couldn't Register The Search Providers."));
    if (!bus.registerService(name)) {
        SV_WARN(QStringLiteral("[DBus] Error, The Name Is Taken."));
        bus.unregisterObject(objectPath(id));
        return false;
    }
    if (Dashboard *dashboard = m_shell.dashboard()) {
        connect(dashboard, &Dashboard::refreshFinished, this, [this](const RefreshReport &report) {
            if (report.anythingNew)
                emit changed();
        });
    }
    m_bus = bus;
    SV_INFO(QStringLiteral("[DBus] Success, Register On The Session Bus."));
    return true;
}

QString DBusService::snapshot() const
{
    const Dashboard *dashboard = m_shell.dashboard();
    if (!dashboard)
        return QStringLiteral("{}");
    const Coordinate at = dashboard->place().position.value_or(Coordinate{});
    QJsonObject json = snapshot::toJson(*dashboard, at, {});
    json.insert(QStringLiteral("place"), QJsonObject{{QStringLiteral("name"), m_shell.places() ? m_shell.places()->list().currentName() : places::hereName()},
                                                     {QStringLiteral("latitude"), at.latitude},
                                                     {QStringLiteral("longitude"), at.longitude}});
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QList<DBusPlace> DBusService::places() const
{
    if (!m_shell.places())
        return {};
    const places::List &list = m_shell.places()->list();
    QList<DBusPlace> out{{places::kHereId, places::hereName(), list.current == places::kHereId}};
    for (const places::Place &place : list.saved)
        out.append({place.id, place.name, place.id == list.current});
    return out;
}

bool DBusService::showPlace(const QString &id)
{
    // By its id only (a name that looks like another place's id finds nothing).
    if (!m_shell.places() || !m_shell.places()->list().hasId(id))
        return false;
    m_shell.choosePlace(id);
    m_shell.openDashboard();
    return true;
}

void DBusService::refresh()
{
    if (Dashboard *dashboard = m_shell.dashboard())
        dashboard->reload();
}

void DBusService::show()
{
    m_shell.openDashboard();
}

bool DBusService::activateAction(const QString &name, const QVariantList &parameter)
{
    if (name == QLatin1String("show")) {
        show();
        return true;
    }
    if (name == QLatin1String("refresh")) {
        refresh();
        return true;
    }
    if (name == QLatin1String("show-place") && parameter.size() == 1)
        return showPlace(parameter.first().toString());
    return false;
}

} // namespace sorvel

#include "DBusService.moc"
