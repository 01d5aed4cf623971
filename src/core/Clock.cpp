// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Clock.h"

#include <QMutex>

namespace sorvel::Clock {
namespace {

QMutex g_mutex;
QDateTime g_fixed; // invalid: the system clock

} // namespace

QDateTime now()
{
    {
        QMutexLocker lock(&g_mutex);
        if (g_fixed.isValid())
            return g_fixed.toTimeZone(seoulZone());
    }
    return QDateTime::currentDateTime().toTimeZone(seoulZone());
}

QDateTime nowUtc()
{
    return now().toUTC();
}

QDate today()
{
    return now().date();
}

void setFixed(const QDateTime &moment)
{
    QMutexLocker lock(&g_mutex);
    g_fixed = moment;
}

void advance(qint64 seconds)
{
    QMutexLocker lock(&g_mutex);
    if (g_fixed.isValid())
        g_fixed = g_fixed.addSecs(seconds);
}

void release()
{
    QMutexLocker lock(&g_mutex);
    g_fixed = QDateTime();
}

bool isFixed()
{
    QMutexLocker lock(&g_mutex);
    return g_fixed.isValid();
}

bool desktopZoneDiffers()
{
    // Seoul keeps one offset all year: the desktop's zone differs when its offset now does.
    const QDateTime local = QDateTime::currentDateTime();
    return local.offsetFromUtc() != seoulZone().offsetFromUtc(local);
}

const QTimeZone &seoulZone()
{
    static const QTimeZone zone("Asia/Seoul");
    return zone;
}

} // namespace sorvel::Clock
