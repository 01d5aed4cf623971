// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/JsonReader.h"
#include "services/Outcome.h"
#include "services/PortalEnvelope.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The weather service's mid-term forecast (중기예보, MidFcstInfoService): the sky and the chance
// of rain by land region (getMidLandFcst), the lows and highs by temperature city (getMidTa),
// for the days after the short-term forecast's, issued at 06:00 and 18:00 in Seoul.
namespace sorvel::midterm {

enum class Operation { Land, Temperature };

// One day of an issue: its offset from the issue's date (day N is that date plus N days).
// A day with a morning and an afternoon has both halves; the later days have one value.
struct LandDay {
    int offset = 0;
    std::optional<QString> skyMorning, skyAfternoon, sky; // "구름많음", "흐리고 비"
    std::optional<int> rainMorning, rainAfternoon, rain;  // per cent
};
struct TemperatureDay {
    int offset = 0;
    std::optional<double> minimum, maximum; // °C
};
struct LandItem {
    QString regId;
    QList<LandDay> days; // by offset, only those the item has
};
struct TemperatureItem {
    QString regId;
    QList<TemperatureDay> days;
};
// Each item's fields are read for whatever days it carries (wf4Am …, taMin5 …): the first day
// moves with the service's rules and is never assumed.
void decode(json::Reader &r, LandItem &out);
void decode(json::Reader &r, TemperatureItem &out);

struct Reply {
    portal::Header header;
    QDateTime issue; // the issue it is of (06:00 or 18:00 in Seoul)
    QString regionId; // the item's regId
    QList<LandDay> land;
    QList<TemperatureDay> temperatures;
    bool noData = false; // neither the newest issue nor the one before had the region
};

QString operationName(Operation operation);
// The newest issue out at `now` (in Seoul, whatever the machine's zone), and the one before.
QDateTime latestIssue(const QDateTime &now);
QDateTime previousIssue(const QDateTime &issue);
QString requestUrl(const ServiceConfig &providers, Operation operation, const QString &regionId, const QDateTime &issue, const QString &serviceKey);
// A reply of either operation; code 03 and an empty list as noData.
std::optional<Reply> decodeReply(Operation operation, const QJsonValue &reply, QString *error = nullptr);

// Asks for the region's newest issue out at `now`; before it is out (03, or no item), once more
// for the issue before.
void request(const ServiceConfig &providers, Operation operation, const QString &regionId, const QDateTime &now, services::Handler<Reply> handler);

} // namespace sorvel::midterm
