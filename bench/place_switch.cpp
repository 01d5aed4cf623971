// SPDX-License-Identifier: GPL-3.0-or-later
// Not a Google Benchmark: what a switch between saved places costs. Five places in five cities,
// each refreshed once on the demo provider (so that each has a current cache), the dashboard
// window shown (offscreen); then switches round the places, each to a redrawn dashboard and the
// refresh a switch starts (which asks nothing, the cache being current). Prints the CPU time of
// one switch (the median and the worst) and the resident memory before and after the rounds.
// Goal: a switch at most 30 ms of CPU.
//   build/bench/place_switch [rounds]
#include "core/Clock.h"
#include "core/Coordinate.h"
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/Places.h"
#include "demo/DemoProvider.h"
#include "views/DashboardWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Runs the events until the dashboard's refresh is over (or 10 s).
void settle(sorvel::Dashboard &dashboard)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!dashboard.isRefreshing())
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    // A home of its own unless the caller gave one: the places and caches are written there.
    QTemporaryDir home;
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toLocal8Bit());
    }
    qputenv("TZ", "Asia/Seoul");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    sorvel::Clock::setFixed(sorvel::Clock::nowUtc());
    const auto provider = sorvel::demo::DemoProvider::startAndUse();
    if (!provider) {
        std::fprintf(stderr, "place_switch: the demo provider did not start\n");
        return 1;
    }
    const std::pair<const char *, sorvel::Coordinate> cities[] = {{"집", {37.5665, 126.978}},      {"회사", {37.2636, 127.0286}},
                                                                  {"부모님 댁", {35.8714, 128.6014}}, {"부산", {35.1796, 129.0756}},
                                                                  {"제주", {33.4996, 126.5312}}};
    sorvel::places::List list = sorvel::places::load();
    QStringList ids;
    for (const auto &[name, position] : cities) {
        const auto added = sorvel::places::add(list, QString::fromUtf8(name), position);
        if (const auto *place = std::get_if<sorvel::places::Place>(&added))
            ids << place->id;
    }
    sorvel::places::save(list);

    sorvel::Dashboard dashboard{sorvel::ServiceConfig::current()};
    dashboard.model().setDemo(true);
    auto *keeper = new sorvel::dashboard_cache::Keeper(dashboard, QString());
    sorvel::PlaceSwitcher switcher(dashboard, *keeper, false);
    sorvel::DashboardWindow window(dashboard);
    window.resize(720, 640);
    window.show();
    const auto positionOf = [&switcher](const QString &id) { return switcher.list().find(id)->position; };
    // Each place once, so that each has its cache.
    for (const QString &id : ids) {
        switcher.switchTo(id);
        dashboard.refresh(positionOf(id));
        settle(dashboard);
    }
    const long before = rssKb();
    const size_t heapBefore = mallinfo2().uordblks;
    QList<double> costs;
    double parts[3] = {0, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        for (const QString &id : ids) {
            const double start = cpuMs();
            switcher.switchTo(id);
            const double switched = cpuMs();
            dashboard.refresh(positionOf(id));
            settle(dashboard);
            const double refreshed = cpuMs();
            window.repaint();
            costs << cpuMs() - start;
            parts[0] += switched - start;
            parts[1] += refreshed - switched;
            parts[2] += cpuMs() - refreshed;
        }
    }
    std::sort(costs.begin(), costs.end());
    const double median = costs.at(costs.size() / 2);
    std::printf("of which: the switch (the cache written and read) %.1f ms, the refresh %.1f ms, the redraw %.1f ms a switch\n",
                parts[0] / costs.size(), parts[1] / costs.size(), parts[2] / costs.size());
    std::printf("resident memory: %ld kB after the first round, %ld kB after %d more (heap in use %zu kB, then %zu kB)\n", before, rssKb(), rounds,
                heapBefore / 1024, size_t(mallinfo2().uordblks) / 1024);
    std::printf("place switch (a current cache, to a redrawn dashboard): median %.1f ms CPU, worst %.1f ms over %lld switches (goal <= 30 ms)\n",
                median, costs.last(), static_cast<long long>(costs.size()));
    // For a heap profiler: what is alive at the end, without the destructors.
    if (qEnvironmentVariableIsSet("PLACE_SWITCH_EXIT_AT_ONCE"))
        std::_Exit(median <= 30.0 ? 0 : 1);
    return median <= 30.0 ? 0 : 1;
}
