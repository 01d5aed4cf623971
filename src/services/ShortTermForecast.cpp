// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ShortTermForecast.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace sorvel::kma {
namespace {

struct Row {
    const char *name;         // the operation in the path
    const char *service;      // the client in lines and records
    const char *function;     // the log's function
    int rows;                 // numOfRows: what one issue holds, with room
    const char *successPrefix;
    const char *successSuffix;
    const char *receiveLine;
    const char *decodingLine;
};

constexpr Row kRows[] = {
    {"getUltraSrtNcst", "UltraSrtNcst", "getUltraSrtNcst(nx:ny:baseDate:handler:)", 20, "[UltraSrtNcst] Success, Receive [",
     " Count] is Ultra Short-term Observation API.", "[UltraSrtNcst] Error, Couldn't Receive Ultra Short-term Observation API.",
     "[UltraSrtNcst] Error, Couldn't Decode Ultra Short-term Observation JSON."},
    {"getUltraSrtFcst", "UltraSrtFcst", "getUltraSrtFcst(nx:ny:baseDate:handler:)", 100, "[UltraSrtFcst] Success, Receive [",
     " Count] is Ultra Short-term Forecast API.", "[UltraSrtFcst] Error, Couldn't Receive Ultra Short-term Forecast API.",
     "[UltraSrtFcst] Error, Couldn't Decode Ultra Short-term Forecast JSON."},
    {"getVilageFcst", "VilageFcst", "getVilageFcst(nx:ny:baseDate:handler:)", 1000, "[VilageFcst] Success, Receive [",
     " Count] is Short-term Forecast API.", "[VilageFcst] Error, Couldn't Receive Short-term Forecast API.",
     "[VilageFcst] Error, Couldn't Decode Short-term Forecast JSON."},
};

const Row &row(Operation operation)
{
    return kRows[int(operation)];
}

// Every field of a row is a code, a number or an amount ("1.0mm 미만", "강수없음").
QString optional(json::Reader &r, const char *key)
{
    return r.optionalShortText(key).value_or(QString()).trimmed();
}

} // namespace

void decode(json::Reader &r, Item &out)
{
    out.baseDate = r.shortText("baseDate").trimmed();
    out.baseTime = r.shortText("baseTime").trimmed();
    out.category = r.shortText("category").trimmed();
    out.nx = r.integerOrText("nx");
    out.ny = r.integerOrText("ny");
    out.obsrValue = optional(r, "obsrValue");
    out.fcstDate = optional(r, "fcstDate");
    out.fcstTime = optional(r, "fcstTime");
    out.fcstValue = optional(r, "fcstValue");
}

QString operationName(Operation operation)
{
    return QString::fromLatin1(row(operation).name);
}

QString serviceName(Operation operation)
{
    return QString::fromLatin1(row(operation).service);
}

QDateTime latestIssue(Operation operation, const QDateTime &now)
{
    // The moment the issue must have been made by to be out now, floored to its schedule.
    const qint64 delay = operation == Operation::UltraShort ? 45 * 60 : 10 * 60;
    const QDateTime made = now.toTimeZone(Clock::seoulZone()).addSecs(-delay);
    QDate day = made.date();
    int hour = made.time().hour();
    int minute = 0;
    switch (operation) {
    case Operation::Nowcast:
        break;
    case Operation::UltraShort:
        minute = 30;
        break;
    case Operation::ShortTerm:
        if (hour < 2) {
            day = day.addDays(-1);
            hour = 23;
        } else {
            hour = (hour - 2) / 3 * 3 + 2;
        }
        break;
    }
    return QDateTime(day, QTime(hour, minute), Clock::seoulZone());
}

QDateTime previousIssue(Operation operation, const QDateTime &issue)
{
    return issue.toTimeZone(Clock::seoulZone()).addSecs(operation == Operation::ShortTerm ? -3 * 3600 : -3600);
}

QString requestUrl(const ServiceConfig &providers, Operation operation, GridPoint point, const QDateTime &issue, const QString &serviceKey, int page)
{
    const QDateTime local = issue.toTimeZone(Clock::seoulZone());
    return providers.portalBaseUrl + providers.kmaForecastPath + QLatin1Char('/') + operationName(operation)
           + QStringLiteral("?serviceKey=") + serviceKey + QStringLiteral("&pageNo=") + QString::number(page) + QStringLiteral("&numOfRows=")
           + QString::number(row(operation).rows)
           + QStringLiteral("&dataType=JSON&base_date=") + local.toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("&base_time=") + local.toString(QStringLiteral("HHmm")) + QStringLiteral("&nx=") + QString::number(point.nx)
           + QStringLiteral("&ny=") + QString::number(point.ny);
}

std::optional<Reply> decodeReply(const QJsonValue &value, QString *error)
{
    Reply reply;
    auto response = portal::decodeJsonOrNoData<Item>(value, &reply.noData, error);
    if (!response)
        return std::nullopt;
    reply.header = response->header;
    reply.items = std::move(response->body.items);
    reply.totalCount = response->body.totalCount;
    return reply;
}

