#include "core/NotificationCenter.h"

#include <QList>

#include <algorithm>

namespace sorvel {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, Observer observer)
{
    QMutexLocker lock(&m_mutex);
    const Token token = m_next++;
    m_observers.insert(token, {name, std::move(observer)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    QMutexLocker lock(&m_mutex);
    m_observers.remove(token);
}

void NotificationCenter::post(const QString &name, const std::optional<QVariantMap> &userInfo)
{
    // Observers run outside the lock, in the order they registered, and may add or remove
    // observers themselves.
    QList<std::pair<Token, Observer>> targets;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = m_observers.cbegin(); it != m_observers.cend(); ++it) {
            if (it->name == name)
                targets.append({it.key(), it->observer});
        }
    }
    std::sort(targets.begin(), targets.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const Notification notification{name, userInfo};
    for (const auto &[token, observer] : targets)
        observer(notification);
}

int NotificationCenter::observerCount(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_observers.cbegin(), m_observers.cend(), [&](const Entry &e) { return e.name == name; }));
}

} // namespace sorvel
