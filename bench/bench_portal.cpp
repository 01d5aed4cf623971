// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of our decoding of the portal replies next to a bare parse of the same bytes by the same
// parser: a 100-row AirKorea real-time reply (XML) and a 50-row water-quality reply (JSON).
// Target: decoding within 2x the bare parse.
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/WaterQualityList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

// The fixture's rows repeated up to 100 (the flagged row among them).
QByteArray airKoreaHundredRows()
{
    const QByteArray fixture = readFixture("airkorea/realtime.xml");
    const auto begin = fixture.indexOf("<item>");
    const auto end = fixture.lastIndexOf("</item>") + 7;
    const QByteArray rows = fixture.mid(begin, end - begin);
    QByteArray many;
    for (int i = 0; i < 34; ++i)
        many += rows;
    QByteArray out = fixture.left(begin) + many + fixture.mid(end);
    return out;
}

QByteArray waterFiftyRows()
{
    QJsonObject reply = QJsonDocument::fromJson(readFixture("portal/waterquality.json")).object();
    QJsonObject response = reply.value(QStringLiteral("response")).toObject();
    QJsonObject body = response.value(QStringLiteral("body")).toObject();
    const QJsonArray two = body.value(QStringLiteral("items")).toObject().value(QStringLiteral("item")).toArray();
    QJsonArray fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append(two.at(i % 2));
    body[QStringLiteral("items")] = QJsonObject{{QStringLiteral("item"), fifty}};
    response[QStringLiteral("body")] = body;
    reply[QStringLiteral("response")] = response;
    return QJsonDocument(reply).toJson();
}

void BM_BareParse_AirKorea100(benchmark::State &state)
{
    const QByteArray body = airKoreaHundredRows();
    for (auto _ : state) {
        QXmlStreamReader reader(body);
        reader.setNamespaceProcessing(false);
        int tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(BM_BareParse_AirKorea100);

void BM_Decode_AirKorea100(benchmark::State &state)
{
    const QByteArray body = airKoreaHundredRows();
    // The flagged rows write a line each; nothing takes them here.
    for (auto _ : state) {
        auto reply = sorvel::MsrstnAcctoRltmMesureDnsty::decodeReply(body);
        if (!reply || reply->body.items.size() != 102)
            state.SkipWithError("fixture did not decode");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_Decode_AirKorea100);

void BM_BareParse_Water50(benchmark::State &state)
{
    const QByteArray body = waterFiftyRows();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
}
BENCHMARK(BM_BareParse_Water50);

void BM_Decode_Water50(benchmark::State &state)
{
    const QByteArray body = waterFiftyRows();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        auto reply = sorvel::WaterQualityList::decodeReply(document.object());
        if (!reply || reply->body.items.size() != 50)
            state.SkipWithError("fixture did not decode");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_Decode_Water50);

} // namespace

BENCHMARK_MAIN();
