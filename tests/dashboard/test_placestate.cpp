// SPDX-License-Identifier: GPL-3.0-or-later
// One place's state as a value: read from a cache file written before it was one, switched, and
// written back as the same JSON.
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/PlaceWords.h"
#include "dashboard/SnapshotJson.h"
#include "core/Clock.h"

#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;

namespace {

// A demo dashboard's cache file as the version before the place's state became a value wrote
// it (Seoul City Hall, 15 December 2026, 10:23 in Seoul).
QJsonObject olderCache()
{
    return QJsonDocument::fromJson(test::fixture(QStringLiteral("dashboard/cache-before-place-state.json"))).object();
}

class PlaceStateTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 40), QTimeZone("Asia/Seoul"))); }
    void TearDown() override { Clock::release(); }
    test::TemporarySettings settings;
};

} // namespace

// The older file restores whole: every section from the cache, the records behind the three
// tables, what was asked when and where, the forecasts and the place they are read for. Written
// again, the place's parts are the file's own.
TEST_F(PlaceStateTest, AnOlderCacheFileRestoresAndIsWrittenBackTheSame)
{
    const QJsonObject file = olderCache();
    Dashboard dashboard{ServiceConfig::current()};
    dashboard.model().setDemo(true);
    ASSERT_TRUE(dashboard_cache::restoreBytes(dashboard, QJsonDocument(file).toJson()));

    for (const Section name : kSections) {
        EXPECT_TRUE(dashboard.model().section(name).fromCache) << sectionName(name).toStdString();
        EXPECT_TRUE(dashboard.model().section(name).updatedAt.isValid()) << sectionName(name).toStdString();
    }
    EXPECT_EQ(dashboard.airTable().items().size(), 35);
    EXPECT_EQ(dashboard.metalTable().items().size(), 66);
    EXPECT_EQ(dashboard.waterTable().items().size(), 24);
    EXPECT_EQ(dashboard.airTable().station().name, QStringLiteral("중구"));
    EXPECT_EQ(dashboard.place().areaCode, QStringLiteral("1114051000"));
    EXPECT_EQ(dashboard.place().stations.size(), 3);
    EXPECT_EQ(dashboard.place().address.province, QStringLiteral("서울특별시"));
    EXPECT_FALSE(reads::forecastLines(dashboard.place()).isEmpty());
    EXPECT_FALSE(reads::weatherDays(dashboard.place()).isEmpty());
    EXPECT_FALSE(dashboard.model().shownText(QStringLiteral("addressRoadLabel")).isEmpty());
    // The address as a value, from the labels of a file that did not keep it apart.
    EXPECT_EQ(dashboard.place().address.road, QStringLiteral("서울특별시 중구 세종대로 110"));
    EXPECT_EQ(dashboard.place().address.lot, QStringLiteral("서울 중구 태평로1가 31"));

    const QJsonObject written = dashboard.wholePlace().toJson();
    for (const char *part : {"items", "outlook", "weatherOutlook"})
        EXPECT_EQ(written.value(QLatin1String(part)), file.value(QLatin1String(part))) << part;
    // Where the current weather came from is made from its value now, not kept as a text.
    QJsonObject requests = file.value(QLatin1String("requests")).toObject();
    requests.remove(QStringLiteral("weatherSource"));
    EXPECT_EQ(written.value(QLatin1String("requests")), requests);
}

