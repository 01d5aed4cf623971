// SPDX-License-Identifier: GPL-3.0-or-later
// The three table models: grades, texts, reasons, series, and well-behaved item models.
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

TEST(Tables, DustGradesAndTexts)
{
    test::LogCapture log;
    AirTableModel table;
    using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;
    AirTableModel::Item row;
    row.setDataTime(QStringLiteral("2020-06-01 09:00"));
    row.pm10Value = 35;
    row.coValue = 1;
    for (Keys key : {Keys::pm10Value, Keys::pm25Value, Keys::so2Value, Keys::coValue, Keys::o3Value, Keys::no2Value})
        row.setMeasured(key, true);
    const std::pair<qint64, DotImage> grades[] = {{0, StatusDot::Available}, {1, StatusDot::Available}, {2, StatusDot::None},
                                                  {3, StatusDot::PartiallyAvailable}, {4, StatusDot::Unavailable},
                                                  {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto &[grade, dot] : grades) {
        row.pm10Grade = grade;
        table.setItems({row});
        const Cell c = *table.cell(QStringLiteral("COL_MEASURE_DUST"), 0);
        EXPECT_EQ(c.dot, dot) << grade;
        EXPECT_EQ(c.text, QStringLiteral("35 ㎍/㎥"));
        EXPECT_EQ(table.data(table.index(0, 1), CellTableModel::StatusDotRole).isValid(), dot.has_value());
    }
    EXPECT_EQ(table.cell(QStringLiteral("COL_CO"), 0)->text, QStringLiteral("1.0 ppm"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QStringLiteral("06-01 09:00"));
    EXPECT_TRUE(log.errors().isEmpty());

    row.setDataTime(QStringLiteral("2020060109"));
    table.setItems({row});
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QString());
    EXPECT_EQ(table.cell(QStringLiteral("COL_PM1"), 0), std::nullopt);
    EXPECT_EQ(log.errors(), (QStringList{QStringLiteral("[DustMeasuringDelegate] Error, Could't formatted Date."),
                                         QStringLiteral("[DustMeasuringDelegate] Error, Invaild ColumnIdentifier Type.")}));
}

// A value the provider flagged shows "-" without a dot, and the flag's reason as its tooltip
// and in the snapshot.
TEST(Tables, DustFlagReasonIsTheTooltip)
{
    AirTableModel table;
    AirTableModel::Item row;
    row.setDataTime(QStringLiteral("2021-03-05 13:00"));
    row.pm10Flag = QStringLiteral("점검및교정");
    row.pm25Value = 17;
    row.pm25Grade = 1;
    row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Value, true);
    table.setItems({row});
    const auto dust = table.cell(QStringLiteral("COL_MEASURE_DUST"), 0);
    EXPECT_EQ(dust->text, QStringLiteral("-"));
    EXPECT_EQ(dust->dot, std::nullopt);
    EXPECT_EQ(dust->reason, QStringLiteral("점검및교정"));
    EXPECT_EQ(table.data(table.index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("점검및교정"));
    EXPECT_EQ(table.data(table.index(0, 2), Qt::ToolTipRole).toString(), QStringLiteral("17 ㎍/㎥"));
    EXPECT_TRUE(table.cell(QStringLiteral("COL_MEASURE_MICRO_DUST"), 0)->reason.isEmpty());
}

// A water value the service wrote as a word is no measurement: "-", no dot, the word.
TEST(Tables, WaterWordIsNoMeasurement)
{
    WaterTableModel table;
    WaterTableModel::Item row;
    row.occrrncDt = 2021030514;
    row.clReason = QStringLiteral("점검중");
    row.tbVal = 0.04;
    row.tbUnit = QStringLiteral("NTU");
    table.setItems({row});
    const auto cl = table.cell(QStringLiteral("COL_WATER_CL"), 0);
    EXPECT_EQ(cl->text, QStringLiteral("-"));
    EXPECT_EQ(cl->dot, std::nullopt);
    EXPECT_EQ(cl->reason, QStringLiteral("점검중"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_NTU"), 0)->text, QStringLiteral("0.04 NTU"));
}

// A row of "24:00" is the first hour of the next day, in the table and in today's chart.
TEST(Tables, DustMidnightIsTheNextDay)
{
    AirTableModel table;
    Clock::setFixed(QDateTime(QDate(2021, 3, 5), QTime(1, 30)));
    AirTableModel::Item row;
    row.setDataTime(QStringLiteral("2021-03-04 24:00"));
    row.pm10Value = 33;
    row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
    table.setItems({row});
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QStringLiteral("03-05 00:00"));
    const auto series = table.getTodayMeasureValues(true);
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series[0].x(), double(QDateTime(QDate(2021, 3, 5), QTime(0, 0)).toSecsSinceEpoch()));
    Clock::release();
}

TEST(Tables, DustSeriesIsTodayInReverse)
{
    AirTableModel table;
    Clock::setFixed(QDateTime(QDate(2021, 3, 5), QTime(13, 30)));
    const QString today = QStringLiteral("2021-03-05");
    const QString yesterday = QStringLiteral("2021-03-04");
    QList<AirTableModel::Item> rows;
    for (const QString &time : {today + QStringLiteral(" 13:00"), today + QStringLiteral(" 12:00"), yesterday + QStringLiteral(" 23:00"), today + QStringLiteral(" 11:00")}) {
        AirTableModel::Item row;
        row.setDataTime(time);
        row.pm10Value = time.right(5).left(2).toInt();
        row.pm25Value = 7;
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Value, true);
        rows << row;
    }
    table.setItems(rows);
    const auto series = table.getTodayMeasureValues(true);
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0].y(), 11.0);
    EXPECT_EQ(series[2].y(), 13.0);
    EXPECT_EQ(transformTimeInterval(series[1].x()), QStringLiteral("12:00"));
    EXPECT_EQ(table.getTodayMeasureValues(false)[0].y(), 7.0);
    Clock::release();
    table.setItems({});
    EXPECT_TRUE(table.getTodayMeasureValues(true).isEmpty());
}

