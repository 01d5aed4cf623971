// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Earthquakes.h"

#include "core/Clock.h"
#include "services/KmaTimes.h"
#include "services/ServiceCall.h"

#include <QHash>

#include <algorithm>

namespace sorvel::quakes {
namespace {

// Three days of reports: a few dozen at most, even in a swarm.
constexpr int kRows = 100;

} // namespace

bool Report::isDomestic() const
{
    return kind == Domestic || kind == DomesticAgain || kind == EarlyWarning || kind == EarlyAnalysis || kind == QuickReport;
}

bool Report::isAnalysed() const
{
    return kind == Domestic || kind == DomesticAgain || kind == Foreign;
}

void decode(json::Reader &r, Report &out)
{
    out.kind = int(std::clamp<qint64>(r.integerOrText("fcTp"), 0, 1000));
    out.reported = kma_times::readTime(r, "tmFc", false);
    out.at = kma_times::readTime(r, "tmEqk", true);
    out.sequence = r.raw("tmSeq") && !r.raw("tmSeq")->isNull() ? std::clamp<qint64>(r.integerOrText("tmSeq"), 0, 1000000000) : 0;
    out.latitude = r.optionalNumberOrText("lat");
    out.longitude = r.optionalNumberOrText("lon");
    if (out.latitude && std::abs(*out.latitude) > 90.0)
        r.fail(QStringLiteral("lat: out of range"));
    if (out.longitude && std::abs(*out.longitude) > 180.0)
        r.fail(QStringLiteral("lon: out of range"));
    out.location = r.optionalText("loc", 200).value_or(QString()).trimmed();
    out.magnitude = r.optionalNumberOrText("mt");
    out.depthKm = r.optionalNumberOrText("dep");
    out.intensity = r.optionalText("inT", 400).value_or(QString()).trimmed();
    out.remark = r.optionalText("rem", 1000).value_or(QString()).trimmed();
    out.stationId = kma_times::digits(r, "stnId");
    if (!out.at.isValid())
        r.fail(QStringLiteral("tmEqk: not yyyyMMddHHmmss"));
}

QString requestUrl(const ServiceConfig &providers, const QDate &today, const QString &serviceKey)
{
    return providers.portalBaseUrl + providers.kmaEarthquakePath + QStringLiteral("?serviceKey=") + serviceKey + QStringLiteral("&pageNo=1&numOfRows=")
           + QString::number(kRows) + QStringLiteral("&dataType=JSON&fromTmFc=") + today.addDays(-2).toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("&toTmFc=") + today.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<Reply> decodeReply(const QJsonValue &value, QString *error)
{
    Reply reply;
    auto response = portal::decodeJsonOrNoData<Report>(value, &reply.noData, error, kRows);
    if (!response)
        return std::nullopt;
    reply.header = response->header;
    reply.items = std::move(response->body.items);
    return reply;
}

void request(const ServiceConfig &providers, const QDate &today, services::Handler<Reply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getEqkMsg(fromTmFc:toTmFc:handler:)", "EqkInfo", services::Service::KmaEarthquake};
    static constexpr services::LogLines lines{"[EqkInfo] Error, Couldn't Receive Earthquake API.", spdlog::level::err,
                                              "[EqkInfo] Error, Couldn't Decode Earthquake JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<Reply>(
        site, lines, requestUrl(providers, today, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeReply(response.json, error); }, std::move(handler),
        [](const Reply &reply) { return services::countedLine("[EqkInfo] Success, Receive [", reply.items.size(), " Count] is Earthquake API."); });
}

QList<Report> latestReports(const QList<Report> &reports)
{
    QHash<qint64, Report> byQuake;
    for (const Report &report : reports) {
        const qint64 quake = report.at.toSecsSinceEpoch();
        const auto kept = byQuake.constFind(quake);
        const bool better = kept == byQuake.cend() || (report.isAnalysed() && !kept->isAnalysed())
                            || (report.isAnalysed() == kept->isAnalysed()
                                && std::pair(report.reported, report.sequence) > std::pair(kept->reported, kept->sequence));
        if (better)
            byQuake.insert(quake, report);
    }
    QList<Report> out = byQuake.values();
    std::sort(out.begin(), out.end(), [](const Report &a, const Report &b) { return a.at > b.at; });
    return out;
}

} // namespace sorvel::quakes
