#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

namespace sorvel {

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Each key (a pollutant, an index) keeps
// one notification, replaced by its next one. Clicking a notification (its "default" action)
// emits activated(). Without a bus or a service nothing fails: one line says so, until a
// notification gets through again.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    static constexpr const char *kService = "org.freedesktop.Notifications";
    static constexpr const char *kPath = "/org/freedesktop/Notifications";

    // Sends (asynchronously) a notification; `urgent` asks for the critical urgency.
    void notify(const QString &key, const QString &title, const QString &body, bool urgent);
    // Whether the last attempt failed (no bus, no service, or an error reply).
    bool isUnavailable() const { return m_unavailable; }

signals:
    // A notification of ours was clicked.
    void activated(const QString &key);
    // The service answered a notification (its id), or refused it.
    void delivered(const QString &key, uint id);
    void failed(const QString &key);

private slots:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    void reportUnavailable(const QString &why);

    QDBusConnection m_bus;
    QHash<QString, uint> m_ids; // key -> the id of its notification on screen
    bool m_unavailable = false;
};

} // namespace sorvel
