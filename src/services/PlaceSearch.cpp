// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/PlaceSearch.h"

#include "core/NumberText.h"
#include "core/UrlText.h"
#include "services/ServiceCall.h"

#include <QCoreApplication>

#include <cmath>
#include <type_traits>
#include <memory>

namespace sorvel::place_search {
namespace {

// Kakao gives coordinates as texts ("126.9019"): a candidate whose text is no number, or no
// place, is not one.
Coordinate positionOf(json::Reader &r)
{
    const QString x = r.shortText("x");
    const QString y = r.shortText("y");
    if (!r.ok())
        return {};
    bool okX = false, okY = false;
    const Coordinate at{y.toDouble(&okY), x.toDouble(&okX)};
    if (!okX || !okY || !isKnownPosition(at))
        r.fail(QStringLiteral("x, y: not a position (\"%1\", \"%2\")").arg(x.left(20), y.left(20)));
    return at;
}

struct Meta {
    qint64 totalCount = 0;
    bool isEnd = true;
};

// The records and their decoders share one namespace: the reader finds them by
// argument-dependent lookup.
struct KeywordDocument : Candidate {};
struct AddressDocument : Candidate {};
struct AddressPart {
    QString addressName;
};

void decode(json::Reader &r, Meta &out)
{
    out.totalCount = r.integer("total_count");
    // is_end is a JSON boolean; an older reply without it is one page.
    if (const auto end = r.raw("is_end"); end && end->isBool())
        out.isEnd = end->toBool();
}

void decode(json::Reader &r, KeywordDocument &out)
{
    out.kind = Candidate::Kind::Place;
    out.name = r.shortText("place_name");
    const QString lot = r.text("address_name");
    const QString road = r.optionalText("road_address_name").value_or(QString());
    out.address = road.trimmed().isEmpty() ? lot : road;
    out.category = r.optionalShortText("category_group_name").value_or(QString());
    // "distance" is a text of metres, present (and not empty) only when the search was ranked
    // near a place.
    if (const auto distance = r.optionalShortText("distance"); distance && !distance->isEmpty()) {
        bool ok = false;
        const double metres = distance->toDouble(&ok);
        if (ok && std::isfinite(metres) && metres >= 0)
            out.distanceM = metres;
    }
    out.position = positionOf(r);
}

void decode(json::Reader &r, AddressPart &out)
{
    out.addressName = r.text("address_name");
}

void decode(json::Reader &r, AddressDocument &out)
{
    out.kind = Candidate::Kind::Address;
    const QString name = r.text("address_name");
    r.shortText("address_type");
    const auto lot = r.optionalRecord<AddressPart>("address");
    const auto road = r.optionalRecord<AddressPart>("road_address");
    out.name = name;
    // The road-name form is what a person reads first; the lot-number one when there is none.
    out.address = road && !road->addressName.isEmpty() ? road->addressName : lot ? lot->addressName : name;
    out.position = positionOf(r);
}

// Both searches answer one page of documents under the same meta.
template<class Document> struct Page {
    Meta meta;
    QList<Candidate> documents;
};

// The documents asked for (size=): a reply with more has the rest left out unread.
template<class Document> void decode(json::Reader &r, Page<Document> &out)
{
    out.meta = r.record<Meta>("meta");
    constexpr int asked = std::is_same_v<Document, KeywordDocument> ? kKeywordSize : kAddressSize;
    for (const Document &d : r.list<Document>("documents", asked))
        out.documents.append(d);
}

template<class Document> std::optional<Reply> decodePage(const QJsonValue &json, QString *error)
{
    const auto page = json::decodeDocument<Page<Document>>(json, error);
    if (!page)
        return std::nullopt;
    return Reply{page->documents, page->meta.totalCount, page->meta.isEnd};
}

} // namespace

QString kindName(Candidate::Kind kind)
{
    switch (kind) {
    case Candidate::Kind::Place: return QStringLiteral("place");
    case Candidate::Kind::Address: return QStringLiteral("address");
    case Candidate::Kind::Coordinate: return QStringLiteral("coordinate");
    }
    return {};
}

QString nothingFound()
{
    return QCoreApplication::translate("PlaceSearch", "찾는 장소가 없습니다");
}

QString queryProblem(const QString &query)
{
    const QString text = query.trimmed();
    if (text.isEmpty())
        return QCoreApplication::translate("PlaceSearch", "찾을 장소나 주소를 입력하세요");
    if (text.size() > kMaxQuery)
        return QCoreApplication::translate("PlaceSearch", "검색어는 %1자까지입니다").arg(kMaxQuery);
    if (!looksLikeCoordinate(text))
        return {};
    const auto position = readCoordinate(text);
    if (const auto *problem = std::get_if<CoordinateProblem>(&position)) {
        switch (*problem) {
        case CoordinateProblem::Swapped:
            return QCoreApplication::translate("PlaceSearch", "위도와 경도가 바뀐 것 같습니다. 위도(33~39)를 먼저 쓰세요. 예: 37.5663, 126.9019");
        case CoordinateProblem::Unset:
            return QCoreApplication::translate("PlaceSearch", "0, 0은 위치가 없다는 뜻이라 쓸 수 없습니다.");
        case CoordinateProblem::Latitude:
        case CoordinateProblem::Longitude:
        case CoordinateProblem::NotNumbers:
            return QCoreApplication::translate("PlaceSearch", "위도는 -90~90, 경도는 -180~180 사이여야 합니다. 예: 37.5663, 126.9019");
        }
    }
    return {};
}

QString keywordUrl(const ServiceConfig &providers, const QString &query, std::optional<Coordinate> near)
{
    QString url = providers.kakaoBaseUrl + QStringLiteral("/v2/local/search/keyword.json?query=")
                  + encodeQueryValue(query.trimmed()).value_or(QString()) + QStringLiteral("&size=") + QString::number(kKeywordSize);
    if (near && isKnownPosition(*near))
        url += QStringLiteral("&x=") + decimalText(near->longitude) + QStringLiteral("&y=") + decimalText(near->latitude)
               + QStringLiteral("&sort=distance");
    return url;
}

QString addressUrl(const ServiceConfig &providers, const QString &query)
{
    return providers.kakaoBaseUrl + QStringLiteral("/v2/local/search/address.json?query=")
           + encodeQueryValue(query.trimmed()).value_or(QString()) + QStringLiteral("&size=") + QString::number(kAddressSize);
}

std::optional<Reply> decodeKeyword(const QJsonValue &json, QString *error)
{
    return decodePage<KeywordDocument>(json, error);
}

std::optional<Reply> decodeAddress(const QJsonValue &json, QString *error)
{
    return decodePage<AddressDocument>(json, error);
}

namespace {

bool send(const ServiceConfig &providers, const services::CallSite &site, const services::LogLines &lines, const QString &query, const QString &url,
          std::optional<Reply> (*decoder)(const QJsonValue &, QString *), services::Handler<Reply> handler)
{
    // Nothing typed, too long, or a text that cannot be encoded (a lone surrogate): no request.
    if (!queryProblem(query).isEmpty() || !encodeQueryValue(query.trimmed()))
        return false;
    const auto authorization = services::kakaoAuthorization(site, providers);
    if (!authorization) {
        services::failNow(handler, authorization.failure());
        return true;
    }
    services::fetch<Reply>(
        site, lines, url, {{"Authorization", *authorization}}, net::BodyKind::Json,
        [decoder](const net::Response &response, QString *error) { return decoder(response.json, error); }, std::move(handler),
        [](const Reply &reply) { return services::countedLine("[PlaceSearch] Success, Found Places. - ", reply.candidates.size(), ""); });
    return true;
}

} // namespace

bool searchKeyword(const ServiceConfig &providers, const QString &query, std::optional<Coordinate> near, services::Handler<Reply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "searchKeyword(query:near:handler:)", "PlaceSearch", services::Service::Kakao};
    static constexpr services::LogLines lines{"[PlaceSearch] Error, Couldn't Search Places.", spdlog::level::err,
                                              "[PlaceSearch] Error, Couldn't Read The Places Found.", nullptr};
    return send(providers, site, lines, query, keywordUrl(providers, query, near), &decodeKeyword, std::move(handler));
}

