// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/JsonReader.h"
#include "services/Outcome.h"
#include "services/PortalEnvelope.h"

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The weather service's typhoon bulletins (태풍정보, TyphoonInfoService): each typhoon's newest
// position, strength and winds (getTyphoonInfo), and the forecast track of a bulletin
// (getTyphoonFcst). Bulletins come about four times a day, three-hourly when one is close.
namespace sorvel::typhoons {

// One bulletin of one typhoon.
struct Bulletin {
    qint64 number = 0;   // typSeq: the year's number ("제11호")
    QDateTime issued;    // tmFc, yyyyMMddHHmm in Seoul
    qint64 sequence = 0; // tmSeq
    QDateTime at;        // typTm: the time of the position
    double latitude = 0.0, longitude = 0.0;
    QString location;    // typLoc: "서귀포 남남서쪽 약 300 km 부근 해상"
    QString direction;   // typDir: "북북동"
    std::optional<double> speedKmh;   // typSp
    std::optional<double> pressure;   // typPs, hPa
    std::optional<double> windSpeed;  // typWs, m/s
    std::optional<double> radius15Km; // typ15: the radius of winds of 15 m/s
    std::optional<double> radius25Km; // typ25
    QString name;        // typName: "힌남노"
    QString nameEn;      // typEn: "HINNAMNOR"
    QString remark;      // rem
};
void decode(json::Reader &r, Bulletin &out);

// A point of a bulletin's forecast track.
struct TrackPoint {
    QDateTime at;
    double latitude = 0.0, longitude = 0.0;
    std::optional<double> pressure, windSpeed;
    std::optional<double> radius15Km;
    std::optional<double> radiusLikelyKm; // radPr: the 70 % probability radius
};
// Reads either spelling of the point's fields (tm, lat, lon, … or typTm, typLat, typLon, …).
void decode(json::Reader &r, TrackPoint &out);

struct Reply {
    portal::Header header;
    QList<Bulletin> items;
    bool noData = false; // code 03: no typhoon in the days asked
};
struct TrackReply {
    portal::Header header;
    QList<TrackPoint> points;
    bool noData = false;
};

// The bulletins of the two days before `today` and `today` (Asia/Seoul).
QString infoUrl(const ServiceConfig &providers, const QDate &today, const QString &serviceKey);
// The forecast track of the typhoon `number` in its bulletin issued at `issued`.
QString trackUrl(const ServiceConfig &providers, const QDateTime &issued, qint64 number, const QString &serviceKey);
std::optional<Reply> decodeReply(const QJsonValue &reply, QString *error = nullptr);
std::optional<TrackReply> decodeTrack(const QJsonValue &reply, QString *error = nullptr);
void request(const ServiceConfig &providers, const QDate &today, services::Handler<Reply> handler);
void requestTrack(const ServiceConfig &providers, const Bulletin &bulletin, services::Handler<TrackReply> handler);

// The newest bulletin of each typhoon, by number.
QList<Bulletin> latestBulletins(const QList<Bulletin> &bulletins);

} // namespace sorvel::typhoons
