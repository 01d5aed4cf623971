// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of turning provider replies into records: a realistic OpenWeatherMap reply and a
// 15-document Kakao region reply, each next to a bare parse of the same bytes.
#include "services/OpenWeather.h"
#include "services/TransformAdministrative.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray kakaoFifteenDocuments()
{
    QJsonObject reply = QJsonDocument::fromJson(readFixture("kakao/coord2regioncode.json")).object();
    const QJsonArray two = reply.value(QStringLiteral("documents")).toArray();
    QJsonArray documents;
    for (int i = 0; i < 15; ++i)
        documents.append(two.at(i % 2));
    reply[QStringLiteral("documents")] = documents;
    reply[QStringLiteral("meta")] = QJsonObject{{QStringLiteral("total_count"), 15}};
    return QJsonDocument(reply).toJson();
}

void BM_ParseOnly_OpenWeather(benchmark::State &state)
{
    const QByteArray body = readFixture("openweather/seoul.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
}
BENCHMARK(BM_ParseOnly_OpenWeather);

void BM_Decode_OpenWeather(benchmark::State &state)
{
    const QByteArray body = readFixture("openweather/seoul.json");
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        auto reply = sorvel::OpenWeather::decodeReply(document.object());
        if (!reply)
            state.SkipWithError("fixture did not decode");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_Decode_OpenWeather);

void BM_ParseOnly_Kakao15(benchmark::State &state)
{
    const QByteArray body = kakaoFifteenDocuments();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
}
BENCHMARK(BM_ParseOnly_Kakao15);

void BM_Decode_Kakao15(benchmark::State &state)
{
    const QByteArray body = kakaoFifteenDocuments();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        auto reply = sorvel::TransformAdministrative::decodeReply(document.object());
        if (!reply || reply->documents.size() != 15)
            state.SkipWithError("fixture did not decode");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_Decode_Kakao15);

} // namespace

BENCHMARK_MAIN();
