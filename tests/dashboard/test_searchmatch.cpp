// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop's search finds: places by name, topics in Korean and English, both together,
// and nothing for a search that is not for Sorvel.
#include "dashboard/SearchMatch.h"

#include <gtest/gtest.h>

using namespace sorvel;

TEST(SearchMatch, PlacesByNameAndTopicsInEitherLanguage)
{
    const QList<search::PlaceSummary> places{
        {QStringLiteral("p1"), QStringLiteral("집"), QStringLiteral("미세먼지 보통 40"), 2, QStringLiteral("-1.9° 구름 조금"), QString(), {}},
        {QStringLiteral("p2"), QStringLiteral("회사"), QStringLiteral("미세먼지 나쁨 90"), 3, QStringLiteral("0.5° 흐림"), QStringLiteral("15시 비 3° 70%"),
         {QStringLiteral("한파주의보 · 서울 · 12-17 11:00부터")}},
    };
    const struct {
        QStringList terms;
        QStringList ids;
    } cases[] = {
        {{QStringLiteral("미세먼지")}, {QStringLiteral("p1|air"), QStringLiteral("p2|air")}},
        {{QStringLiteral("미세")}, {QStringLiteral("p1|air"), QStringLiteral("p2|air")}},
        {{QStringLiteral("Dust")}, {QStringLiteral("p1|air"), QStringLiteral("p2|air")}},
        {{QStringLiteral("weather")}, {QStringLiteral("p1|weather"), QStringLiteral("p2|weather")}},
        {{QStringLiteral("회사")}, {QStringLiteral("p2|summary")}},
        {{QStringLiteral("회사"), QStringLiteral("날씨")}, {QStringLiteral("p2|weather")}},
        {{QStringLiteral("비")}, {QStringLiteral("p1|rain"), QStringLiteral("p2|rain")}},
        {{QStringLiteral("특보")}, {QStringLiteral("p2|alerts")}}, // only where one is in force
        {{QStringLiteral("a")}, {}},                                // too short to mean a topic
        {{QStringLiteral("미세먼지"), QStringLiteral("hello")}, {}}, // a word that is not Sorvel's
        {{}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.terms.join(QLatin1Char(' ')).toStdString());
        QStringList ids;
        for (const search::Result &result : search::match(c.terms, places))
            ids << result.id;
        EXPECT_EQ(ids, c.ids);
    }
    const QList<search::Result> home = search::match({QStringLiteral("집")}, places);
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home.first().text, QStringLiteral("집 · 미세먼지 보통 40 · -1.9° 구름 조금"));
    EXPECT_EQ(home.first().grade, 2);
    EXPECT_EQ(search::match({QStringLiteral("회사")}, places).first().text, QStringLiteral("회사 · 한파주의보 · 서울 · 12-17 11:00부터 · 미세먼지 나쁨 90 · 0.5° 흐림"));
    EXPECT_EQ(search::placeOf(QStringLiteral("p2|air")), QStringLiteral("p2"));
    EXPECT_TRUE(search::placeOf(QStringLiteral("p2")).isEmpty());
}
