// SPDX-License-Identifier: GPL-3.0-or-later
// Soak: many whole dashboard refreshes in one process against the fake provider server on
// 127.0.0.1, with the resident memory after the first 1,000 and after all of them. A process
// that runs next to the clock all day must not grow: target, the last reading within 2 % of
// the one at 1,000.
//     build/bench/soak_refresh [refreshes, default 10000]
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "dashboard/Dashboard.h"
#include "fakeprovider/FakeProviderServer.h"
#include "services/HttpClient.h"

#include "RefreshSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using Reply = sorvel::fake::FakeProviderServer::Reply;

namespace {

// VmRSS of /proc/self/status, in kB.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 10000;
    sorvel::log::init({QStringLiteral("00000000-0000-4000-8000-000000000000"), sorvel::log::Console::None, false, {}, false, {}});

    sorvel::fake::FakeProviderServer server;
    server.setRecording(false);
    if (!server.start())
        return 1;
    serveWholeRefresh(server);
    QTemporaryDir settings;
    sorvel::SettingsStore::shared().setFilePath(settings.filePath(QStringLiteral("sorvel.conf")));

    sorvel::Dashboard dashboard{sorvel::ServiceConfig::current()};
    const sorvel::Coordinate seoul{37.5665, 126.978};
    long atThousand = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= total; ++i) {
        dashboard.refresh(seoul, sorvel::Dashboard::Ask::Everything); // a whole refresh each time
        if (!sorvel::net::waitForPendingRequests(60000)) {
            std::fprintf(stderr, "refresh %d did not settle\n", i);
            return 1;
        }
        if (i == 1000)
            atThousand = residentKb();
    }
    const long atEnd = residentKb();
    const double growth = 100.0 * double(atEnd - atThousand) / double(atThousand);
    std::printf("refreshes: %d in %.1f s (%.2f ms each)\n", total, clock.elapsed() / 1000.0,
                double(clock.elapsed()) / total);
    std::printf("resident memory: %ld kB at 1000, %ld kB at %d: %+.2f %% (target within 2 %%): %s\n", atThousand, atEnd,
                total, growth, growth <= 2.0 ? "met" : "MISSED");
    sorvel::log::shutdown();
    return 0;
}
