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

// The weather service's earthquake notices (지진정보, EqkInfoService/getEqkMsg): every report of
// the last days, in Korea and abroad, as the service's own notice (minutes after the quake; not
// the early warning).
namespace sorvel::quakes {

// The kinds of report (fcTp).
enum Kind {
    Foreign = 2,           // 국외지진정보
    Domestic = 3,          // 국내지진정보
    DomesticAgain = 5,     // 국내지진정보(재통보)
    EarlyWarning = 11,     // 국내지진조기경보
    ForeignEarlyWarning = 12, // 국외지진조기경보
    EarlyAnalysis = 13,    // 조기경보정밀분석
    QuickReport = 14,      // 지진속보(조기분석)
};

// One report of one quake.
struct Report {
    int kind = 0;
    QDateTime reported; // tmFc, yyyyMMddHHmm in Seoul
    qint64 sequence = 0; // tmSeq
    QDateTime at;       // tmEqk, yyyyMMddHHmmss in Seoul: the quake itself, which its reports share
    std::optional<double> latitude, longitude;
    QString location;   // "충북 괴산군 북동쪽 11km 지역"
    std::optional<double> magnitude;
    std::optional<double> depthKm;
    QString intensity;  // inT: "최대진도 Ⅴ(충북),Ⅳ(경북),Ⅲ(강원,경기,대전)"
    QString remark;     // rem
    QString stationId;  // stnId

    bool isDomestic() const;
    // An analysed report (국내지진정보 and its repeat) over the quick ones.
    bool isAnalysed() const;
};

// Reads one report: numbers as numbers or texts; the quake's time required.
void decode(json::Reader &r, Report &out);

struct Reply {
    portal::Header header;
    QList<Report> items;
    bool noData = false; // code 03: no quake in the days asked
};

// The days asked: the two before `today` and `today` (Asia/Seoul), the most the service takes.
QString requestUrl(const ServiceConfig &providers, const QDate &today, const QString &serviceKey);
std::optional<Reply> decodeReply(const QJsonValue &reply, QString *error = nullptr);
void request(const ServiceConfig &providers, const QDate &today, services::Handler<Reply> handler);

// One report per quake (by its time): the newest, an analysed one over a quick one; newest quake
// first.
QList<Report> latestReports(const QList<Report> &reports);

} // namespace sorvel::quakes
