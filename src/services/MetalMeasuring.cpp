// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/MetalMeasuring.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

#include <algorithm>
#include <memory>

namespace sorvel {

std::optional<MetalMeasuring::MeasuringStation> MetalMeasuring::station(qint64 rawValue)
{
    if (rawValue < 1 || rawValue > qint64(allCases.size()))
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
    out.setSDate(r.text("SDATE"));
    out.stationCode = r.integer("STATIONCODE");
    out.itemCode = r.text("ITEMCODE");
    out.timeCode = r.text("TIMECODE");
    out.value = r.decimal("VALUE");
}

void decode(json::Reader &r, MetalMeasuring::MetalMeasuringService &out)
{
    out.header = r.record<MetalMeasuring::MetalMeasuringHeader>("header");
    out.item = r.list<MetalMeasuring::MetalMeasuringItem>("item", MetalMeasuring::kRowsPerPage); // a page's rows
    out.numOfRows = r.integer("numOfRows");
    out.pageNo = r.integer("pageNo");
    out.totalCount = r.integer("totalCount");
    out.rows = r.optionalInteger("rows");
}

void decode(json::Reader &r, MetalMeasuring::MetalMeasuringResponse &out)
{
    out.metalService = r.record<MetalMeasuring::MetalMeasuringService>("MetalService");
}

QString MetalMeasuring::requestUrl(const ServiceConfig &providers, const QDateTime &date, Metal metal, const QString &serviceKey, int pageNo)
{
    return providers.portalBaseUrl + QStringLiteral("/1480523/MetalMeasuringResultService/MetalService?")
           + QStringLiteral("serviceKey=") + serviceKey + QStringLiteral("&pageNo=") + QString::number(pageNo)
           + QStringLiteral("&numOfRows=") + QString::number(kRowsPerPage) + QStringLiteral("&resultType=JSON")
           + QStringLiteral("&date=") + formatDate(date, QStringLiteral("yyyyMMdd")) + QStringLiteral("&itemcode=")
           + (metal == Metal::Code90319 ? QStringLiteral("90319") : QStringLiteral("90303")) + QStringLiteral("&timecode=RH02");
}

std::optional<MetalMeasuring::MetalMeasuringResponse> MetalMeasuring::decodeReply(const QJsonValue &reply, QString *error)
{
    return json::decodeDocument<MetalMeasuringResponse>(reply, error);
}

namespace {

constexpr services::CallSite kSite{__FILE__, __LINE__, "measuringMetalAir(const ServiceConfig &providers, date:metal:handler:)", "MetalMeasuring", services::Service::Metal};
// No success line per page: one is written when the whole day is in.
constexpr services::LogLines kLines{"[MetalMeasuring] Error, Colud't Receive Metal Measuring Air API.",
                                    spdlog::level::err, "[MetalMeasuring] Error, Could't Serialization JSON.", nullptr};

// One day being read: the first page, then the others side by side (within the per-host
// connection limit), put together in page order once all are in.
struct DayRead {
    QDateTime date;
    MetalMeasuring::Metal metal = MetalMeasuring::Metal::Lead;
    ServiceConfig providers;
    QString key;
    int pages = 1;
    int outstanding = 0;
    bool done = false;
    MetalMeasuring::MetalMeasuringResponse day;
    QList<QList<MetalMeasuring::MetalMeasuringItem>> later; // pages 2 … pages
    services::Handler<MetalMeasuring::MetalMeasuringResponse> handler;
    // The outcome, once: the first page that fails ends the call.
    void finish(services::Outcome<MetalMeasuring::MetalMeasuringResponse> outcome)
    {
        if (done)
            return;
        done = true;
        if (handler)
            handler(std::move(outcome));
    }
};

void readPage(const std::shared_ptr<DayRead> &state, int pageNo)
{
    const QString url = MetalMeasuring::requestUrl(state->providers, state->date, state->metal, state->key, pageNo);
    services::fetchJson<MetalMeasuring::MetalMeasuringResponse>(
        kSite, kLines, url, {},
        [state, pageNo](services::Outcome<MetalMeasuring::MetalMeasuringResponse> outcome) {
            if (state->done)
                return; // another page failed already
            if (!outcome) {
                state->finish(outcome.failure());
                return;
            }
            MetalMeasuring::MetalMeasuringResponse reply = std::move(outcome).value();
            if (pageNo == 1) {
                const qint64 perPage = reply.metalService.numOfRows > 0 ? reply.metalService.numOfRows
                                                                        : MetalMeasuring::kRowsPerPage;
                const qint64 total = std::max<qint64>(reply.metalService.totalCount, 0);
                const qint64 pages = std::max<qint64>(1, (total + perPage - 1) / perPage);
                if (pages > MetalMeasuring::kMaxPages) {
                    state->finish(services::writeFailure(
                        kSite, spdlog::level::err, kLines.decoding, services::Failure::Kind::Decoding,
                        QStringLiteral("totalCount %1 at %2 rows a page needs %3 pages, more than %4")
                            .arg(total).arg(perPage).arg(pages).arg(MetalMeasuring::kMaxPages)));
                    return;
                }
                state->pages = int(pages);
                state->day = std::move(reply);
                if (pages > 1) {
                    state->later.resize(pages - 1);
                    state->outstanding = int(pages - 1);
                    for (int next = 2; next <= pages; ++next)
                        readPage(state, next);
                    return;
                }
            } else {
                state->later[pageNo - 2] = std::move(reply.metalService.item);
                if (--state->outstanding > 0)
                    return;
                for (const auto &page : state->later)
                    state->day.metalService.item.append(page);
            }
            SV_LOG_SITE(spdlog::level::info, kSite.file, kSite.line, kSite.operation,
                        services::countedLine("[MetalMeasuring] Success, Receive [", state->day.metalService.totalCount,
                                              " Count] is Metal Measuring Air API."));
            state->finish(std::move(state->day));
        });
}

} // namespace

void MetalMeasuring::measuringMetalAir(const ServiceConfig &providers, const QDateTime &date, Metal metal, services::Handler<MetalMeasuringResponse> handler)
{
    const auto key = services::requirePortalKey(kSite, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    auto state = std::make_shared<DayRead>();
    state->date = date;
    state->metal = metal;
    state->providers = providers;
    state->key = *key;
    state->handler = std::move(handler);
    readPage(state, 1);
}

void MetalMeasuring::MetalMeasuringItem::setSDate(const QString &text)
{
    sDate = text;
    measuredAt = readDate(text, QStringLiteral("yyyyMMddkkmmSS")).value_or(QDateTime());
}

double measuredSeconds(const QString &dateStr)
{
    MetalMeasuring::MetalMeasuringItem item;
    item.setSDate(dateStr);
    return measuredSeconds(item);
}

double measuredSeconds(const MetalMeasuring::MetalMeasuringItem &item)
{
    if (item.measuredAt.isValid())
        return double(item.measuredAt.toMSecsSinceEpoch()) / 1000.0;
    SV_LOG_SITE(spdlog::level::err, __FILE__, __LINE__, "transformUnitOfTime(dateStr:)",
                "[MetalMeasuingDelegate] Error, Could't transform DateFormat.");
    return 0.0;
}

} // namespace sorvel
