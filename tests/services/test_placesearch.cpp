// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a place by name or address, over real HTTP against the fake server with replies shaped
// as Kakao's keyword and address searches give them.
#include "services/PlaceSearch.h"

#include "services/Quota.h"
#include "support/TestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using place_search::Candidate;

namespace {

const QString kKeywordPath = QStringLiteral("/v2/local/search/keyword.json");
const QString kAddressPath = QStringLiteral("/v2/local/search/address.json");

class PlaceSearch : public test::ProviderTest
{
protected:
    // Runs find() to its end: the candidates and the failure it gave (nothing: it sent nothing).
    std::optional<place_search::Found> find(const QString &query, std::optional<Coordinate> near = std::nullopt)
    {
        std::optional<place_search::Found> got;
        int calls = 0;
        if (!place_search::find(ServiceConfig::current(), query, near, [&](place_search::Found found) {
                ++calls;
                got = std::move(found);
            }))
            return std::nullopt;
        EXPECT_TRUE(test::waitUntil([&] { return calls > 0; }));
        EXPECT_TRUE(test::settle());
        EXPECT_EQ(calls, 1);
        return got;
    }
    void serve(const char *keyword, const char *address)
    {
        server.setReply(kKeywordPath, Reply::json(test::fixture(QString::fromLatin1(keyword))));
        server.setReply(kAddressPath, Reply::json(test::fixture(QString::fromLatin1(address))));
    }
};

} // namespace

TEST_F(PlaceSearch, PlacesComeFirstThenAddressesEachWithItsPositionFromText)
{
    serve("kakao/keyword-mapo.json", "kakao/address-sejong.json");
    const auto found = find(QStringLiteral(" 마포구청 "));
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->failure);
    ASSERT_EQ(found->candidates.size(), 5);
    const Candidate &first = found->candidates[0];
    EXPECT_EQ(first.name, QStringLiteral("마포구청"));
    EXPECT_EQ(first.address, QStringLiteral("서울 마포구 월드컵로 212")); // the road-name form first
    EXPECT_EQ(first.category, QStringLiteral("공공기관"));
    EXPECT_DOUBLE_EQ(first.position.latitude, 37.5663175404626);
    EXPECT_DOUBLE_EQ(first.position.longitude, 126.901915564596);
    EXPECT_EQ(first.kind, Candidate::Kind::Place);
    EXPECT_FALSE(first.distanceM); // "" when the search was not ranked near a place
    // No road-name address: the lot-number one.
    EXPECT_EQ(found->candidates[1].address, QStringLiteral("서울 마포구 성산동 370"));
    // An address whose road_address is null reads its lot-number address.
    const Candidate &lot = found->candidates[4];
    EXPECT_EQ(lot.kind, Candidate::Kind::Address);
    EXPECT_EQ(lot.address, QStringLiteral("전북 전주시 완산구 효자동1가 390-1"));
    EXPECT_DOUBLE_EQ(lot.position.latitude, 35.8207138689364);

    // One request each, as Kakao takes them: the query encoded once, the REST key in the header,
    // counted against the Kakao quota.
    const auto keyword = server.requestsTo(kKeywordPath);
    const auto address = server.requestsTo(kAddressPath);
    ASSERT_EQ(keyword.size(), 1);
    ASSERT_EQ(address.size(), 1);
    EXPECT_EQ(keyword[0].target, "/v2/local/search/keyword.json?query=%EB%A7%88%ED%8F%AC%EA%B5%AC%EC%B2%AD&size=15");
    EXPECT_EQ(address[0].target, "/v2/local/search/address.json?query=%EB%A7%88%ED%8F%AC%EA%B5%AC%EC%B2%AD&size=10");
    EXPECT_EQ(keyword[0].header("Authorization"), QByteArray("KakaoAK ") + test::kKakaoKey);
    EXPECT_GE(services::quota::today().value(QStringLiteral("kakao")), 2);
}

