// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/WaterQualityList.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

#include <cstdio>

namespace sorvel {
double lenientDecimal(const std::optional<QJsonValue> &value, QString *reason)
{
    if (!value)
        return 0.0;
    if (value->isDouble())
        return value->toDouble();
    if (value->isString()) {
        const QString text = value->toString();
        if (const auto number = xml::readDecimal(text))
            return *number;
        const QString word = text.trimmed();
        if (reason && !word.isEmpty() && word != QLatin1String("-"))
            *reason = word;
    }
    return 0.0;
}

void decode(json::Reader &r, WaterQualityList::WaterQualityListItem &out)
{
    out.clUnit = r.text("clUnit");
    out.clVal = lenientDecimal(r.raw("clVal"), &out.clReason);
    out.fcltyAddr = r.text("fcltyAddr");
    out.fcltyMngNm = r.text("fcltyMngNm");
    // Code fields come as numbers or as texts of digits.
    out.fcltyMngNo = r.integerOrText("fcltyMngNo");
    out.liIndDivName = r.text("liIndDivName");
    out.no = r.integerOrText("no");
    out.occrrncDt = r.integerOrText("occrrncDt");
    out.phUnit = r.text("phUnit");
    out.phVal = lenientDecimal(r.raw("phVal"), &out.phReason);
    out.tbUnit = r.text("tbUnit");
    out.tbVal = lenientDecimal(r.raw("tbVal"), &out.tbReason);
}

QString WaterQualityList::requestUrl(const ServiceConfig &providers, const QDateTime &beginDate, const QDateTime &endDate, qint64 fcode,
                                     const QString &serviceKey)
{
    const QString pattern = QStringLiteral("yyyy-MM-dd");
    return providers.portalBaseUrl + QStringLiteral("/B500001/rwis/waterQuality/list")
           + QStringLiteral("?serviceKey=") + serviceKey + QStringLiteral("&stDt=") + formatDate(beginDate, pattern)
           + QStringLiteral("&stTm=00") + QStringLiteral("&edDt=") + formatDate(endDate, pattern)
           + QStringLiteral("&edTm=24") + QStringLiteral("&fcltyMngNo=&sujCode=") + QString::number(fcode)
           + QStringLiteral("&liIndDiv=1&numOfRows=50&pageNo=1&_type=json");
}

std::optional<WaterQualityList::WaterQualityListResponse> WaterQualityList::decodeReply(const QJsonValue &reply,
                                                                                        QString *error)
{
    return portal::decodeJson<WaterQualityListItem>(reply, error, 50); // the rows asked
}

void WaterQualityList::getWaterQualityList(const ServiceConfig &providers, const QDateTime &beginDate, const QDateTime &endDate, qint64 fcode,
                                           services::Handler<WaterQualityListResponse> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__,
                                             "getWaterQualityList(beginDate:endDate:fcode:handler:)", "WaterQualityList", services::Service::Water};
    static constexpr services::LogLines lines{"[WaterQualityList] Error, Colud't Receive WaterQualityList API.",
                                              spdlog::level::err,
                                              "[WaterQualityList] Error, Could't Serialization JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<WaterQualityListResponse>(
        site, lines, requestUrl(providers, beginDate, endDate, fcode, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) {
            auto decoded = decodeReply(response.json, error);
            if (!decoded) {
                // Printed to standard output beside the log, as a line of its own; the same
                // reason goes into the failure record.
                std::printf("WaterQualityList: the reply does not fit: %s\n", error->toUtf8().constData());
                std::fflush(stdout);
            }
            return decoded;
        },
        std::move(handler), [](const WaterQualityListResponse &reply) {
            return services::countedLine("[WaterQualityList] Success, Receive [", reply.body.totalCount,
                                         " Count] is WaterQualityList API.");
        });
}

} // namespace sorvel
