// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "core/Coordinate.h"
#include "services/Outcome.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// Finding a place by its name or address (Kakao Local: keyword.json for places such as 강남역
// and 마포구청, address.json for road-name and lot-number addresses), with the Kakao REST key and
// counted against the Kakao service's quota like its other calls.
namespace sorvel::place_search {

// One place a search found.
struct Candidate {
    enum class Kind { Place, Address, Coordinate };
    QString name;    // "마포구청", or the address for an address
    QString address; // the road-name address when there is one, else the lot-number one
    Coordinate position;
    QString category;                // "공공기관"; empty for addresses
    std::optional<double> distanceM; // from the place the search ranks near, when it gave one
    Kind kind = Kind::Place;
    friend bool operator==(const Candidate &, const Candidate &) = default;
};
QString kindName(Candidate::Kind kind); // "place", "address", "coordinate"

struct Reply {
    QList<Candidate> candidates;
    qint64 totalCount = 0;
    bool isEnd = true;
};

inline constexpr qsizetype kMaxQuery = 100;
inline constexpr int kKeywordSize = 15;
inline constexpr int kAddressSize = 10;

// "찾는 장소가 없습니다": what a search that found nothing says.
QString nothingFound();

// Why a query is not sent (empty when it is): nothing typed, or more than kMaxQuery characters.
QString queryProblem(const QString &query);

// The two operations. `near` ranks the places by their distance from it (and gives each its
// distance); addresses have no ranking. A query that queryProblem() refuses is no request:
// the handler is not called, and false is returned.
QString keywordUrl(const ServiceConfig &providers, const QString &query, std::optional<Coordinate> near = std::nullopt);
QString addressUrl(const ServiceConfig &providers, const QString &query);
bool searchKeyword(const ServiceConfig &providers, const QString &query, std::optional<Coordinate> near, services::Handler<Reply> handler);
bool searchAddress(const ServiceConfig &providers, const QString &query, services::Handler<Reply> handler);
std::optional<Reply> decodeKeyword(const QJsonValue &json, QString *error = nullptr);
std::optional<Reply> decodeAddress(const QJsonValue &json, QString *error = nullptr);

// Both searches, the places first, one candidate per position (an address that is also a place
// found is left out). A typed pair of coordinates asks no provider: it is the one candidate.
// `done` gets the candidates, or the failure of a search when neither found anything and one of
// them failed; it is called once. False (and no call) for a query that is refused.
struct Found {
    QList<Candidate> candidates;
    std::optional<services::Failure> failure;
};
bool find(const ServiceConfig &providers, const QString &query, std::optional<Coordinate> near, std::function<void(Found)> done);

} // namespace sorvel::place_search
