// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"
#include "services/PortalEnvelope.h"

#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The weather service's warnings (기상특보) by warning zone (public data portal, JSON, with the
// portal key): every announcement made for a zone over a few days, as issued, at any hour. What
// is in force is read from them (dashboard/WeatherWarnings.h).
namespace sorvel::warnings {

// One announcement: a kind of warning (warnVar) at a level (warnStress) for a zone, what it
// does (command), and whether it was itself called off (cancel).
struct Announcement {
    QString areaCode;   // the zone: "L1100000"
    QString areaName;   // "서울"
    int warnVar = 0;    // 1 강풍, 2 호우, 3 한파, 4 건조, 5 폭풍해일, 6 풍랑, 7 태풍, 8 대설, 9 황사, 12 폭염
    int warnStress = 0; // 0 주의보, 1 경보
    int command = 0;    // 1 발표, 2 대치, 3 해제, 4 대치해제, 5 연장, 6 변경, 7 변경해제
    int cancel = 0;     // 1: this announcement was called off
    QString startTime;  // yyyyMMddHHmm, or empty ("0") when not given
    QString endTime;
    QString allEndTime;
    QString stnId;      // the office that announced it
    QString tmFc;       // yyyyMMddHHmm: when it was announced
    qint64 tmSeq = 0;   // the office's running number

    // What tells one announcement from another (a notification is sent once per announcement).
    QString identity() const;
};

// Reads one announcement (the service's row, or the cache's copy of it): texts bounded, codes
// and times as numbers or texts of digits; a failure on the reader when it does not fit.
void decode(json::Reader &r, Announcement &out);

struct Reply {
    portal::Header header;
    QList<Announcement> items;
    bool noData = false; // code 03: nothing was announced for the zone in those days
};

// The days asked: from two days before `today` to `today` (Asia/Seoul).
QString requestUrl(const ServiceConfig &providers, const QString &zone, const QDate &today, const QString &serviceKey);
// The reply; code 03 (no data) is a reply without rows; any other code but 00 does not decode
// (the failure is then the provider's code and message). Numbers may come as numbers or as texts.
std::optional<Reply> decodeReply(const QJsonValue &reply, QString *error = nullptr);
// Asks for the zone's announcements of the last days. `zone` is one of the zone table's codes.
void request(const ServiceConfig &providers, const QString &zone, const QDate &today, services::Handler<Reply> handler);

} // namespace sorvel::warnings
