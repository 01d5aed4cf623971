// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "services/PortalEnvelope.h"

#include <QDateTime>
#include <QMap>

#include <array>
#include <functional>
#include <optional>

// The weather service's daily indices of today (public data portal, JSON): the UV index,
// issued every three hours with a value for each 3-hour step, and the pollen risk of oak, pine
// and weeds, issued at 06 and 18 in their seasons. One implementation with a row per operation.
namespace sorvel::living {

enum class Index { UV, OakPollen, PinePollen, WeedsPollen };
inline constexpr std::array<Index, 4> kIndexes{Index::UV, Index::OakPollen, Index::PinePollen, Index::WeedsPollen};

struct Operation {
    const char *service;       // the client's name in lines and failure records: "UVIndex"
    const char *path;          // below the portal's base address; nullptr: the configured UV path
    const char *successPrefix; // "[UVIndex] Success, Receive ["
    const char *successSuffix; // " Count] is UV Index API."
    const char *receiveLine;
    const char *decodingLine;
};
const Operation &operation(Index index);

// One row. UV rows carry the steps h0, h3, … h75 (texts, empty when not given); pollen rows
// today, tomorrow and dayaftertomorrow (today is empty after the 18 o'clock issue).
struct Item {
    QString code;
    QString areaNo;
    QString date; // the issue, yyyyMMddHH
    QMap<int, QString> steps;
    QString today;
    QString tomorrow;
    QString dayAfterTomorrow;
};

struct Reply {
    portal::Header header;
    QList<Item> items;
    qint64 totalCount = 0;
    // The service's answers that are no failure: 99, out of the index's season; 03, no data for
    // this issue yet (the client then asks for the issue before).
    bool outOfSeason = false;
    bool noData = false;
    QDateTime issue; // the issue asked for
};

// The latest issue at or before `now`, in Asia/Seoul whatever the machine's zone: UV every
// three hours (00, 03, … 21), pollen at 06 and 18 (before 06, the previous day's 18).
QDateTime latestIssue(Index index, const QDateTime &now);
QDateTime previousIssue(Index index, const QDateTime &issue);
// yyyyMMddHH in Asia/Seoul.
QString issueText(const QDateTime &issue);
// The calendar day in Asia/Seoul: the "today" the service's days count from.
QDate seoulDate(const QDateTime &moment);

// The URL, or nothing when the area code cannot be encoded.
std::optional<QString> requestUrl(const ServiceConfig &providers, Index index, const QString &areaCode, const QDateTime &issue, const QString &serviceKey);
std::optional<Reply> decodeReply(Index index, const QJsonValue &reply, QString *error = nullptr);

// Asks for the latest issue; when the service has no data for it yet (03), once more for the
// issue before. The handler gets the reply (also an out-of-season one) or the failure.
void request(const ServiceConfig &providers, Index index, const QString &areaCode, const QDateTime &now, services::Handler<Reply> handler);

// Today, tomorrow and the day after (Asia/Seoul) of a row: for UV the largest step that falls
// in that day, counted from the row's issue; for pollen the three values. Nothing where no
// value is given.
std::array<std::optional<qint64>, 3> days(Index index, const Item &item, const QDate &today);

} // namespace sorvel::living
