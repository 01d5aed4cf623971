// SPDX-License-Identifier: GPL-3.0-or-later
// One place's state as a value: read from a cache file written before it was one, switched, and
// written back as the same JSON.
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/PlaceReads.h"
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
    EXPECT_EQ(dashboard.place().province, QStringLiteral("서울특별시"));
    EXPECT_FALSE(reads::forecastLines(dashboard.place()).isEmpty());
    EXPECT_FALSE(reads::weatherDays(dashboard.place()).isEmpty());
    EXPECT_FALSE(dashboard.model().shownText(QStringLiteral("addressRoadLabel")).isEmpty());
    // The address as a value, from the labels of a file that did not keep it apart.
    EXPECT_EQ(dashboard.place().roadAddress, QStringLiteral("서울특별시 중구 세종대로 110"));
    EXPECT_EQ(dashboard.place().lotAddress, QStringLiteral("서울 중구 태평로1가 31"));

    const QJsonObject written = dashboard.wholePlace().toJson();
    for (const char *part : {"requests", "items", "outlook", "weatherOutlook"})
        EXPECT_EQ(written.value(QLatin1String(part)), file.value(QLatin1String(part))) << part;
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
    elsewhere.province = QStringLiteral("부산광역시");
    elsewhere.city = QStringLiteral("연제구");
    dashboard.showPlace(elsewhere);
    EXPECT_EQ(dashboard.airTable().rowCount(), 0);
    EXPECT_EQ(dashboard.place().areaCode, QStringLiteral("2647010200"));
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("부산"));

    dashboard.showPlace(seoul);
    EXPECT_EQ(dashboard.airTable().items().size(), 35);
    EXPECT_EQ(dashboard.place().areaCode, QStringLiteral("1114051000"));
    EXPECT_EQ(dashboard.wholePlace().toJson(), seoul.toJson());
}