namespace {

// An issue longer than a page (the short-term forecast's later issues reach a fifth day, well
// over a thousand rows) is read whole: the next pages, one after the other, up to kMaxPages.
constexpr int kMaxPages = 4;

struct IssueRead {
    ServiceConfig providers;
    Operation operation;
    GridPoint point;
    QDateTime issue;
    QString key;
    Reply reply;
    services::Handler<Reply> handler;
};

void finishIssue(const std::shared_ptr<IssueRead> &read)
{
    const Row &op = row(read->operation);
    SV_LOG_SITE(spdlog::level::info, __FILE__, __LINE__, op.function, services::countedLine(op.successPrefix, read->reply.items.size(), op.successSuffix));
    if (read->handler)
        read->handler(std::move(read->reply));
}

void readNextPage(const std::shared_ptr<IssueRead> &read, int page)
{
    const Row &op = row(read->operation);
    const qint64 have = read->reply.items.size();
    if (have >= read->reply.totalCount || page > kMaxPages || have < qint64(page - 1) * op.rows)
        return finishIssue(read);
    const services::CallSite site{__FILE__, __LINE__, op.function, op.service, services::Service::KmaForecast};
    const services::LogLines lines{op.receiveLine, spdlog::level::err, op.decodingLine, nullptr};
    services::fetch<Reply>(
        site, lines, requestUrl(read->providers, read->operation, read->point, read->issue, read->key, page), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeReply(response.json, error); },
        [read, page](services::Outcome<Reply> outcome) {
            if (!outcome) {
                if (read->handler)
                    read->handler(outcome.failure());
                return;
            }
            read->reply.items.append(std::move(outcome.value().items));
            readNextPage(read, page + 1);
        });
}

void requestIssue(const ServiceConfig &providers, Operation operation, GridPoint point, const QDateTime &issue, bool firstTry, services::Handler<Reply> handler)
{
    const Row &op = row(operation);
    const services::CallSite site{__FILE__, __LINE__, op.function, op.service, services::Service::KmaForecast};
    const services::LogLines lines{op.receiveLine, spdlog::level::err, op.decodingLine, nullptr};
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<Reply>(
        site, lines, requestUrl(providers, operation, point, issue, *key, 1), {}, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return decodeReply(response.json, error); },
        [providers, operation, point, issue, firstTry, key = *key, handler](services::Outcome<Reply> outcome) {
            if (outcome && outcome->noData && firstTry) {
                const Row &op = row(operation);
                SV_LOG_SITE(spdlog::level::info, __FILE__, __LINE__, op.function, services::countedLine(op.successPrefix, 0, op.successSuffix));
                requestIssue(providers, operation, point, previousIssue(operation, issue), false, handler);
                return;
            }
            if (!outcome) {
                if (handler)
                    handler(std::move(outcome));
                return;
            }
            auto read = std::make_shared<IssueRead>(IssueRead{providers, operation, point, issue, key, std::move(outcome).value(), handler});
            read->reply.issue = issue;
            readNextPage(read, 2);
        });
}

} // namespace

void request(const ServiceConfig &providers, Operation operation, GridPoint point, const QDateTime &now, services::Handler<Reply> handler)
{
    requestIssue(providers, operation, point, latestIssue(operation, now), true, std::move(handler));
}

// --- the values -----------------------------------------------------------------------------

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) >= 900.0)
        return std::nullopt;
    return value;
}

Amount readAmount(const QString &text, const QString &unit)
{
    Amount out;
    out.text = text.trimmed();
    out.unit = unit;
    static const QRegularExpression less(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*(mm|cm)\\s*미만$"));
    static const QRegularExpression range(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*~\\s*(\\d+(?:\\.\\d+)?)\\s*(mm|cm)$"));
    static const QRegularExpression atLeast(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*(mm|cm)\\s*이상$"));
    static const QRegularExpression exact(QStringLiteral("^(-?\\d+(?:\\.\\d+)?)\\s*(mm|cm)?$"));
    if (out.text.isEmpty() || out.text == QLatin1String("-")) {
        out.kind = Amount::Kind::Missing;
    } else if (out.text == QStringLiteral("강수없음") || out.text == QStringLiteral("적설없음")) {
        out.kind = Amount::Kind::None;
    } else if (const auto lm = less.match(out.text); lm.hasMatch()) {
        out.kind = Amount::Kind::Less;
        out.high = lm.captured(1).toDouble();
        out.unit = lm.captured(2);
    } else if (const auto rm = range.match(out.text); rm.hasMatch()) {
        out.kind = Amount::Kind::Range;
        out.low = rm.captured(1).toDouble();
        out.high = rm.captured(2).toDouble();
        out.unit = rm.captured(3);
    } else if (const auto am = atLeast.match(out.text); am.hasMatch()) {
        out.kind = Amount::Kind::AtLeast;
        out.low = am.captured(1).toDouble();
        out.unit = am.captured(2);
    } else if (const auto em = exact.match(out.text); em.hasMatch()) {
        const auto value = number(em.captured(1));
        if (!value || *value < 0) {
            out.kind = Amount::Kind::Missing;
        } else if (*value == 0.0) {
            out.kind = Amount::Kind::None;
        } else {
            out.kind = Amount::Kind::Exact;
            out.low = out.high = *value;
            if (!em.captured(2).isEmpty())
                out.unit = em.captured(2);
        }
    } else {
        out.kind = Amount::Kind::Words;
    }
    return out;
}

namespace {

// 1 → "1", 2.5 → "2.5": an amount has at most one decimal.
QString compact(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : fixedText(value, 1);
}

} // namespace

QString shortText(const Amount &amount)
{
    switch (amount.kind) {
    case Amount::Kind::None:
    case Amount::Kind::Missing:
        return {};
    case Amount::Kind::Less:
        return QStringLiteral("~") + compact(amount.high) + amount.unit;
    case Amount::Kind::Range:
        return compact(amount.low) + QLatin1Char('~') + compact(amount.high) + amount.unit;
    case Amount::Kind::AtLeast:
        return compact(amount.low) + amount.unit + QLatin1Char('+');
    case Amount::Kind::Exact:
        return compact(amount.low) + amount.unit;
    case Amount::Kind::Words:
        return amount.text;
    }
    return {};
}

} // namespace sorvel::kma