TEST(Tables, MetalGrading)
{
    test::LogCapture log;
    MetalTableModel table;
    // Asked for every dot on every repaint, a missing average is said once per set of rows.
    for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_EQ(table.getMeasureStatusImage(1.0, 1), std::nullopt);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("[MetalMeasuingDelegate] Error, Empty Privious Metal Average Value.")});
    table.setItems({});
    EXPECT_EQ(table.getMeasureStatusImage(1.0, 1), std::nullopt);
    EXPECT_EQ(log.errors().size(), 2); // new rows: said again

    MetalTableModel::Item a, b, c;
    a.stationCode = 1; a.value = 1.0;
    b.stationCode = 1; b.value = 3.0;
    c.stationCode = 2; c.value = 10.0;
    table.setPreviousMetalAverage({a, b, c});
    EXPECT_EQ(table.staionAverageResult().value(MetalMeasuring::MeasuringStation::SeoulMetropolitan), 2.0);
    EXPECT_EQ(table.staionAverageResult().value(MetalMeasuring::MeasuringStation::Baengnyeongdo), 10.0);
    EXPECT_FALSE(table.staionAverageResult().contains(MetalMeasuring::MeasuringStation::JejuDoProvince)); // no 0/0
    const std::pair<double, DotImage> grades[] = {{1.5, StatusDot::PartiallyAvailable}, {2.0, StatusDot::Unavailable},
                                                  {3.1, StatusDot::Unavailable}, {0.0, StatusDot::Available},
                                                  {-1.0, StatusDot::Available}, {std::nan(""), StatusDot::None}};
    for (const auto &[value, dot] : grades)
        EXPECT_EQ(table.getMeasureStatusImage(value, 1), dot) << value;

    log.clear();
    MetalTableModel::Item odd;
    odd.stationCode = 12;
    odd.value = 0;
    odd.setSDate(QStringLiteral("2021030514"));
    table.setItems({odd});
    EXPECT_EQ(table.cell(QStringLiteral("COL_STATION_NAME"), 0)->text, QStringLiteral("N/A"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_STATUS_IMAGE"), 0)->dot, std::nullopt);
    EXPECT_EQ(table.cell(QStringLiteral("COL_METAL_VALUE"), 0)->text, QStringLiteral("0.0 ng/㎥"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QStringLiteral("N/A"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_X"), 0), std::nullopt);
    EXPECT_EQ(log.errors(), (QStringList{QStringLiteral("[MetalMeasuingDelegate] Error, Invalid MeasuringStation Type."),
                                         QStringLiteral("[MetalMeasuingDelegate] Error, Invaild Measuring Station."),
                                         QStringLiteral("[MetalMeasuingDelegate] Error, Could't transform DateFormat."),
                                         QStringLiteral("[MetalMeasuingDelegate] Error, Could't Get NSTableColumn Identifier.")}));
    EXPECT_EQ(MetalTableModel::timeOfDayText(QStringLiteral("20210305143000")), QStringLiteral("14:30"));

    // The three stations the service added are named, averaged and graded like the first eight.
    const std::pair<qint64, const char *> added[] = {{9, "전북권측정소"}, {10, "강원권측정소"}, {11, "충북권측정소"}};
    for (const auto &[code, name] : added) {
        MetalTableModel::Item yesterday;
        yesterday.stationCode = code;
        yesterday.value = 4.0;
        table.setPreviousMetalAverage({yesterday});
        EXPECT_EQ(MetalTableModel::getMeasureStation(code), QString::fromUtf8(name));
        EXPECT_EQ(table.getMeasureStatusImage(3.0, code), StatusDot::PartiallyAvailable) << code;
    }
}

TEST(Tables, MetalLeadSeriesOfTheChosenStation)
{
    test::TemporarySettings settings;
    Dashboard dashboard{ServiceConfig::current()};
    auto &table = dashboard.metalTable();
    QList<MetalTableModel::Item> items;
    for (int code = 1; code <= 8; ++code) {
        for (int hour : {3, 2}) {
            MetalTableModel::Item item;
            item.stationCode = code;
            item.value = code * 10 + hour;
            item.setSDate(QStringLiteral("202103050%1000000").arg(hour));
            items << item;
        }
    }
    MetalTableModel::Item broken;
    broken.stationCode = 3;
    broken.value = 99;
    broken.setSDate(QStringLiteral("soon"));
    items.prepend(broken);
    table.setItems(items);
    dashboard.setChoices({.metalStation = 3});
    const auto series = dashboard.chart(Dashboard::ChartKind::HeavyMetal).lines.first().points;
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0].y(), 32.0);
    EXPECT_EQ(series[1].y(), 33.0);
    EXPECT_EQ(series[2], QPointF(0.0, 99.0)); // an unreadable time is x = 0
}

TEST(Tables, WaterLimits)
{
    test::LogCapture log;
    WaterTableModel table;
    const std::tuple<int, double, DotImage> limits[] = {
        {WaterTableModel::WaterNtu, 0.49, StatusDot::Available}, {WaterTableModel::WaterNtu, 0.5, StatusDot::Unavailable},
        {WaterTableModel::WaterCl, 3.999, StatusDot::Available}, {WaterTableModel::WaterCl, 4.0, StatusDot::Unavailable},
        {WaterTableModel::WaterPh, 8.49, StatusDot::Available},  {WaterTableModel::WaterPh, 8.5, StatusDot::Unavailable},
        {WaterTableModel::WaterPh, 5.0, StatusDot::Available},   {WaterTableModel::WaterType, 9.0, std::nullopt},
    };
    for (const auto &[column, value, dot] : limits)
        EXPECT_EQ(WaterTableModel::getWaterLimitImage(column, value), dot) << column << " " << value;
    WaterTableModel::Item item;
    item.tbVal = 0.1234;
    item.tbUnit = QStringLiteral("NTU");
    item.occrrncDt = 2021030514;
    table.setItems({item});
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_NTU"), 0)->text, QStringLiteral("0.123 NTU"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_CL"), 0)->text, QStringLiteral("0.0"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_DATE"), 0)->text, QStringLiteral("14:00"));
    EXPECT_FALSE(table.cell(QStringLiteral("COL_WATER_DATE"), 0)->hasImage);
    EXPECT_EQ(table.cell(QStringLiteral("COL_NOPE"), 0), std::nullopt);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("[WaterMeasuringDelegate] Error, Invaild ColumnIdentifier Type.")});
}

