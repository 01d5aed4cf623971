// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "core/KmaGrid.h"
#include "services/Outcome.h"
#include "services/PortalEnvelope.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The weather service's short-term forecast (public data portal, JSON, with the portal key),
// asked for a grid point: the observation of the hour, the ultra-short forecast of the next six
// hours, and the short-term forecast to the third day. One client with a row per operation.
namespace sorvel::kma {

enum class Operation {
    Nowcast,    // getUltraSrtNcst: the observation, every hour at HH00, out about HH:10
    UltraShort, // getUltraSrtFcst: the next six hours, every hour at HH30, out about HH:45
    ShortTerm,  // getVilageFcst: to the third day, at 02, 05, … 23 o'clock, out about ten minutes later
};
inline constexpr Operation kOperations[] = {Operation::Nowcast, Operation::UltraShort, Operation::ShortTerm};

// The operation's name in its path: "getVilageFcst".
QString operationName(Operation operation);
// The client's name in log lines and failure records: "UltraSrtNcst", "UltraSrtFcst", "VilageFcst".
QString serviceName(Operation operation);

// One row: a category's value for one hour (forecasts) or for the hour observed (observations).
// Every value is the service's text.
struct Item {
    QString baseDate;  // yyyyMMdd
    QString baseTime;  // HHmm
    QString category;  // "TMP", "SKY", "PTY", "POP", "PCP", …
    qint64 nx = 0;
    qint64 ny = 0;
    QString obsrValue; // observations
    QString fcstDate;  // forecasts: yyyyMMdd
    QString fcstTime;  // HHmm
    QString fcstValue;
};

struct Reply {
    portal::Header header;
    QList<Item> items;
    qint64 totalCount = 0;
    // The service has nothing for the issue asked (code 03, or a page without rows): it is not
    // out yet, or was never published.
    bool noData = false;
    QDateTime issue; // the issue the rows are of (Asia/Seoul)
};

// The newest issue that is out at `now`, in Asia/Seoul whatever the machine's zone, and the one
// before an issue.
QDateTime latestIssue(Operation operation, const QDateTime &now);
QDateTime previousIssue(Operation operation, const QDateTime &issue);

QString requestUrl(const ServiceConfig &providers, Operation operation, GridPoint point, const QDateTime &issue, const QString &serviceKey, int page = 1);
// The reply; code 03 and an empty page as a reply with noData; any other code but 00 does not
// decode (the failure is then the provider's code and message).
std::optional<Reply> decodeReply(const QJsonValue &reply, QString *error = nullptr);

// Asks for the newest issue out at `now`; when the service has nothing for it yet, once more for
// the issue before. The handler gets the reply (noData when neither had rows) or the failure.
void request(const ServiceConfig &providers, Operation operation, GridPoint point, const QDateTime &now, services::Handler<Reply> handler);

// --- the values -----------------------------------------------------------------------------

// A number, or nothing where the service says missing (at or beyond ±900) or writes no number.
std::optional<double> number(const QString &text);

// A rain or snow amount as the service writes it: "강수없음", "1.0mm 미만", "30.0~50.0mm",
// "50.0mm 이상", "6.2" (observations), "적설없음", "1.0cm 미만", and on the furthest days
// words such as "약한 비".
struct Amount {
    enum class Kind { None, Less, Range, AtLeast, Exact, Words, Missing };
    Kind kind = Kind::Missing;
    double low = 0.0;
    double high = 0.0;
    QString unit; // "mm", "cm"
    QString text; // the service's text, trimmed
    bool isSome() const { return kind == Kind::Less || kind == Kind::Range || kind == Kind::AtLeast || kind == Kind::Exact || kind == Kind::Words; }
};
// `unit` is the one a bare number is in ("mm" for rain, "cm" for snow).
Amount readAmount(const QString &text, const QString &unit);
// The amount in a few characters: "~1mm", "30~50mm", "50mm+", "6.2mm", the words; empty for none
// or missing.
QString shortText(const Amount &amount);

} // namespace sorvel::kma