TEST_F(PlaceSearch, RankedNearAPlaceAndDeduplicated)
{
    // The same place found by both searches is listed once, as the place.
    server.setReply(kKeywordPath, Reply::json(test::mutateJson(test::fixture(QStringLiteral("kakao/keyword-mapo.json")),
                                                               QStringLiteral("documents[0].distance"), QJsonValue(QStringLiteral("1234")))));
    server.setReply(kAddressPath, Reply::json(test::mutateJson(test::mutateJson(test::fixture(QStringLiteral("kakao/address-sejong.json")),
                                                                                QStringLiteral("documents[0].y"), QJsonValue(QStringLiteral("37.5663"))),
                                                               QStringLiteral("documents[0].x"), QJsonValue(QStringLiteral("126.9019")))));
    const auto found = find(QStringLiteral("마포구청"), Coordinate{37.5665, 126.978});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->candidates.size(), 4);
    EXPECT_EQ(found->candidates[0].distanceM, 1234.0);
    EXPECT_TRUE(server.requestsTo(kKeywordPath)[0].target.endsWith("&size=15&x=126.978&y=37.5665&sort=distance"));
}

TEST_F(PlaceSearch, NothingFoundIsNoFailure)
{
    serve("kakao/keyword-none.json", "kakao/address-none.json");
    const auto found = find(QStringLiteral("없는곳이름"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->candidates.isEmpty());
    EXPECT_FALSE(found->failure);
}

TEST_F(PlaceSearch, RefusedKeyGivesTheKeyCheckReason)
{
    server.setReply(kKeywordPath, Reply::json(test::fixture(QStringLiteral("kakao/error-401.json")), 401));
    server.setReply(kAddressPath, Reply::json(test::fixture(QStringLiteral("kakao/error-401.json")), 401));
    const auto found = find(QStringLiteral("강남역"));
    ASSERT_TRUE(found && found->failure);
    EXPECT_EQ(found->failure->reason, QStringLiteral("카카오 REST API 키를 확인하세요"));
    // Map service off in the Kakao app: its own reason.
    server.setReply(kKeywordPath, Reply::json(test::fixture(QStringLiteral("kakao/error-403-disabled.json")), 403));
    server.setReply(kAddressPath, Reply::json(test::fixture(QStringLiteral("kakao/error-403-disabled.json")), 403));
    const auto off = find(QStringLiteral("강남역"));
    ASSERT_TRUE(off && off->failure);
    EXPECT_EQ(off->failure->reason, QStringLiteral("카카오 앱에서 지도/로컬 서비스를 켜세요"));
    for (const QString &line : log->errors())
        EXPECT_FALSE(line.contains(QLatin1String(test::kKakaoKey))) << line.toStdString();
}

TEST_F(PlaceSearch, ADocumentWhosePositionIsNoNumberDoesNotDecode)
{
    for (const auto &[path, value] : {std::pair{"documents[0].x", QJsonValue(QStringLiteral("east"))},
                                      std::pair{"documents[0].y", QJsonValue(37.5)}, // a number, not Kakao's text
                                      std::pair{"documents[0].y", QJsonValue(QStringLiteral(""))}}) {
        QString error;
        const QByteArray body = test::mutateJson(test::fixture(QStringLiteral("kakao/keyword-mapo.json")), QString::fromLatin1(path), value);
        EXPECT_FALSE(place_search::decodeKeyword(QJsonDocument::fromJson(body).object(), &error)) << path;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(PlaceSearch, QueriesThatAreNoSearchSendNothing)
{
    serve("kakao/keyword-mapo.json", "kakao/address-sejong.json");
    EXPECT_FALSE(find(QString()));
    EXPECT_FALSE(find(QStringLiteral("   ")));
    EXPECT_FALSE(find(QString(101, QChar(u'가'))));
    EXPECT_FALSE(find(QStringLiteral("126.9019, 37.5663"))); // a swapped pair is said, not searched
    EXPECT_FALSE(place_search::queryProblem(QStringLiteral("126.9019, 37.5663")).isEmpty());
    // A pair is its own candidate.
    const auto pair = find(QStringLiteral("37.5663°N 126.9019°E"));
    ASSERT_TRUE(pair);
    ASSERT_EQ(pair->candidates.size(), 1);
    EXPECT_EQ(pair->candidates[0].kind, Candidate::Kind::Coordinate);
    EXPECT_EQ(pair->candidates[0].position, (Coordinate{37.5663, 126.9019}));
    EXPECT_TRUE(server.requests().isEmpty());
    // "&" and "=" in a name stay one query value.
    find(QStringLiteral("A&B=C"));
    EXPECT_TRUE(server.requestsTo(kKeywordPath)[0].target.startsWith("/v2/local/search/keyword.json?query=A%26B%3DC&size=15"));
}
