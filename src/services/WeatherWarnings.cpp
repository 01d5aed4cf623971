// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/WeatherWarnings.h"

#include "core/ServiceConfig.h"
#include "core/UrlText.h"
#include "services/KmaTimes.h"
#include "services/ServiceCall.h"

#include <QJsonObject>

#include <algorithm>

namespace sorvel::warnings {
namespace {

// The announcements one request asks for (a zone's few days hold a few dozen at most), and the
// most a reply is read for.
constexpr int kRows = 100;

// A code that may be absent: 0.
int codeOf(json::Reader &r, const char *key)
{
    const auto value = r.raw(key);
    if (!value || value->isNull())
        return 0;
    const qint64 code = r.integerOrText(key);
    return code >= 0 && code < 1000 ? int(code) : 0;
}

} // namespace

void decode(json::Reader &r, Announcement &out)
{
    out.areaCode = r.shortText("areaCode").trimmed();
    out.areaName = r.optionalShortText("areaName").value_or(QString()).trimmed();
    out.warnVar = int(std::clamp<qint64>(r.integerOrText("warnVar"), 0, 1000));
    out.warnStress = codeOf(r, "warnStress");
    out.command = int(std::clamp<qint64>(r.integerOrText("command"), 0, 1000));
    out.cancel = codeOf(r, "cancel");
    out.startTime = kma_times::digits(r, "startTime");
    out.endTime = kma_times::digits(r, "endTime");
    out.allEndTime = kma_times::digits(r, "allEndTime");
    out.stnId = kma_times::digits(r, "stnId");
    out.tmFc = kma_times::digits(r, "tmFc");
    if (out.tmFc.size() != 12)
        r.fail(QStringLiteral("tmFc: not yyyyMMddHHmm"));
    out.tmSeq = r.raw("tmSeq") && !r.raw("tmSeq")->isNull() ? std::clamp<qint64>(r.integerOrText("tmSeq"), 0, 1000000000) : 0;
}

QString Announcement::identity() const
{
    return QStringList{areaCode, QString::number(warnVar), QString::number(warnStress), QString::number(command), tmFc,
                       QString::number(tmSeq)}
        .join(QLatin1Char('|'));
}

QString requestUrl(const ServiceConfig &providers, const QString &zone, const QDate &today, const QString &serviceKey)
{
    return providers.portalBaseUrl + providers.kmaWarningPath + QStringLiteral("?serviceKey=") + serviceKey
           + QStringLiteral("&numOfRows=") + QString::number(kRows) + QStringLiteral("&pageNo=1&dataType=JSON&fromTmFc=") + today.addDays(-2).toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("&toTmFc=") + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("&areaCode=")
           + encodeQueryValue(zone).value_or(QString());
}

std::optional<Reply> decodeReply(const QJsonValue &value, QString *error)
{
    Reply reply;
    auto response = portal::decodeJsonOrNoData<Announcement>(value, &reply.noData, error, kRows);
    if (!response)
        return std::nullopt;
    reply.header = response->header;
    reply.items = std::move(response->body.items);
    return reply;
}

void request(const ServiceConfig &providers, const QString &zone, const QDate &today, services::Handler<Reply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getPwnCd(areaCode:handler:)", "WthrWrnInfo", services::Service::KmaWarning};
    static constexpr services::LogLines lines{"[WthrWrnInfo] Error, Couldn't Receive Weather Warning API.", spdlog::level::err,
                                              "[WthrWrnInfo] Error, Couldn't Decode Weather Warning JSON.", nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<Reply>(
        site, lines, requestUrl(providers, zone, today, *key), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeReply(response.json, error); }, std::move(handler),
        [](const Reply &reply) { return services::countedLine("[WthrWrnInfo] Success, Receive [", reply.items.size(), " Count] is Weather Warning API."); });
}

} // namespace sorvel::warnings
