#include "services/MetalMeasuring.h"

#include "core/CommonData.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

std::optional<MetalMeasuring::MeasuringStation> MetalMeasuring::station(qint64 rawValue)
{
    if (rawValue < 1 || rawValue > 8)
        return std::nullopt;
    return MeasuringStation(rawValue);
}

void decode(json::Reader &r, MetalMeasuring::MetalMeasuringHeader &out)
{
    out.code = r.text("code");
    out.message = r.text("message");
}

void decode(json::Reader &r, MetalMeasuring::MetalMeasuringItem &out)
{
    out.sDate = r.text("SDATE");
    out.stationCode = r.integer("STATIONCODE");
    out.itemCode = r.text("ITEMCODE");
    out.timeCode = r.text("TIMECODE");
    out.value = r.decimal("VALUE");
}

void decode(json::Reader &r, MetalMeasuring::MetalMeasuringService &out)
{
    out.header = r.record<MetalMeasuring::MetalMeasuringHeader>("header");
    out.item = r.list<MetalMeasuring::MetalMeasuringItem>("item");
    out.numOfRows = r.integer("numOfRows");
    out.pageNo = r.integer("pageNo");
    out.totalCount = r.integer("totalCount");
    out.rows = r.optionalInteger("rows");
}

void decode(json::Reader &r, MetalMeasuring::MetalMeasuringResponse &out)
{
    out.metalService = r.record<MetalMeasuring::MetalMeasuringService>("MetalService");
}

QString MetalMeasuring::requestUrl(const QDateTime &date, bool metal, const QString &serviceKey)
{
    return ServiceConfig::current().portalBaseUrl + QStringLiteral("/1480523/MetalMeasuringResultService/MetalService?")
           + QStringLiteral("serviceKey=") + serviceKey + QStringLiteral("&pageNo=1&numOfRows=100&resultType=JSON")
           + QStringLiteral("&date=") + formatDate(date, QStringLiteral("yyyyMMdd")) + QStringLiteral("&itemcode=")
           + (metal ? QStringLiteral("90319") : QStringLiteral("90303")) + QStringLiteral("&timecode=RH02");
}

std::optional<MetalMeasuring::MetalMeasuringResponse> MetalMeasuring::decodeReply(const QJsonValue &reply, QString *error)
{
    return json::decodeDocument<MetalMeasuringResponse>(reply, error);
}

void MetalMeasuring::measuringMetalAir(const QDateTime &date, bool metal, std::function<void(MetalMeasuringResponse)> handler,
                                       std::function<void()> failed)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "measuringMetalAir(date:metal:handler:)", "MetalMeasuring"};
    static constexpr services::LogLines lines{"[MetalMeasuring] Error, Colud't Receive Metal Measuring Air API.",
                                              spdlog::level::err, "[MetalMeasuring] Error, Could't Serialization JSON.",
                                              nullptr};
    const auto key = services::requirePortalKey(site);
    if (!key)
        return;
    services::fetchJson<MetalMeasuringResponse>(
        site, lines, requestUrl(date, metal, *key), {}, std::move(handler), [](const MetalMeasuringResponse &reply) {
            return services::countedLine("[MetalMeasuring] Success, Receive [", reply.metalService.totalCount,
                                         " Count] is Metal Measuring Air API.");
        },
        std::move(failed));
}

double transformUnitOfTime(const QString &dateStr)
{
    if (const auto moment = readDate(dateStr, QStringLiteral("yyyyMMddkkmmSS")))
        return double(moment->toMSecsSinceEpoch()) / 1000.0;
    SV_LOG_SITE(spdlog::level::err, __FILE__, __LINE__, "transformUnitOfTime(dateStr:)",
                "[MetalMeasuingDelegate] Error, Could't transform DateFormat.");
    return 0.0;
}

} // namespace sorvel
