// SPDX-License-Identifier: GPL-3.0-or-later
// The demo's place search: a handful of well-known places, and the addresses of the demo's
// cities, shaped as Kakao's keyword and address searches answer.
#include "demo/DemoData.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvel::demo::detail {
namespace {

struct Landmark {
    const char *name;
    const char *category;
    const char *lot;
    const char *road;
    double latitude;
    double longitude;
};

const Landmark kLandmarks[] = {
    {"마포구청", "공공기관", "서울 마포구 성산동 370", "서울 마포구 월드컵로 212", 37.5663175, 126.9019156},
    {"마포구청역 6호선", "지하철역", "서울 마포구 성산동 249-2", "서울 마포구 월드컵로 지하 190", 37.5635245, 126.9028728},
    {"강남역 2호선", "지하철역", "서울 강남구 역삼동 858", "서울 강남구 강남대로 지하 396", 37.4979517, 127.0276188},
    {"강남역 신분당선", "지하철역", "서울 강남구 역삼동 858", "서울 강남구 강남대로 지하 396", 37.4969846, 127.0282406},
    {"서울특별시청", "공공기관", "서울 중구 태평로1가 31", "서울 중구 세종대로 110", 37.5666805, 126.9784147},
    {"광화문", "관광명소", "서울 종로구 세종로 1-57", "서울 종로구 사직로 161", 37.5759040, 126.9768428},
    {"판교역 신분당선", "지하철역", "경기 성남시 분당구 백현동 535", "경기 성남시 분당구 판교역로 지하 160", 37.3947780, 127.1112114},
    {"수원역 1호선", "지하철역", "경기 수원시 팔달구 매산로1가 18", "경기 수원시 팔달구 덕영대로 924", 37.2656731, 127.0000275},
    {"부산역 KTX", "지하철역", "부산 동구 초량동 1187-1", "부산 동구 중앙대로 206", 35.1150934, 129.0422430},
    {"해운대해수욕장", "관광명소", "부산 해운대구 우동 1411-1", "", 35.1586975, 129.1603842},
    {"동대구역 KTX", "지하철역", "대구 동구 신암동 294", "대구 동구 동대구로 550", 35.8793576, 128.6286203},
    {"제주국제공항", "교통,수송", "제주특별자치도 제주시 용담이동 2002", "제주특별자치도 제주시 공항로 2", 33.5070537, 126.4934720},
};

QString coordinateText(double value)
{
    return QString::number(value, 'f', 7);
}

// Whether every word of the query is in the text (Kakao matches more loosely; enough for a demo).
bool matches(const QString &text, const QString &query)
{
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return !words.isEmpty() && std::all_of(words.cbegin(), words.cend(), [&text](const QString &w) { return text.contains(w, Qt::CaseInsensitive); });
}

QJsonObject meta(qsizetype count)
{
    return {{QStringLiteral("total_count"), count}, {QStringLiteral("pageable_count"), count}, {QStringLiteral("is_end"), true}};
}

} // namespace

Reply keywordSearch(const QUrlQuery &q)
{
    const QString query = q.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded).trimmed();
    QJsonArray documents;
    for (const Landmark &l : kLandmarks) {
        const QString name = QString::fromUtf8(l.name);
        if (!matches(name, query) && !matches(QString::fromUtf8(l.road), query))
            continue;
        documents.append(QJsonObject{{QStringLiteral("place_name"), name},
                                     {QStringLiteral("category_group_name"), QString::fromUtf8(l.category)},
                                     {QStringLiteral("address_name"), QString::fromUtf8(l.lot)},
                                     {QStringLiteral("road_address_name"), QString::fromUtf8(l.road)},
                                     {QStringLiteral("x"), coordinateText(l.longitude)},
                                     {QStringLiteral("y"), coordinateText(l.latitude)},
                                     {QStringLiteral("distance"), QString()}});
    }
    return Reply::json(jsonBytes({{QStringLiteral("meta"), meta(documents.size())}, {QStringLiteral("documents"), documents}}));
}

Reply addressSearch(const QUrlQuery &q)
{
    const QString query = q.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded).trimmed();
    QJsonArray documents;
    for (const Place &p : places()) {
        const QString road = QString::fromUtf8(p.road), lot = QString::fromUtf8(p.lot);
        if (!matches(road, query) && !matches(lot, query))
            continue;
        const QJsonObject lotPart{{QStringLiteral("address_name"), lot}, {QStringLiteral("region_1depth_name"), QString::fromUtf8(p.sido)}};
        const QJsonObject roadPart{{QStringLiteral("address_name"), road}, {QStringLiteral("region_1depth_name"), QString::fromUtf8(p.sido)}};
        documents.append(QJsonObject{{QStringLiteral("address_name"), road},
                                     {QStringLiteral("address_type"), QStringLiteral("ROAD_ADDR")},
                                     {QStringLiteral("x"), coordinateText(p.longitude)},
                                     {QStringLiteral("y"), coordinateText(p.latitude)},
                                     {QStringLiteral("address"), lotPart},
                                     {QStringLiteral("road_address"), roadPart}});
    }
    return Reply::json(jsonBytes({{QStringLiteral("meta"), meta(documents.size())}, {QStringLiteral("documents"), documents}}));
}

} // namespace sorvel::demo::detail
