#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace sorvel {

// A process-wide notification centre: a name and a user-info map, delivered synchronously to
// every observer of that name (posting returns when all have run).
class NotificationCenter
{
public:
    struct Notification {
        QString name;
        std::optional<QVariantMap> userInfo;
    };
    using Observer = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    Token addObserver(const QString &name, Observer observer);
    void removeObserver(Token token);
    void post(const QString &name, const std::optional<QVariantMap> &userInfo);
    int observerCount(const QString &name) const;

private:
    struct Entry {
        QString name;
        Observer observer;
    };
    mutable QMutex m_mutex;
    QHash<Token, Entry> m_observers;
    Token m_next = 1;
};

} // namespace sorvel
