// Cost of the shared number texts and date reader, which every URL, label and table cell uses.
#include "core/CommonData.h"
#include "core/NumberText.h"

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

} // namespace

int main(int argc, char **argv)
{
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
