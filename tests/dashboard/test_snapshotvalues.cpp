// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot's numbers for scripts: what the providers measured, as numbers and times with
// their offset, with the reason where a value was not measured.
#include "DashboardTest.h"

#include "dashboard/DashboardCache.h"
#include "dashboard/SnapshotJson.h"

#include <QJsonArray>

TEST_F(DashboardTest, TheSnapshotCarriesTheMeasurementsAsNumbers)
{
    dashboard.setChoices({.metalStation = 1, .waterFacility = 333});
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    const QJsonObject values = snapshot::toJson(dashboard, PositionService::resolve().value_or(Coordinate{}), {}).value(QStringLiteral("values")).toObject();

    // OpenWeatherMap's reply: 21.0° shown, 21 here; the wind's direction in degrees.
    const QJsonObject weather = values.value(QStringLiteral("weather")).toObject();
    EXPECT_EQ(weather.value(QStringLiteral("source")).toString(), QStringLiteral("openWeatherMap"));
    EXPECT_DOUBLE_EQ(weather.value(QStringLiteral("temperature")).toDouble(), 21.0);
    EXPECT_DOUBLE_EQ(weather.value(QStringLiteral("humidity")).toDouble(), 78.0);
    EXPECT_DOUBLE_EQ(weather.value(QStringLiteral("windSpeed")).toDouble(), 3.6);
    EXPECT_TRUE(weather.value(QStringLiteral("windDirection")).isDouble());
    EXPECT_TRUE(weather.value(QStringLiteral("at")).toString().endsWith(QStringLiteral("+09:00"))) << weather.value(QStringLiteral("at")).toString().toStdString();

    // The health indices by day: the index's value, its level and step ("[오늘] 주의" on screen).
    const QJsonArray food = values.value(QStringLiteral("health")).toObject().value(QStringLiteral("foodPoisoning")).toArray();
    ASSERT_EQ(food.size(), 3);
    EXPECT_EQ(food.at(0).toObject().value(QStringLiteral("level")).toString(), QStringLiteral("주의"));
    EXPECT_EQ(food.at(0).toObject().value(QStringLiteral("step")).toInt(), 1);
    EXPECT_TRUE(food.at(0).toObject().value(QStringLiteral("value")).isDouble());
    EXPECT_EQ(food.at(0).toObject().value(QStringLiteral("day")).toString(), Clock::today().toString(Qt::ISODate));

    // The station's newest hour, each value with its unit and grade key; the flagged one null
    // and why.
    const QJsonObject air = values.value(QStringLiteral("air")).toObject();
    EXPECT_EQ(air.value(QStringLiteral("station")).toString(), dashboard.airTable().station().name);
    const AirTableModel::Item &hour = dashboard.airTable().items().first();
    EXPECT_EQ(air.value(QStringLiteral("measuredAt")).toString(), hour.measuredAt.toTimeZone(Clock::seoulZone()).toString(Qt::ISODate));
    EXPECT_TRUE(air.value(QStringLiteral("measuredAt")).toString().endsWith(QStringLiteral("+09:00")));
    const QJsonObject pm10 = air.value(QStringLiteral("pm10")).toObject();
    EXPECT_EQ(pm10.value(QStringLiteral("value")).toDouble(), double(hour.pm10Value));
    EXPECT_EQ(pm10.value(QStringLiteral("unit")).toString(), QStringLiteral("㎍/㎥"));
    EXPECT_TRUE(pm10.value(QStringLiteral("grade")).isString());
    for (const char *key : {"pm25", "o3", "no2", "co", "so2", "khai"}) {
        const QJsonObject one = air.value(QLatin1String(key)).toObject();
        EXPECT_TRUE(one.value(QStringLiteral("value")).isDouble() || !one.value(QStringLiteral("reason")).toString().isEmpty()) << key;
    }

    // Lead at the drawn station, and the water's newest hour (the list's last, 24 o'clock: the
    // next day's midnight), each value against its limit.
    const QJsonObject lead = values.value(QStringLiteral("lead")).toObject();
    EXPECT_TRUE(lead.value(QStringLiteral("value")).isDouble());
    EXPECT_EQ(lead.value(QStringLiteral("unit")).toString(), QStringLiteral("ng/㎥"));
    const QJsonObject water = values.value(QStringLiteral("water")).toObject();
    EXPECT_EQ(water.value(QStringLiteral("measuredAt")).toString(), QStringLiteral("2021-03-06T00:00:00+09:00"));
    EXPECT_DOUBLE_EQ(water.value(QStringLiteral("ph")).toObject().value(QStringLiteral("value")).toDouble(), 7.2);
    EXPECT_FALSE(water.value(QStringLiteral("ph")).toObject().value(QStringLiteral("overLimit")).toBool());
    EXPECT_EQ(water.value(QStringLiteral("turbidity")).toObject().value(QStringLiteral("unit")).toString(), QStringLiteral("NTU"));

    // The next start shows the same numbers from the cache, before any reply.
    const QString path = dashboard_cache::filePath();
    ASSERT_EQ(dashboard_cache::save(dashboard, path), dashboard_cache::SaveResult::Saved);
    Dashboard next{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    const QJsonObject restored = snapshot::toJson(next, Coordinate{}, {}).value(QStringLiteral("values")).toObject();
    EXPECT_EQ(restored.value(QStringLiteral("weather")), QJsonValue(weather));
    EXPECT_EQ(restored.value(QStringLiteral("health")), values.value(QStringLiteral("health")));
    EXPECT_EQ(next.place().address.road, QStringLiteral("서울특별시 중구 세종대로 110")); // kept as a value
    EXPECT_EQ(next.place().address.lot, dashboard.place().address.lot);
    QFile::remove(path);

    // A value the station did not measure is null, with the service's word for why.
    using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;
    AirTableModel::Item down;
    down.pm10Flag = QStringLiteral("점검및교정");
    down.pm25Value = 20;
    down.setMeasured(Keys::pm25Value, true);
    dashboard.airTable().setItems({down});
    const QJsonObject flagged = snapshot::toJson(dashboard, Coordinate{}, {}).value(QStringLiteral("values")).toObject().value(QStringLiteral("air")).toObject();
    EXPECT_TRUE(flagged.value(QStringLiteral("pm10")).toObject().value(QStringLiteral("value")).isNull());
    EXPECT_EQ(flagged.value(QStringLiteral("pm10")).toObject().value(QStringLiteral("reason")).toString(), QStringLiteral("점검및교정"));
    EXPECT_EQ(flagged.value(QStringLiteral("pm25")).toObject().value(QStringLiteral("value")).toDouble(), 20.0);
}
