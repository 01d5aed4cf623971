// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DesktopNotifier.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <utility>

namespace sorvel {

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kService),
                  QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint,QString)));
    m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kService),
                  QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint,uint)));
}

QString DesktopNotifier::bodyFor(const QString &body, bool markup)
{
    // A notification service that reads body markup takes a small subset of XML: '&', '<' and
    // '>' (and quotes) as entities are shown as the characters they stand for.
    return markup ? body.toHtmlEscaped() : body;
}

void DesktopNotifier::notify(const QString &key, const QString &title, const QString &body, bool urgent)
{
    if (!m_bus.isConnected()) {
        reportUnavailable(QStringLiteral("no session bus"));
        emit failed(key);
        return;
    }
    const Pending notice{key, title, body, urgent};
    if (m_markup) {
        send(notice);
        return;
    }
    m_waiting.append(notice);
    if (m_waiting.size() == 1)
        askCapabilities();
}

void DesktopNotifier::askCapabilities()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        // A service that does not answer is taken to read markup: escaped text is never markup.
        m_markup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
        for (const Pending &notice : std::exchange(m_waiting, {}))
            send(notice);
    });
}

void DesktopNotifier::send(const Pending &notice)
{
    const QString &key = notice.key;
    const bool urgent = notice.urgent;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("kr.sorvel.Sorvel")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(urgent ? 2 : 1))},
                            // Weather and air have no category of their own among the desktop's
                            // (presence is a contact's): a vendor category, "x-" and ours.
                            {QStringLiteral("category"), QStringLiteral("x-sorvel.weather")}};
    call << QStringLiteral("Sorvel") << m_ids.value(key, 0u) << QStringLiteral("kr.sorvel.Sorvel") << notice.title
         << bodyFor(notice.body, m_markup.value_or(true))
         << QStringList{QStringLiteral("default"), tr("대시보드 열기")} << hints << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            reportUnavailable(reply.error().name());
            m_markup.reset(); // the next service may read markup otherwise
            emit failed(key);
            return;
        }
        if (m_unavailable)
            SV_INFO("[DesktopNotifier] Success, Desktop Notification Service Is Back.");
        m_unavailable = false;
        m_ids.insert(key, reply.value());
        emit delivered(key, reply.value());
    });
}

void DesktopNotifier::reportUnavailable(const QString &why)
{
    if (m_unavailable)
        return;
    m_unavailable = true;
    SV_ERROR(QStringLiteral("[DesktopNotifier] Error, No Desktop Notification Service (%1), Notifications Are Not Shown.").arg(why));
}

void DesktopNotifier::actionInvoked(uint id, const QString &action)
{
    if (action != QLatin1String("default"))
        return;
    // Only ours: the service tells every client of every notification's actions.
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
        if (it.value() == id) {
            emit activated(it.key());
            return;
        }
    }
}

void DesktopNotifier::notificationClosed(uint id, uint)
{
    for (auto it = m_ids.begin(); it != m_ids.end(); ++it) {
        if (it.value() == id) {
            m_ids.erase(it);
            return;
        }
    }
}

} // namespace sorvel
