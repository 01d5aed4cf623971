// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the shared number texts and date reader, which every URL, label and table cell uses,
// and of a log call: to the console alone, and with the remote collector attached while the
// collector is away (the call never waits for it: it also writes the line as a syslog message
// and queues it, a few microseconds more).
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Log.h"
#include "core/NumberText.h"
#include "remotelog/LogCollector.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

void BM_DecimalText(benchmark::State &state)
{
    const double values[] = {37.5665, 126.978, 198245.12, 21.0, -0.5};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sorvel::decimalText(values[i++ % 5]));
}
BENCHMARK(BM_DecimalText);

void BM_FixedText(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sorvel::fixedText(12.34567, 3));
}
BENCHMARK(BM_FixedText);

// Each pattern position: the first pattern reads it, the second, the third, none.
void BM_TransformDateStringToDate(benchmark::State &state)
{
    const QString inputs[] = {QStringLiteral("20200615140730"), QStringLiteral("2020-06-15 14:00"),
                              QStringLiteral("2020061514"), QStringLiteral("not a date")};
    const QString &input = inputs[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(sorvel::transformDateStringToDate(input));
}
BENCHMARK(BM_TransformDateStringToDate)->DenseRange(0, 3);

void BM_TransformDateStringToDateString(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sorvel::transformDateStringToDateString(QStringLiteral("2020-06-15 14:00"),
                                                                          QStringLiteral("kk:mm")));
}
BENCHMARK(BM_TransformDateStringToDateString);

// The console goes to /dev/null here, so that the figures are the call's, not the terminal's.
void logTo(bool collector)
{
    sorvel::log_collector::stop(0);
    sorvel::log::init({QStringLiteral("BENCH"), sorvel::log::Console::StandardError, false, {}, false, {}});
    if (!collector)
        return;
    quint16 port = 0;
    {
        QTcpServer probe; // a port nobody listens on: the collector is down
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    sorvel::log_collector::Options options;
    options.address = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    options.installId = QStringLiteral("BENCH");
    sorvel::log_collector::start(options);
}

void BM_LogCall(benchmark::State &state)
{
    logTo(state.range(0) != 0);
    int i = 0;
    for (auto _ : state)
        SV_INFO(QStringLiteral("[Bench] Action, Line %1.").arg(++i));
    state.SetLabel(state.range(0) ? "console + collector down" : "console alone");
    sorvel::log_collector::stop(0);
}
BENCHMARK(BM_LogCall)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv)
{
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    QCoreApplication app(argc, argv);
    if (!std::freopen("/dev/null", "w", stderr))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
