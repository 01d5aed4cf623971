// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace sorvel {

class TrayShell;

// One entry of Places(): a place's id ("here" for 현재 위치), its name, and whether it is shown.
struct DBusPlace {
    QString id;
    QString name;
    bool current = false;
};
QDBusArgument &operator<<(QDBusArgument &argument, const DBusPlace &place);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusPlace &place);

// The running application on the session bus, under its application id (kr.sorvel.Sorvel, at
// /kr/sorvel/Sorvel): interface kr.sorvel.Sorvel1 (Snapshot, Places, ShowPlace, Refresh, Show,
// and Changed after a refresh that brought news) and the standard org.freedesktop.Application
// (Activate, Open, ActivateAction). Only the session bus, whose peers are the user's own;
// nothing it answers carries a key (the snapshot is what --once --json prints).
class DBusService : public QObject
{
    Q_OBJECT
public:
    explicit DBusService(TrayShell &shell, QObject *parent = nullptr);

    // Registers the object and takes the name; false (with a line) when the bus or the name is
    // not to be had. Call once the shell has launched.
    bool start(QDBusConnection bus = QDBusConnection::sessionBus());
    // The bus name and object path for an application id: "kr.sorvel.Sorvel", "/kr/sorvel/Sorvel";
    // empty for an id that is not a bus name.
    static QString busName(const QString &applicationId);
    static QString objectPath(const QString &applicationId);

    // What the interface answers (the adaptors call these).
    QString snapshot() const;
    QList<DBusPlace> places() const;
    bool showPlace(const QString &id);
    void refresh();
    void show();
    // An action of org.freedesktop.Application: "show", "refresh", "show-place" (the place's id).
    bool activateAction(const QString &name, const QVariantList &parameter);

    // The bus it is on (the session bus once started).
    const QDBusConnection &bus() const { return m_bus; }

signals:
    void changed();

private:
    TrayShell &m_shell;
    QDBusConnection m_bus{QString()};
};

} // namespace sorvel

Q_DECLARE_METATYPE(sorvel::DBusPlace)
