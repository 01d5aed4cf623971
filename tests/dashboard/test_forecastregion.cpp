// SPDX-License-Identifier: GPL-3.0-or-later
// The forecast region of a place, its lines, banner and week, and the health rows' table.
#include "dashboard/Dashboard.h"
#include "support/DashboardTestAccess.h"
#include "dashboard/AirOutlook.h"
#include "dashboard/ForecastRegion.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Levels.h"
#include "dashboard/PlaceWords.h"
#include "dashboard/StatusTexts.h"
#include "dashboard/AirSummary.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "location/PositionService.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "core/TerminalText.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"

#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;

// One table describes every health row: the outlets follow from its prefix, and every one of
// them is an outlet of the model.
TEST(HealthRowTable, OneRowPerIdWithItsOutlets)
{
    ASSERT_EQ(healthRows().size(), qsizetype(kHealthRowIds.size()));
    for (const HealthRowId id : kHealthRowIds) {
        const HealthRow &row = healthRow(id);
        EXPECT_EQ(row.id, id);
        if (row.live) {
            EXPECT_EQ(&healthRow(*row.live), &row);
        }
        for (const HealthDay day : kHealthDays) {
            EXPECT_TRUE(DashboardModel::labelOutlets().contains(row.outlet(day, HealthPart::Text))) << row.prefix.toStdString();
            EXPECT_TRUE(DashboardModel::imageOutlets().contains(row.outlet(day, HealthPart::Dot))) << row.prefix.toStdString();
        }
    }
    EXPECT_EQ(healthRow(HealthRowId::UVIndex).outlet(HealthDay::Tomorrow, HealthPart::Text), QStringLiteral("uvIndexTomorrowLabel"));
    EXPECT_EQ(healthRow(HealthRowId::CommonCold).outlet(HealthDay::After, HealthPart::Dot), QStringLiteral("commonColdAfterImageView"));
}