bool searchAddress(const ServiceConfig &providers, const QString &query, services::Handler<Reply> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "searchAddress(query:handler:)", "PlaceSearch", services::Service::Kakao};
    static constexpr services::LogLines lines{"[PlaceSearch] Error, Couldn't Search Addresses.", spdlog::level::err,
                                              "[PlaceSearch] Error, Couldn't Read The Addresses Found.", nullptr};
    return send(providers, site, lines, query, addressUrl(providers, query), &decodeAddress, std::move(handler));
}

bool find(const ServiceConfig &providers, const QString &query, std::optional<Coordinate> near, std::function<void(Found)> done)
{
    if (!queryProblem(query).isEmpty())
        return false;
    const QString text = query.trimmed();
    if (looksLikeCoordinate(text)) {
        const Coordinate at = std::get<Coordinate>(readCoordinate(text));
        done({{Candidate{coordinateText(at), QString(), at, {}, std::nullopt, Candidate::Kind::Coordinate}}, std::nullopt});
        return true;
    }
    if (!encodeQueryValue(text))
        return false;
    // Both asked at once; the answer once both are in.
    struct Pending {
        std::optional<services::Outcome<Reply>> places, addresses;
        std::function<void(Found)> done;
    };
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    const auto settle = [pending] {
        if (!pending->places || !pending->addresses)
            return;
        Found found;
        const auto near = [](const Coordinate &a, const Coordinate &b) {
            return std::fabs(a.latitude - b.latitude) < 0.0005 && std::fabs(a.longitude - b.longitude) < 0.0005;
        };
        for (const auto *outcome : {&*pending->places, &*pending->addresses}) {
            if (!*outcome) {
                if (!found.failure)
                    found.failure = outcome->failure();
                continue;
            }
            for (const Candidate &candidate : (*outcome)->candidates) {
                const bool same = std::any_of(found.candidates.cbegin(), found.candidates.cend(), [&](const Candidate &c) {
                    return c.kind != candidate.kind && near(c.position, candidate.position);
                });
                if (!same)
                    found.candidates.append(candidate);
            }
        }
        if (!found.candidates.isEmpty())
            found.failure.reset();
        auto finish = std::move(pending->done);
        finish(std::move(found));
    };
    searchKeyword(providers, text, near, [pending, settle](services::Outcome<Reply> outcome) {
        pending->places = std::move(outcome);
        settle();
    });
    searchAddress(providers, text, [pending, settle](services::Outcome<Reply> outcome) {
        pending->addresses = std::move(outcome);
        settle();
    });
    return true;
}

} // namespace sorvel::place_search
