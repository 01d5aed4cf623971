// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/OneShot.h"

#include "core/Log.h"
#include "dashboard/Dashboard.h"
#include "services/HttpClient.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace sorvel {

QStringList refreshOnce(Dashboard &dashboard, const Coordinate &coordinate, int timeoutMs, bool *anyData, Dashboard::Ask ask)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool filled = false;
    const QMetaObject::Connection finished = QObject::connect(&dashboard, &Dashboard::refreshFinished, &loop,
                                                              [&loop, &filled](const RefreshReport &report) {
                                                                  filled = report.anythingNew;
                                                                  loop.quit();
                                                              });
    bool settled = true;
    if (dashboard.refresh(coordinate, ask) && dashboard.isRefreshing()) {
        deadline.start(timeoutMs);
        loop.exec();
        settled = !dashboard.isRefreshing();
    }
    QObject::disconnect(finished);
    if (anyData) {
        // New data, or data kept from the last run that a section still shows.
        *anyData = (settled ? filled : dashboard.hasNewData())
                   || std::any_of(std::begin(kSections), std::end(kSections), [&dashboard](Section section) {
                          return dashboard.model().section(section).updatedAt.isValid();
                      });
    }
    QStringList errors;
    for (const services::Failure &failure : dashboard.failures())
        errors << failure.message;
    if (!settled) {
        const QString line = QStringLiteral("[Sorvel] Error, Gave up waiting for %1 replies after %2 seconds.")
                                 .arg(net::pendingRequests())
                                 .arg(timeoutMs / 1000.0);
        SV_ERROR(line);
        errors << line;
    }
    return errors;
}

} // namespace sorvel