// The forecast region of an address: Gyeonggi and Gangwon split by city, the weekly forecast's
// own names for Gangwon, the advisories' province names; none abroad.
TEST(ForecastRegions, FromTheAddress)
{
    const struct {
        const char *province, *city;
        const char *daily, *weekly, *district; // nullptr: no region
    } cases[] = {
        {"경기도", "고양시 일산동구", "경기북부", "경기북부", "경기"},
        {"경기", "수원시 팔달구", "경기남부", "경기남부", "경기"},
        {"강원특별자치도", "춘천시", "영서", "강원영서", "강원"},
        {"강원도", "강릉시", "영동", "강원영동", "강원"},
        {"세종특별자치시", "", "세종", "세종", "세종"},
        {"제주특별자치도", "제주시", "제주", "제주", "제주"},
        {"서울특별시", "중구", "서울", "서울", "서울"},
        {"경상남도", "고성군", "경남", "경남", "경남"},
        {"전북특별자치도", "전주시 완산구", "전북", "전북", "전북"},
        {"Île-de-France", "Paris", nullptr, nullptr, nullptr},
        {"", "", nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const auto region = outlook::forecastRegion(QString::fromUtf8(c.province), QString::fromUtf8(c.city));
        if (!c.daily) {
            EXPECT_FALSE(region) << c.province;
            continue;
        }
        ASSERT_TRUE(region) << c.province;
        EXPECT_EQ(region->daily, QString::fromUtf8(c.daily)) << c.province << " " << c.city;
        EXPECT_EQ(region->weekly, QString::fromUtf8(c.weekly)) << c.province << " " << c.city;
        EXPECT_EQ(region->district, QString::fromUtf8(c.district)) << c.province << " " << c.city;
    }
    EXPECT_EQ(outlook::forecastRegionNames().size(), 19);
    EXPECT_EQ(outlook::forecastRegionNamed(QStringLiteral("영동"))->weekly, QStringLiteral("강원영동"));
    EXPECT_FALSE(outlook::forecastRegionNamed(QStringLiteral("평양")));
}

// What the dashboard shows of a forecast for a region: the newest issue's grade for today and
// the next two days, "-" where the region is not named, the weekly days after those, the
// advisories in force in the region's province only.
TEST(ForecastRegions, LinesBannerAndWeek)
{
    const auto parse = [](const char *name) { return QJsonDocument::fromJson(test::fixture(QString::fromLatin1(name))).object(); };
    outlook::AirOutlook outlook;
    outlook.daily.insert(forecast::Pollutant::PM10,
                         forecast::newestByDay(forecast::decodeDaily(parse("airkorea/forecast-daily.json"))->body.items, forecast::Pollutant::PM10));
    outlook.weekly = forecast::weekDays(forecast::decodeWeekly(parse("airkorea/forecast-weekly.json"))->body.items);
    outlook.advisories = forecast::decodeAdvisories(parse("airkorea/advisories.json"))->body.items;
    const QDate today(2026, 12, 13);

    const auto seoul = *outlook::forecastRegion(QStringLiteral("서울특별시"), QStringLiteral("중구"));
    const auto lines = outlook::forecastLines(outlook, seoul, today);
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(lines[0].days.size(), 3);
    EXPECT_EQ(lines[0].days[0].grade, QStringLiteral("좋음"));
    EXPECT_EQ(lines[0].days[1].grade, QStringLiteral("나쁨"));
    EXPECT_EQ(lines[0].days[1].dot, outlook::forecastGradeDot(QStringLiteral("나쁨")));
    EXPECT_EQ(lines[0].days[2].label, QStringLiteral("모레"));
    EXPECT_EQ(lines[0].issued, QStringLiteral("12-13 11시 발표"));
    EXPECT_EQ(outlook::tomorrowText(lines), QStringLiteral("내일 미세먼지 나쁨"));

    const auto jeju = *outlook::forecastRegion(QStringLiteral("제주특별자치도"), QStringLiteral("서귀포시"));
    const auto jejuLines = outlook::forecastLines(outlook, jeju, today);
    EXPECT_EQ(jejuLines[0].days[1].grade, QStringLiteral("예보없음"));
    EXPECT_FALSE(jejuLines[0].days[1].dot);
    EXPECT_EQ(jejuLines[0].days[2].grade, QStringLiteral("-"));

    EXPECT_EQ(outlook::weekText(outlook, seoul, today), QStringLiteral("12-16 높음 · 12-17 낮음 · 12-18 낮음 · 12-19 낮음"));
    EXPECT_EQ(outlook::weekText(outlook, seoul, QDate(2026, 12, 15)), QStringLiteral("12-18 낮음 · 12-19 낮음"));
    const auto gangneung = *outlook::forecastRegion(QStringLiteral("강원특별자치도"), QStringLiteral("강릉시"));
    EXPECT_TRUE(outlook::weekText(outlook, gangneung, today).contains(QStringLiteral("12-17 높음")));

    const auto inSeoul = outlook::advisoriesInForce(outlook, seoul);
    ASSERT_EQ(inSeoul.size(), 1); // the cleared PM10 one is not
    EXPECT_EQ(outlook::advisoryText(inSeoul[0], today), QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · 13:00부터"));
    EXPECT_EQ(outlook::advisoryText(inSeoul[0], today.addDays(1)), QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · 12-13 13:00부터"));
    const auto suwon = *outlook::forecastRegion(QStringLiteral("경기도"), QStringLiteral("수원시"));
    EXPECT_EQ(outlook::advisoriesInForce(outlook, suwon).size(), 1);
    EXPECT_TRUE(outlook::advisoriesInForce(outlook, jeju).isEmpty());
}

// The forecasts at the providers' rhythm: the daily one again once the next of its four issues
// is out (ten minutes after 05, 11, 17 and 23 o'clock), the weekly one once its evening issue is.
TEST(ForecastRegions, AskedOncePerIssue)
{
    const QTimeZone seoul("Asia/Seoul");
    const auto at = [&](int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute), seoul).toUTC(); };
    const struct {
        QDateTime last, now;
        bool daily, weekly;
    } cases[] = {
        {{}, at(13, 9, 0), true, true},                   // never asked
        {at(13, 11, 15), at(13, 14, 0), false, false},    // the 11 o'clock issue and last evening's weekly are in
        {at(13, 11, 15), at(13, 17, 5), false, false},    // 17 o'clock issued, not out yet
        {at(13, 11, 15), at(13, 17, 12), true, false},
        {at(13, 11, 15), at(13, 17, 45), true, true},     // the weekly issue is out
        {at(13, 17, 45), at(13, 22, 0), false, false},
        {at(13, 23, 20), at(14, 4, 0), false, false},     // past midnight: last night's issues are the newest
        {at(13, 23, 20), at(14, 5, 10), true, false},
        {at(14, 9, 0), at(14, 8, 0), true, true},         // a clock set back
    };
    for (const auto &c : cases) {
        EXPECT_EQ(outlook::dailyForecastDue(c.last, c.now), c.daily) << c.last.toString().toStdString() << " → " << c.now.toString().toStdString();
        EXPECT_EQ(outlook::weeklyForecastDue(c.last, c.now), c.weekly) << c.last.toString().toStdString() << " → " << c.now.toString().toStdString();
    }
}
