// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "services/PortalEnvelope.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace sorvel {

// The health-weather index service (public data portal, HealthWthrIdxService): one index for
// an administrative area, for today, tomorrow and the day after. The food-poisoning and
// common-cold clients are this one implementation with different paths and log texts.
namespace health {

using Header = portal::Header;
// One row; the three index values stay texts.
struct Attribute {
    QString code;
    QString areaNo;
    QString date;
    QString today;
    QString tomorrow;
    QString theDayAfterTomorrow;
};
struct Item {
    QList<Attribute> item;
};
struct Body {
    QString dataType;
    Item items;
    qint64 pageNo = 0;
    qint64 numOfRows = 0;
    qint64 totalCount = 0;
};
struct Result {
    Header header;
    Body body;
};
struct Response {
    Result response;
};

// What tells the twins apart.
struct Service {
    const char *file;            // source file named in the log lines, and the service of its failures
    const char *path;            // service path
    const char *successPrefix;   // "[X] Success, Receive ["
    const char *successSuffix;   // " Count] is ... API."
    const char *receiveLine;
    const char *decodingLine;
};

void request(const ServiceConfig &providers, const Service &service, const QString &areaCode, const QDateTime &currentDate,
             services::Handler<Response> handler);
// The URL, or nothing when the area code cannot be encoded.
std::optional<QString> requestUrl(const ServiceConfig &providers, const Service &service, const QString &areaCode, const QDateTime &currentDate,
                                  const QString &serviceKey);
std::optional<Response> decodeReply(const QJsonValue &reply, QString *error = nullptr);

// The query every index operation of the weather service takes, below the portal's base address:
// the key, one page of ten in JSON, the area code (encoded as one query value) and the issue time
// written yyyyMMddHH. Nothing when the area code cannot be encoded.
std::optional<QString> indexUrl(const ServiceConfig &providers, const QString &path, const QString &areaCode, const QString &time, const QString &serviceKey);

} // namespace health

class FoodPoisoning
{
public:
    using FoodPoisoningResponse = health::Response;
    using FoodPoisoningResult = health::Result;
    using FoodPoisoningHeader = health::Header;
    using FoodPoisoningBody = health::Body;
    using FoodPoisoningItem = health::Item;
    using FoodPoisoningAttribute = health::Attribute;
    static const health::Service service;

    static void getFoodPoisoningIdx(const ServiceConfig &providers, const QString &areaCode, const QDateTime &currentDate,
                                    services::Handler<FoodPoisoningResponse> handler)
    {
        health::request(providers, service, areaCode, currentDate, std::move(handler));
    }
};

class CommonCold
{
public:
    using CommonColdResponse = health::Response;
    using CommonColdResult = health::Result;
    using CommonColdHeader = health::Header;
    using CommonColdBody = health::Body;
    using CommonColdItem = health::Item;
    using CommonColdAttribute = health::Attribute;
    static const health::Service service;

    // The operation carries the same name as the food-poisoning one.
    static void getFoodPoisoningIdx(const ServiceConfig &providers, const QString &areaCode, const QDateTime &currentDate,
                                    services::Handler<CommonColdResponse> handler)
    {
        health::request(providers, service, areaCode, currentDate, std::move(handler));
    }
};

} // namespace sorvel
