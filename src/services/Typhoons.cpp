// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Typhoons.h"

#include "core/Clock.h"
#include "services/KmaTimes.h"
#include "services/ServiceCall.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace sorvel::typhoons {
namespace {

// A few days of bulletins of a few typhoons, and a track of a few days.
constexpr int kRows = 100;

// A position's coordinate, required and on the globe.
double coordinate(json::Reader &r, const char *key, double most)
{
    const auto value = r.optionalNumberOrText(key);
    if (!value || std::abs(*value) > most) {
        r.fail(QStringLiteral("%1: no position").arg(QLatin1String(key)));
        return 0.0;
    }
    return *value;
}

// The first of two spellings the reply has.
const char *spelling(const json::Reader &r, const char *plain, const char *prefixed)
{
    return r.raw(plain) ? plain : prefixed;
}

} // namespace

void decode(json::Reader &r, Bulletin &out)
{
    out.number = std::clamp<qint64>(r.integerOrText("typSeq"), 0, 1000);
    out.issued = kma_times::readTime(r, "tmFc", false);
    out.sequence = r.raw("tmSeq") && !r.raw("tmSeq")->isNull() ? std::clamp<qint64>(r.integerOrText("tmSeq"), 0, 1000000) : 0;
    out.at = kma_times::readTime(r, "typTm", false);
    out.latitude = coordinate(r, "typLat", 90.0);
    out.longitude = coordinate(r, "typLon", 180.0);
    out.location = r.optionalText("typLoc", 200).value_or(QString()).trimmed();
    out.direction = r.optionalShortText("typDir").value_or(QString()).trimmed();
    out.speedKmh = r.optionalNumberOrText("typSp");
    out.pressure = r.optionalNumberOrText("typPs");
    out.windSpeed = r.optionalNumberOrText("typWs");
    out.radius15Km = r.optionalNumberOrText("typ15");
    out.radius25Km = r.optionalNumberOrText("typ25");
    out.name = r.optionalShortText("typName").value_or(QString()).trimmed();
    out.nameEn = r.optionalShortText("typEn").value_or(QString()).trimmed();
    out.remark = r.optionalText("rem", 1000).value_or(QString()).trimmed();
    if (!out.issued.isValid())
        r.fail(QStringLiteral("tmFc: not yyyyMMddHHmm"));
}

void decode(json::Reader &r, TrackPoint &out)
{
    out.at = kma_times::readTime(r, spelling(r, "tm", "typTm"), false);
    out.latitude = coordinate(r, spelling(r, "lat", "typLat"), 90.0);
    out.longitude = coordinate(r, spelling(r, "lon", "typLon"), 180.0);
    out.pressure = r.optionalNumberOrText(spelling(r, "ps", "typPs"));
    out.windSpeed = r.optionalNumberOrText(spelling(r, "ws", "typWs"));
    out.radius15Km = r.optionalNumberOrText(spelling(r, "rad15", "typ15"));
    out.radiusLikelyKm = r.optionalNumberOrText(spelling(r, "radPr", "typRadPr"));
    if (!out.at.isValid())
        r.fail(QStringLiteral("tm: not yyyyMMddHHmm"));
}

QString infoUrl(const ServiceConfig &providers, const QDate &today, const QString &serviceKey)
{
    return providers.portalBaseUrl + providers.kmaTyphoonPath + QStringLiteral("/getTyphoonInfo?serviceKey=") + serviceKey
           + QStringLiteral("&pageNo=1&numOfRows=") + QString::number(kRows) + QStringLiteral("&dataType=JSON&fromTmFc=")
           + today.addDays(-2).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("&toTmFc=") + today.toString(QStringLiteral("yyyyMMdd"));
}

QString trackUrl(const ServiceConfig &providers, const QDateTime &issued, qint64 number, const QString &serviceKey)
{
    return providers.portalBaseUrl + providers.kmaTyphoonPath + QStringLiteral("/getTyphoonFcst?serviceKey=") + serviceKey
           + QStringLiteral("&pageNo=1&numOfRows=") + QString::number(kRows) + QStringLiteral("&dataType=JSON&tmFc=")
           + issued.toTimeZone(Clock::seoulZone()).toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral("&typSeq=") + QString::number(number);
}

std::optional<Reply> decodeReply(const QJsonValue &value, QString *error)
{
    Reply reply;
    auto response = portal::decodeJsonOrNoData<Bulletin>(value, &reply.noData, error, kRows);
    if (!response)
        return std::nullopt;
    reply.header = response->header;
    reply.items = std::move(response->body.items);
    return reply;
}

std::optional<TrackReply> decodeTrack(const QJsonValue &value, QString *error)
{
    TrackReply reply;
    auto response = portal::decodeJsonOrNoData<TrackPoint>(value, &reply.noData, error, kRows);
    if (!response)
        return std::nullopt;
    reply.header = response->header;
    reply.points = std::move(response->body.items);
    std::sort(reply.points.begin(), reply.points.end(), [](const TrackPoint &a, const TrackPoint &b) { return a.at < b.at; });
    return reply;
}

void request(const ServiceConfig &providers, const QDate &today, services::Handler<Reply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getTyphoonInfo(fromTmFc:toTmFc:handler:)", "TyphoonInfo", services::Service::KmaTyphoon};
    static constexpr services::LogLines lines{"[TyphoonInfo] Error, Couldn't Receive Typhoon API.", spdlog::level::err,
                                              "[TyphoonInfo] Error, Couldn't Decode Typhoon JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<Reply>(
        site, lines, infoUrl(providers, today, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeReply(response.json, error); }, std::move(handler),
        [](const Reply &reply) { return services::countedLine("[TyphoonInfo] Success, Receive [", reply.items.size(), " Count] is Typhoon API."); });
}

void requestTrack(const ServiceConfig &providers, const Bulletin &bulletin, services::Handler<TrackReply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getTyphoonFcst(tmFc:typSeq:handler:)", "TyphoonFcst", services::Service::KmaTyphoon};
    static constexpr services::LogLines lines{"[TyphoonFcst] Error, Couldn't Receive Typhoon Track API.", spdlog::level::err,
                                              "[TyphoonFcst] Error, Couldn't Decode Typhoon Track JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<TrackReply>(
        site, lines, trackUrl(providers, bulletin.issued, bulletin.number, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeTrack(response.json, error); }, std::move(handler),
        [](const TrackReply &reply) { return services::countedLine("[TyphoonFcst] Success, Receive [", reply.points.size(), " Count] is Typhoon Track API."); });
}

QList<Bulletin> latestBulletins(const QList<Bulletin> &bulletins)
{
    QHash<qint64, Bulletin> byNumber;
    for (const Bulletin &bulletin : bulletins) {
        const auto kept = byNumber.constFind(bulletin.number);
        if (kept == byNumber.cend() || std::pair(bulletin.issued, bulletin.sequence) > std::pair(kept->issued, kept->sequence))
            byNumber.insert(bulletin.number, bulletin);
    }
    QList<Bulletin> out = byNumber.values();
    std::sort(out.begin(), out.end(), [](const Bulletin &a, const Bulletin &b) { return a.number < b.number; });
    return out;
}

} // namespace sorvel::typhoons