// The three sources behave as item models through a reset with rows and back to none.
TEST(Tables, AreWellBehavedItemModels)
{
    AirTableModel dust;
    MetalTableModel metal;
    WaterTableModel water;
    QAbstractItemModelTester t1(&dust, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester t2(&metal, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester t3(&water, QAbstractItemModelTester::FailureReportingMode::Fatal);
    dust.setItems({AirTableModel::Item{}, AirTableModel::Item{}});
    metal.setItems({MetalTableModel::Item{}});
    metal.setPreviousMetalAverage({});
    water.setItems({WaterTableModel::Item{}});
    EXPECT_EQ(dust.columnCount(), 8);
    EXPECT_EQ(metal.columnCount(), 4);
    EXPECT_EQ(water.columnCount(), 6);
    EXPECT_EQ(dust.headerData(1, Qt::Horizontal, CellTableModel::ColumnIdentifierRole), QStringLiteral("COL_MEASURE_DUST"));
    // The short titles are spelled out under the pointer (통합지수 is the CAI).
    EXPECT_EQ(dust.headerData(7, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("통합대기환경지수 (CAI, Comprehensive Air-quality Index)"));
    EXPECT_FALSE(metal.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
    dust.setItems({});
    metal.setItems({});
    water.setItems({});
}

// A cell is made once per set of rows: however often a view sizes its columns and repaints, a
// time that cannot be read is said once, and a new set of rows (or new averages) is made anew.
TEST(Tables, CellsAreMadeOncePerSetOfRows)
{
    test::LogCapture log;
    MetalTableModel metal;
    QList<MetalTableModel::Item> items(3);
    for (int i = 0; i < 3; ++i) {
        items[i].stationCode = 1;
        items[i].value = i;
        items[i].setSDate(i == 1 ? QStringLiteral("soon") : QStringLiteral("20210305140%1").arg(i) + QStringLiteral("00"));
    }
    EXPECT_EQ(items[0].measuredAt, QDateTime(QDate(2021, 3, 5), QTime(5, 0), QTimeZone::utc()));
    metal.setItems(items);
    const auto lookEverywhere = [&metal] {
        for (int pass = 0; pass < 3; ++pass)
            for (int row = 0; row < metal.rowCount(); ++row)
                for (int column = 0; column < metal.columnCount(); ++column)
                    for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(CellTableModel::StatusDotRole)})
                        metal.data(metal.index(row, column), role);
    };
    lookEverywhere();
    const QString unreadable = QStringLiteral("[MetalMeasuingDelegate] Error, Could't transform DateFormat.");
    EXPECT_EQ(log.errors().count(unreadable), 1);
    EXPECT_EQ(metal.data(metal.index(0, MetalTableModel::MeasureDate)).toString(), QStringLiteral("14:00"));
    EXPECT_EQ(metal.data(metal.index(1, MetalTableModel::MeasureDate)).toString(), QStringLiteral("N/A"));

    // The dots follow new averages; the rows' other cells are made again with them.
    EXPECT_FALSE(metal.data(metal.index(2, MetalTableModel::StatusImage), CellTableModel::StatusDotRole).isValid());
    MetalTableModel::Item yesterday;
    yesterday.stationCode = 1;
    yesterday.value = 1.5;
    metal.setPreviousMetalAverage({yesterday});
    lookEverywhere();
    EXPECT_EQ(metal.data(metal.index(2, MetalTableModel::StatusImage), CellTableModel::StatusDotRole), int(StatusDot::Unavailable));
    EXPECT_EQ(metal.data(metal.index(0, MetalTableModel::StatusImage), CellTableModel::StatusDotRole), int(StatusDot::Available));
    EXPECT_EQ(log.errors().count(unreadable), 2);

    items.removeAt(1);
    metal.setItems(items);
    lookEverywhere();
    EXPECT_EQ(metal.rowCount(), 2);
    EXPECT_EQ(metal.data(metal.index(1, MetalTableModel::MeasureDate)).toString(), QStringLiteral("14:02"));
    EXPECT_EQ(log.errors().count(unreadable), 2);
}

TEST(MetalStation, StationChoiceAndTimeOfDay)
{
    test::TemporarySettings settings;
    test::LogCapture log;
    using Station = MetalMeasuring::MeasuringStation;
    const std::pair<qint64, Station> cases[] = {
        {0, Station::GyeonggiDoProvince}, {3, Station::JeollaDoProvince}, {11, Station::ChungbukProvince}, {12, Station::GyeonggiDoProvince}};
    for (const auto &[code, station] : cases)
        EXPECT_EQ(getMeasureMetalStationCode(code), station) << code;
    EXPECT_EQ(log.errors(), QStringList(2, QStringLiteral("[BaseViewController] Error, Empty Measure Air Metal Station Code.")));
    EXPECT_EQ(transformTimeInterval(0), QStringLiteral("09:00"));
}
