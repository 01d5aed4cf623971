// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace sorvel {

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Each key (a pollutant, an index) keeps
// one notification, replaced by its next one. Clicking a notification (its "default" action)
// emits activated(). Without a bus or a service nothing fails: one line says so, until a
// notification gets through again.
//
// A body is plain text: for a service that reads body markup (its capabilities say
// "body-markup") it is escaped, so that a provider's or a place's words are shown as they are
// and never as markup. The capabilities are asked before the first notification (and again after
// the service was gone); notifications asked meanwhile wait for them.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    static constexpr const char *kService = "org.freedesktop.Notifications";
    static constexpr const char *kPath = "/org/freedesktop/Notifications";

    // Sends (asynchronously) a notification; `urgent` asks for the critical urgency. The title
    // is plain text for every service; the body is made so.
    void notify(const QString &key, const QString &title, const QString &body, bool urgent);
    // The body as it goes to a service that does or does not read markup.
    static QString bodyFor(const QString &body, bool markup);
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
    struct Pending {
        QString key, title, body;
        bool urgent = false;
    };
    void send(const Pending &notice);
    void askCapabilities();
    void reportUnavailable(const QString &why);

    QDBusConnection m_bus;
    QHash<QString, uint> m_ids; // key -> the id of its notification on screen
    bool m_unavailable = false;
    std::optional<bool> m_markup; // whether the service reads body markup; unknown until asked
    QList<Pending> m_waiting;     // asked while the capabilities were being asked
};

} // namespace sorvel
