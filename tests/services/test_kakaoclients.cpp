// SPDX-License-Identifier: GPL-3.0-or-later
// What each Kakao client decodes and hands over, over real HTTP against the fake server.
#include "services/GeographicTransform.h"
#include "services/TransformAdministrative.h"
#include "services/TransformRoadAddress.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

const Coordinate kSeoul{37.5665, 126.978};

struct Mutation {
    const char *path;
    std::optional<QJsonValue> value; // nothing: remove the key
    bool decodes;
};

const QJsonValue kNull(QJsonValue::Null);

class KakaoClients : public test::ProviderTest
{
protected:
    // Serves `body` at `path`, runs `call`, and returns the record the handler got (if any).
    template<class Record, class Call>
    std::optional<Record> receive(const QString &path, const QByteArray &body, Call call)
    {
        server.setReply(path, Reply::json(body));
        log->clear();
        std::optional<Record> got;
        int calls = 0;
        call(test::onRecord([&](Record record) {
            ++calls;
            got = std::move(record);
        }));
        EXPECT_TRUE(test::settle());
        EXPECT_LE(calls, 1);
        return got;
    }
};

} // namespace

TEST_F(KakaoClients, GeographicTransformBindsCoordinatesCrosswise)
{
    const auto call = [](auto handler) {
        GeographicTransform::transformGeoGraphic(ServiceConfig::current(), CoordinateSystem::WGS84, CoordinateSystem::TM, kSeoul, handler);
    };
    const QString path = QStringLiteral("/v2/local/geo/transcoord.json");
    const auto reply = receive<GeographicTransform::Geographic>(path, test::fixture(QStringLiteral("kakao/transcoord.json")), call);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->meta.totalCount, 1);
    ASSERT_EQ(reply->documents.size(), 1);
    EXPECT_EQ(reply->documents[0].mapX, 451430.1);
    EXPECT_EQ(reply->documents[0].mapY, 198056.3);

    const auto empty = receive<GeographicTransform::Geographic>(path, R"({"meta":{"total_count":0},"documents":[]})", call);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->documents.isEmpty());

    const Mutation mutations[] = {
        {"documents[0].x", std::nullopt, false}, {"documents[0].y", kNull, false},
        {"documents[0].x", QJsonValue(QStringLiteral("198056.3")), false},
        {"documents[0].y", QJsonValue(451430), true}, // a whole number is a decimal too
        {"meta", std::nullopt, false}, {"documents", std::nullopt, false},
        {"meta.total_count", QJsonValue(1.5), false},
    };
    for (const auto &m : mutations) {
        const QByteArray body = test::mutateJson(test::fixture(QStringLiteral("kakao/transcoord.json")), QString::fromLatin1(m.path), m.value);
        EXPECT_EQ(receive<GeographicTransform::Geographic>(path, body, call).has_value(), m.decodes) << m.path;
        if (!m.decodes) {
            EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[GeographicTransform] Error, Could't JSONSerialize.")}) << m.path;
        }
    }
}

TEST_F(KakaoClients, TransformAdministrativeHandsOverTheRegionsInOrder)
{
    const auto call = [](auto handler) {
        TransformAdministrative::getTransformAdministrativeAreaCode(ServiceConfig::current(), kSeoul.latitude, kSeoul.longitude, handler);
    };
    using Documents = QList<TransformAdministrative::KakaoAKDocuments>;
    const QString path = QStringLiteral("/v2/local/geo/coord2regioncode.json");
    const QByteArray good = test::fixture(QStringLiteral("kakao/coord2regioncode.json"));
    const auto regions = receive<Documents>(path, good, call);
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->size(), 2);
    EXPECT_EQ((*regions)[0].regionType, QStringLiteral("B"));
    EXPECT_EQ((*regions)[0].region4depthName, QString());
    EXPECT_EQ((*regions)[1].code, QStringLiteral("1114055000"));
    EXPECT_EQ((*regions)[1].addressName, QStringLiteral("서울특별시 중구 명동"));
    EXPECT_EQ((*regions)[1].mapX, 126.98581318079995); // not crosswise here
    EXPECT_EQ((*regions)[1].mapY, 37.5609830808998);

    const auto empty = receive<Documents>(path, R"({"meta":{"total_count":0},"documents":[]})", call);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(log->messages(), QStringList{QStringLiteral("[TransformAdministrative] Success, Transform Administrative Area Code.")});

    const Mutation mutations[] = {
        {"documents[1].region_4depth_name", std::nullopt, false},
        {"documents[1].region_4depth_name", kNull, false},
        {"documents[0].code", QJsonValue(1114010300), false},
        {"documents[0].x", QJsonValue(QStringLiteral("126.9")), false},
        {"documents[0].extra_field", QJsonValue(true), true},
    };
    for (const auto &m : mutations) {
        EXPECT_EQ(receive<Documents>(path, test::mutateJson(good, QString::fromLatin1(m.path), m.value), call).has_value(), m.decodes)
            << m.path;
    }
}

TEST_F(KakaoClients, TransformRoadAddressOptionalParts)
{
    const auto call = [](auto handler) {
        TransformRoadAddress::transformCoordinateToRoadAddress(ServiceConfig::current(), CoordinateSystem::WGS84, kSeoul, handler);
    };
    using Address = TransformRoadAddress::KakaoAKTransformRoadAddress;
    const QString path = QStringLiteral("/v2/local/geo/coord2address.json");
    const QByteArray good = test::fixture(QStringLiteral("kakao/coord2address.json"));
    const auto reply = receive<Address>(path, good, call);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->documents.size(), 1);
    const auto &document = reply->documents[0];
    ASSERT_TRUE(document.roadAddress && document.address);
    EXPECT_EQ(document.roadAddress->addressName, QStringLiteral("서울특별시 중구 세종대로 110"));
    EXPECT_EQ(document.roadAddress->buildingName, QStringLiteral("서울특별시청"));
    EXPECT_EQ(document.address->addressName, QStringLiteral("서울 중구 태평로1가 31"));
    EXPECT_EQ(document.address->zipCode, QString());

    const auto withoutRoad = receive<Address>(path, test::mutateJson(good, QStringLiteral("documents[0].road_address"), kNull), call);
    ASSERT_TRUE(withoutRoad);
    EXPECT_FALSE(withoutRoad->documents[0].roadAddress);
    EXPECT_TRUE(withoutRoad->documents[0].address);
    const auto withoutZip = receive<Address>(path, test::mutateJson(good, QStringLiteral("documents[0].address.zip_code")), call);
    ASSERT_TRUE(withoutZip);
    EXPECT_EQ(withoutZip->documents[0].address->zipCode, std::nullopt);

    const Mutation mutations[] = {
        {"documents[0].address", std::nullopt, true},
        {"documents[0].address.zip_code", kNull, true},
        {"documents[0].road_address.building_name", std::nullopt, false},
        {"documents[0].address.main_address_no", QJsonValue(31), false},
        {"documents[0].road_address.zone_no", kNull, false},
        {"documents", QJsonValue(QJsonArray()), true},
    };
    for (const auto &m : mutations) {
        EXPECT_EQ(receive<Address>(path, test::mutateJson(good, QString::fromLatin1(m.path), m.value), call).has_value(), m.decodes)
            << m.path;
        if (!m.decodes) {
            EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[TrasnformRoadAddress] Error, Could't Serialization JSON.")});
        }
    }
}