// A place is a value: kept aside, another shown, and switched back to as it was.
TEST_F(PlaceStateTest, APlaceKeptAsideComesBackAsItWas)
{
    Dashboard dashboard{ServiceConfig::current()};
    dashboard.model().setDemo(true);
    ASSERT_TRUE(dashboard_cache::restoreBytes(dashboard, QJsonDocument(olderCache()).toJson()));
    const PlaceState seoul = dashboard.wholePlace();

    PlaceState elsewhere = seoul;
    elsewhere.records.air.clear();
    elsewhere.areaCode = QStringLiteral("2647010200");
    elsewhere.address.province = QStringLiteral("부산광역시");
    elsewhere.address.city = QStringLiteral("연제구");
    dashboard.showPlace(elsewhere);
    EXPECT_EQ(dashboard.airTable().rowCount(), 0);
    EXPECT_EQ(dashboard.place().areaCode, QStringLiteral("2647010200"));
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("부산"));

    dashboard.showPlace(seoul);
    EXPECT_EQ(dashboard.airTable().items().size(), 35);
    EXPECT_EQ(dashboard.place().areaCode, QStringLiteral("1114051000"));
    EXPECT_EQ(dashboard.wholePlace().toJson(), seoul.toJson());
}

// A cache file as the version before the words were made from the values wrote it (the demo at
// Seoul City Hall, 15 December 2026, 10:23 in Seoul): every label, dot and the picture come
// back as that file showed them. Written again, it has no words but those its values cannot
// make yet (the current weather of a file that kept only its numbers), and restores the same.
TEST_F(PlaceStateTest, ACacheFromBeforeTheValuesShowsWhatItShowed)
{
    const QJsonObject file = QJsonDocument::fromJson(test::fixture(QStringLiteral("dashboard/cache-before-values.json"))).object();
    const auto restored = [](const QJsonObject &json) {
        auto dashboard = std::make_unique<Dashboard>(ServiceConfig::current());
        dashboard->model().setDemo(true);
        EXPECT_TRUE(dashboard_cache::restoreBytes(*dashboard, QJsonDocument(json).toJson()));
        return dashboard;
    };
    const auto shown = [](const Dashboard &dashboard) {
        const QJsonObject json = snapshot::toJson(dashboard, Coordinate{37.5665, 126.978}, {});
        return QJsonObject{{QStringLiteral("labels"), json.value(QLatin1String("labels"))},
                           {QStringLiteral("images"), json.value(QLatin1String("images"))}};
    };
    const auto first = restored(file);
    EXPECT_EQ(shown(*first), (QJsonObject{{QStringLiteral("labels"), file.value(QLatin1String("labels"))},
                                          {QStringLiteral("images"), file.value(QLatin1String("images"))}}));
    // The picture by what it names, at today's address.
    EXPECT_EQ(first->model().weatherIcon(), ServiceConfig::current().openWeatherIconBaseUrl + QStringLiteral("/img/wn/04d@2x.png"));
    EXPECT_EQ(words::weatherSource(first->place()), QStringLiteral("OpenWeatherMap"));
    // The weather warnings, which that file kept inside the outlook, are the place's own now.
    EXPECT_EQ(first->place().warnings.value(QStringLiteral("L1100000")).size(), 5);

    const QJsonObject written = first->wholePlace().toJson();
    EXPECT_FALSE(written.contains(QStringLiteral("labels")));
    const QJsonObject older = written.value(QLatin1String("olderWords")).toObject().value(QLatin1String("labels")).toObject();
    for (const QString &outlet : older.keys())
        EXPECT_TRUE(outlet.startsWith(QLatin1String("weather")) && outlet != QLatin1String("weatherSourceLabel")) << outlet.toStdString();
    QJsonObject again = written;
    for (const char *part : {"demo", "format", "version", "sections", "airForecast", "weatherForecast"})
        again.insert(QLatin1String(part), file.value(QLatin1String(part)));
    EXPECT_FALSE(written.value(QLatin1String("outlook")).toObject().contains(QStringLiteral("warnings")));
    const auto second = restored(again);
    EXPECT_EQ(second->place().warnings.value(QStringLiteral("L1100000")).size(), 5);
    EXPECT_EQ(QJsonDocument(shown(*second)).toJson().toStdString(), QJsonDocument(shown(*first)).toJson().toStdString());
    EXPECT_EQ(second->model().weatherIcon(), first->model().weatherIcon());
}
