// The sections' and tables' rules on single values.
#include "dashboard/Dashboard.h"
#include "support/DashboardTestAccess.h"
#include "dashboard/AirOutlook.h"
#include "dashboard/ForecastRegion.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Levels.h"
#include "dashboard/RecordWriters.h"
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

// The names hold from their own edge upwards, not to halfway to the next one: 21° is still N and
// 22° is NNE, 43° is still NNE and 44° is NE, and 200° is still S. Read the edges from this table
// before changing the lookup; rounding to the nearest of sixteen points would move several of
// them.
TEST(Sections, WindDirections)
{
    // The pairs sit on both sides of an edge: 21/22, 43/44 and 358/359. Degrees outside the circle
    // are not wrapped: -90 gives N, where wrapping would make it 270 and W, and 720 is N as well.
    const std::pair<qint64, const char *> cases[] = {
        {0, "N"}, {21, "N"}, {22, "NNE"}, {43, "NNE"}, {44, "NE"}, {66, "ENE"}, {89, "E"}, {180, "S"}, {200, "S"},
        {336, "NNW"}, {358, "NNW"}, {359, "N"}, {360, "N"}, {720, "N"}, {-1, "N"}, {-90, "N"},
    };
    for (const auto &[degree, word] : cases)
        EXPECT_EQ(sections::windDirectionName(degree), QString::fromLatin1(word)) << degree;
}

// Each level function turns a raw index into a pair of word and dot, so both are compared at once.
// The values are the last of one level and the first of the next, which makes a limit moved by one
// fail here.
TEST(Sections, HealthLevels)
{
    // The food poisoning levels end at 54, 70 and 85, each limit still belonging to the lower
    // level: 85 is 경고 and 86 is 위험. The middle level 주의 carries StatusDot::None, which is a dot
    // value of its own and not the absence of a dot.
    const std::tuple<qint64, const char *, StatusDot> food[] = {
        {85, "경고", StatusDot::PartiallyAvailable}, {86, "위험", StatusDot::Unavailable}, {70, "주의", StatusDot::None},
        {71, "경고", StatusDot::PartiallyAvailable}, {54, "관심", StatusDot::Available}, {55, "주의", StatusDot::None},
    };
    for (const auto &[value, name, dot] : food)
        EXPECT_EQ(sections::foodPoisoningLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    // The common cold index is a code from 0 to 3, not a scale. Codes outside it, here 4 and -1,
    // fall back to the lowest level, so a value beyond the top is not read as the highest.
    const std::tuple<qint64, const char *, StatusDot> cold[] = {
        {0, "낮음", StatusDot::Available}, {1, "보통", StatusDot::None}, {2, "높음", StatusDot::PartiallyAvailable},
        {3, "매우높음", StatusDot::Unavailable}, {4, "낮음", StatusDot::Available}, {-1, "낮음", StatusDot::Available},
    };
    for (const auto &[value, name, dot] : cold)
        EXPECT_EQ(sections::commonColdLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    // The live indices: UV 0-2, 3-5, 6-7, 8-10, 11 and above; pollen 0 to 3.
    const std::tuple<qint64, const char *, StatusDot> uv[] = {
        {0, "낮음", StatusDot::Available}, {2, "낮음", StatusDot::Available}, {3, "보통", StatusDot::None},
        {5, "보통", StatusDot::None}, {6, "높음", StatusDot::PartiallyAvailable}, {7, "높음", StatusDot::PartiallyAvailable},
        {8, "매우높음", StatusDot::Unavailable}, {10, "매우높음", StatusDot::Unavailable}, {11, "위험", StatusDot::Unavailable},
    };
    // 10 and 11 share the Unavailable dot and differ in the word alone, so a check of the dot
    // would miss a mistake at the last limit.
    for (const auto &[value, name, dot] : uv)
        EXPECT_EQ(sections::uvLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    // Pollen has the same four words and dots as the common cold index for 0 to 3, but its own
    // function; a change to one does not have to carry over to the other.
    const std::tuple<qint64, const char *, StatusDot> pollen[] = {
        {0, "낮음", StatusDot::Available}, {1, "보통", StatusDot::None}, {2, "높음", StatusDot::PartiallyAvailable},
        {3, "매우높음", StatusDot::Unavailable},
    };
    for (const auto &[value, name, dot] : pollen)
        EXPECT_EQ(sections::pollenLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    // The season is asked by date, and its ends are whole days: the weeds' pollen is still in
    // season on 31 October and out on 1 November. The UV index is in season even in mid-December.
    EXPECT_TRUE(healthRow(HealthRowId::OakPollen).inSeason(QDate(2026, 3, 1)));
    EXPECT_FALSE(healthRow(HealthRowId::PinePollen).inSeason(QDate(2026, 7, 1)));
    EXPECT_TRUE(healthRow(HealthRowId::WeedsPollen).inSeason(QDate(2026, 10, 31)));
    EXPECT_FALSE(healthRow(HealthRowId::WeedsPollen).inSeason(QDate(2026, 11, 1)));
    EXPECT_TRUE(healthRow(HealthRowId::UVIndex).inSeason(QDate(2026, 12, 13)));
}

// A day whose value is missing or not a whole number is "-" with no dot, never the lowest level.
TEST(Sections, HealthIndexDaysWithoutAWholeNumberAreADash)
{
    // The rows are written through DashboardTestAccess into the dashboard's model, and the checks
    // read the labels and images back by outlet name, so the whole way from reply to outlet is
    // covered.
    Dashboard dashboard;
    health::Response reply;
    // The last three fields are today, tomorrow and the day after, as text: 60 lies in 55 to 70
    // and becomes 주의, 90 is above 85 and becomes 위험, and the empty string has no number to grade.
    reply.response.body.items.item = {{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("d"), QStringLiteral("60"),
                                       QStringLiteral("90"), QString()}};
    DashboardTestAccess::showHealthIndex(dashboard, reply, HealthRowId::FoodPoisoning);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("foodPoisoningTodayLabel")).text, QStringLiteral("[오늘] 주의"));
    EXPECT_EQ(dashboard.model().label(QStringLiteral("foodPoisoningTomorrowLabel")).text, QStringLiteral("[내일] 위험"));
    EXPECT_EQ(dashboard.model().label(QStringLiteral("foodPoisoningAfterLabel")).text, QStringLiteral("[모레] -"));
    // Two optionals are nested here. The outer one says whether the outlet has been written, the
    // inner one whether it holds a dot, so the expected value is spelled out as a filled outer
    // optional around an empty DotImage.
    EXPECT_EQ(dashboard.model().image(QStringLiteral("foodPoisoningAfterImageView")), std::optional<DotImage>(DotImage())); // set, with no dot
    EXPECT_EQ(dashboard.model().image(QStringLiteral("foodPoisoningTomorrowImageView")), DotImage(StatusDot::Unavailable));
    // Cutting 2.5 down to 2 would show 높음 for the common cold; the text has to be a whole number
    // or the day becomes a dash.
    reply.response.body.items.item[0].today = QStringLiteral("2.5");
    DashboardTestAccess::showHealthIndex(dashboard, reply, HealthRowId::CommonCold);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("commonColdTodayLabel")).text, QStringLiteral("[오늘] -"));
    // An empty list keeps what was shown.
    reply.response.body.items.item.clear();
    // The label is still the dash written by the call before. A reply without items returns the
    // row to neither an empty label nor an unset one.
    DashboardTestAccess::showHealthIndex(dashboard, reply, HealthRowId::CommonCold);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("commonColdTodayLabel")).text, QStringLiteral("[오늘] -"));
}

// One response is built field by field and shown twice, the second time without a weather
// condition, to see how each label is worded when its source value is present, partly present or
// missing.
TEST(Sections, WeatherTexts)
{
    Dashboard dashboard;
    OpenWeather::OpenWeatherResponse weather;
    weather.main.temp = 21;
    weather.wind = {3.6, 200};
    // The first member is the amount of one hour, the second that of three hours. Rain has the
    // second alone, and that is not enough: the label shows the text for a missing measurement,
    // while snow, with both, shows both.
    weather.rain = OpenWeather::OpenWeatherRain{std::nullopt, 2.0};
    weather.snow = OpenWeather::OpenWeatherRain{1.0, 2.5};
    // These epoch seconds are 20:20 UTC on 14 June 2020, which is 05:20 the next morning in Seoul;
    // the sunrise label is expected in Seoul time.
    weather.sys.sunrise = 1592166000;
    weather.weather = {{1, QStringLiteral("Rain"), QStringLiteral("비"), QStringLiteral("../x")}};
    // The text for a missing measurement is handed in by the caller, and the rain label below
    // shows exactly that text.
    DashboardTestAccess::showWeather(dashboard, weather, sections::notMeasured());
    // The lambda dereferences the label's optional text, so name in it only labels that
    // showWeather() has filled; an unset one would be undefined behaviour instead of a failed
    // expectation.
    const auto text = [&](const char *outlet) { return *dashboard.model().label(QString::fromLatin1(outlet)).text; };
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0 ℃"));
    // 200° is named S by the same rule as in WindDirections.
    EXPECT_EQ(text("weatherWindLabel"), QStringLiteral("3.6 m/s [S]"));
    EXPECT_EQ(text("weatherRainLabel"), QStringLiteral("해당 정보가 측정되지 않았습니다."));
    EXPECT_EQ(text("weatherSnowLabel"), QStringLiteral("1H - 1.0mm, 3H - 2.5mm"));
    EXPECT_EQ(text("weatherSunRiseLabel"), QStringLiteral("05:20"));
    EXPECT_EQ(dashboard.model().weatherIcon(), std::nullopt); // an icon code that is not letters and digits
    // With no condition in the list there is no first entry to take a description from, so the
    // state label has to fall back to N/A.
    weather.weather.clear();
    DashboardTestAccess::showWeather(dashboard, weather, sections::notMeasured());
    EXPECT_EQ(text("weatherStateLabel"), QStringLiteral("N/A"));
}

// Three addresses are shown in turn on one dashboard, since the rule is about what remains from
// the call before. Hiding is one-way: a later address fills the label's text but leaves it hidden.
TEST(Sections, AddressLabelsHideButNeverUnhide)
{
    Dashboard dashboard;
    // The document has a lot address and no road address, so the road label is hidden while the
    // administrative label gets its prefix and the address.
    TransformRoadAddress::KakaoAKDocuments onlyLot;
    onlyLot.address = TransformRoadAddress::KakaoAKAddress{QStringLiteral("서울 중구 태평로1가 31"), {}, {}, {}, {}, {}, {}, {}};
    DashboardTestAccess::showAddress(dashboard, {onlyLot});
    EXPECT_TRUE(dashboard.model().label(QStringLiteral("addressRoadLabel")).hidden);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("addressAdminStrativeLabel")).text, QStringLiteral("📍 행정주소 - 서울 중구 태평로1가 31"));
    // Now a road address arrives as well. The text is set and the label stays hidden, so text and
    // hidden must be checked separately; a filled label is not necessarily a visible one.
    onlyLot.roadAddress = TransformRoadAddress::KakaoAKRoadAddress{QStringLiteral("세종대로 110"), {}, {}, {}, {}, {}, {}, {}, {}, {}};
    DashboardTestAccess::showAddress(dashboard, {onlyLot});
    EXPECT_TRUE(dashboard.model().label(QStringLiteral("addressRoadLabel")).hidden);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("addressRoadLabel")).text, QStringLiteral("📍 도로명주소 - 세종대로 110"));
    // An empty list hides the administrative label too, the same as an address that lacks that
    // part.
    DashboardTestAccess::showAddress(dashboard, {});
    EXPECT_TRUE(dashboard.model().label(QStringLiteral("addressAdminStrativeLabel")).hidden);
}

// The first half goes through the grades with a readable time and expects a silent log; the second
// half has an unreadable time and an unknown column and expects one error for each. Keep that
// order, because the check for no errors covers everything logged since the capture began.
TEST(Tables, DustGradesAndTexts)
{
    test::LogCapture log;
    AirTableModel table;
    using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;
    AirTableModel::Item row;
    row.setDataTime(QStringLiteral("2020-06-01 09:00"));
    row.pm10Value = 35;
    row.coValue = 1;
    // A value counts as a measurement only once its key is marked. Without this loop the cells
    // would have no measured value to write, whatever the fields hold.
    for (Keys key : {Keys::pm10Value, Keys::pm25Value, Keys::so2Value, Keys::coValue, Keys::o3Value, Keys::no2Value})
        row.setMeasured(key, true);
    // The grades 0 and 1 share a dot, 2 to 4 have one each, and grades outside 0 to 4 have none.
    // The std::nullopt here means no dot, unlike StatusDot::None, which grade 2 has.
    const std::pair<qint64, DotImage> grades[] = {{0, StatusDot::Available}, {1, StatusDot::Available}, {2, StatusDot::None},
                                                  {3, StatusDot::PartiallyAvailable}, {4, StatusDot::Unavailable},
                                                  {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto &[grade, dot] : grades) {
        // Cells are kept for a set of rows, so the changed row must be given to setItems() again
        // before the cell is read; changing the local copy alone would change nothing in the
        // table.
        row.pm10Grade = grade;
        table.setItems({row});
        const Cell c = *table.cell(QStringLiteral("COL_MEASURE_DUST"), 0);
        EXPECT_EQ(c.dot, dot) << grade;
        // The value is written whatever the grade is: with grade 5 or -1 the cell loses its dot,
        // not its 35 ㎍/㎥.
        EXPECT_EQ(c.text, QStringLiteral("35 ㎍/㎥"));
        // Column 1 is the dust column. Its role value is invalid when the cell has no dot, so a
        // view can tell that from a dot of any kind.
        EXPECT_EQ(table.data(table.index(0, 1), CellTableModel::StatusDotRole).isValid(), dot.has_value());
    }
    EXPECT_EQ(table.cell(QStringLiteral("COL_CO"), 0)->text, QStringLiteral("1.0 ppm"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QStringLiteral("06-01 09:00"));
    // Neither the grades outside the range nor the readable date have logged anything; those
    // grades count as having no dot, not as an error.
    EXPECT_TRUE(log.errors().isEmpty());

    // Without its separators the time cannot be read, so the date cell is there with an empty text
    // and an error is logged. An unknown column gives no cell at all, with an error of its own.
    row.setDataTime(QStringLiteral("2020060109"));
    table.setItems({row});
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QString());
    EXPECT_EQ(table.cell(QStringLiteral("COL_PM1"), 0), std::nullopt);
    // The two errors are compared as a list, so their order counts too: first the date cell, then
    // the unknown column, as they were asked for.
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
    // PM10 has a flag and is not marked as measured, while PM2.5 is measured and has no flag, so
    // one row shows both kinds of cell side by side.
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
    // A cell without a reason gives its own text as the tooltip, here the value with its unit, so
    // the tooltip role is not empty for a measured value.
    EXPECT_EQ(table.data(table.index(0, 2), Qt::ToolTipRole).toString(), QStringLiteral("17 ㎍/㎥"));
    EXPECT_TRUE(table.cell(QStringLiteral("COL_MEASURE_MICRO_DUST"), 0)->reason.isEmpty());
}

// A water value the service wrote as a word is no measurement: "-", no dot, the word.
TEST(Tables, WaterWordIsNoMeasurement)
{
    // The row has a word for chlorine and a number for turbidity. In WaterLimits a chlorine value
    // left unset without a word reads as a zero, so it is the word that makes the dash here.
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
    // The word in the chlorine field does not spill over to the row's other cells: 0.04 is written
    // with three decimals and its unit as usual.
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_NTU"), 0)->text, QStringLiteral("0.040 NTU"));
}

// A row of "24:00" is the first hour of the next day, in the table and in today's chart.
TEST(Tables, DustMidnightIsTheNextDay)
{
    AirTableModel table;
    // The clock stands at 01:30 on 5 March, so the row dated 4 March belongs to today only if
    // 24:00 is carried over into the next day.
    Clock::setFixed(QDateTime(QDate(2021, 3, 5), QTime(1, 30)));
    AirTableModel::Item row;
    row.setDataTime(QStringLiteral("2021-03-04 24:00"));
    row.pm10Value = 33;
    row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
    table.setItems({row});
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QStringLiteral("03-05 00:00"));
    // The argument chooses the series: true gives PM10, false PM2.5. The size is asserted before
    // the first point is read, since an empty list must not be indexed.
    const auto series = table.getTodayMeasureValues(true);
    ASSERT_EQ(series.size(), 1);
    // The x value is seconds since the epoch, here midnight at the start of 5 March in the
    // machine's local zone.
    EXPECT_EQ(series[0].x(), double(QDateTime(QDate(2021, 3, 5), QTime(0, 0)).toSecsSinceEpoch()));
    // The fixed time is shared through Clock's static functions, so it has to be released or later
    // tests would still run on 5 March 2021.
    Clock::release();
}

// The rows come newest first, as a table shows them, and the chart needs them oldest first.
// Yesterday's row stands between today's rows to show that rows are picked by their date and not
// cut off at the first older one.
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
        // The value is the hour taken from the text, so "2021-03-05 12:00" gives 12. The y values
        // below therefore tell which row a point came from, and in which order.
        row.pm10Value = time.right(5).left(2).toInt();
        row.pm25Value = 7;
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Value, true);
        rows << row;
    }
    table.setItems(rows);
    const auto series = table.getTodayMeasureValues(true);
    // Four rows go in and three points come out, as yesterday's 23:00 is left out; the rest run
    // 11, 12, 13.
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0].y(), 11.0);
    EXPECT_EQ(series[2].y(), 13.0);
    EXPECT_EQ(transformTimeInterval(series[1].x()), QStringLiteral("12:00"));
    EXPECT_EQ(table.getTodayMeasureValues(false)[0].y(), 7.0);
    Clock::release();
    table.setItems({});
    EXPECT_TRUE(table.getTodayMeasureValues(true).isEmpty());
}

// A metal value is graded against yesterday's average of its own station. The test goes from no
// averages, through averages and a row with nothing usable but its value, to the stations with the
// codes 9 to 11.
TEST(Tables, MetalGrading)
{
    test::LogCapture log;
    MetalTableModel table;
    // Asked for every dot on every repaint, a missing average is said once per set of rows.
    for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_EQ(table.getMeasureStatusImage(1.0, 1), std::nullopt);
    // One line after three calls: the model remembers that it has reported the missing average.
    // setItems() clears that memory even when the new set is empty, which the second line below
    // shows.
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("[MetalMeasuingDelegate] Error, Empty Privious Metal Average Value.")});
    table.setItems({});
    EXPECT_EQ(table.getMeasureStatusImage(1.0, 1), std::nullopt);
    EXPECT_EQ(log.errors().size(), 2); // new rows: said again

    MetalTableModel::Item a, b, c;
    a.stationCode = 1; a.value = 1.0;
    b.stationCode = 1; b.value = 3.0;
    c.stationCode = 2; c.value = 10.0;
    // Despite its name, the setter takes yesterday's raw rows and averages them per station
    // itself: (1.0 + 3.0) / 2 is 2.0 for station 1, and the single 10.0 stands for station 2. A
    // station without rows gets no entry, so nothing is divided by zero.
    table.setPreviousMetalAverage({a, b, c});
    EXPECT_EQ(table.staionAverageResult().value(MetalMeasuring::MeasuringStation::SeoulMetropolitan), 2.0);
    EXPECT_EQ(table.staionAverageResult().value(MetalMeasuring::MeasuringStation::Baengnyeongdo), 10.0);
    EXPECT_FALSE(table.staionAverageResult().contains(MetalMeasuring::MeasuringStation::JejuDoProvince)); // no 0/0
    // All values are graded against the average 2.0. Reaching it is enough for the worst dot, so
    // 2.0 is Unavailable like 3.1, while 1.5 is one step below. Zero and negative values get the
    // best dot, and NaN gets StatusDot::None, not a missing dot.
    const std::pair<double, DotImage> grades[] = {{1.5, StatusDot::PartiallyAvailable}, {2.0, StatusDot::Unavailable},
                                                  {3.1, StatusDot::Unavailable}, {0.0, StatusDot::Available},
                                                  {-1.0, StatusDot::Available}, {std::nan(""), StatusDot::None}};
    for (const auto &[value, dot] : grades)
        EXPECT_EQ(table.getMeasureStatusImage(value, 1), dot) << value;

    // Clearing the log here drops the two lines about the missing average, so the list further
    // down holds just the errors of the odd row.
    log.clear();
    MetalTableModel::Item odd;
    // Code 12 is one past the last known station, and the time has ten digits instead of fourteen.
    // The name and the date become N/A and the dot goes, but the value is still written, because
    // it depends on neither.
    odd.stationCode = 12;
    odd.value = 0;
    odd.setSDate(QStringLiteral("2021030514"));
    table.setItems({odd});
    EXPECT_EQ(table.cell(QStringLiteral("COL_STATION_NAME"), 0)->text, QStringLiteral("N/A"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_STATUS_IMAGE"), 0)->dot, std::nullopt);
    EXPECT_EQ(table.cell(QStringLiteral("COL_METAL_VALUE"), 0)->text, QStringLiteral("0.000 ng/m3"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QStringLiteral("N/A"));
    EXPECT_EQ(table.cell(QStringLiteral("COL_X"), 0), std::nullopt);
    // Four errors for five cells asked for, in the order of the calls: name, dot, date, unknown
    // column. The value cell logs nothing.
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
        // Each call replaces the averages of the one before, so in each round the station under
        // test is the only one with an average. A value of 3.0 against 4.0 is three quarters of
        // it, the same share as 1.5 of 2.0 above, and gets the same dot.
        table.setPreviousMetalAverage({yesterday});
        EXPECT_EQ(MetalTableModel::getMeasureStation(code), QString::fromUtf8(name));
        EXPECT_EQ(table.getMeasureStatusImage(3.0, code), StatusDot::PartiallyAvailable) << code;
    }
}

// The chart takes the station from the settings and the rows from the metal table. Temporary
// settings keep the choice made here out of the user's own.
TEST(Tables, MetalLeadSeriesOfTheChosenStation)
{
    test::TemporarySettings settings;
    Dashboard dashboard;
    auto &table = dashboard.metalTable();
    QList<MetalTableModel::Item> items;
    for (int code = 1; code <= 8; ++code) {
        for (int hour : {3, 2}) {
            MetalTableModel::Item item;
            item.stationCode = code;
            // The value holds both station and hour: 33 is station 3 at three o'clock, 32 the same
            // station at two. A point from another station would show at once in its tens.
            item.value = code * 10 + hour;
            item.setSDate(QStringLiteral("202103050%1000000").arg(hour));
            items << item;
        }
    }
    MetalTableModel::Item broken;
    // The broken row belongs to the chosen station, so it is not filtered out with the others, and
    // it stands first in the rows.
    broken.stationCode = 3;
    broken.value = 99;
    broken.setSDate(QStringLiteral("soon"));
    items.prepend(broken);
    table.setItems(items);
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 3);
    const auto series = dashboard.chart(Dashboard::ChartKind::HeavyMetal).lines.first().points;
    // Station 3 has two regular rows and the broken one. The points are the rows in reverse and
    // are not sorted by time, so the broken row, first in the table, comes last although its x is
    // 0.
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0].y(), 32.0);
    EXPECT_EQ(series[1].y(), 33.0);
    EXPECT_EQ(series[2], QPointF(0.0, 99.0)); // an unreadable time is x = 0
}

// The limits are asked of the static function directly, without rows; after that one item goes
// through the table to check texts and the missing column.
TEST(Tables, WaterLimits)
{
    test::LogCapture log;
    WaterTableModel table;
    // A value that reaches its limit is already over it: turbidity turns at 0.5, chlorine at 4.0
    // and pH at 8.5. A low pH such as 5.0 keeps the Available dot, and a column without a limit
    // has no dot at all.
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
    // The time is a number made of year, month, day and hour, so 2021030514 is 14 o'clock, and the
    // cell adds the minutes as :00.
    item.occrrncDt = 2021030514;
    table.setItems({item});
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_NTU"), 0)->text, QStringLiteral("0.123 NTU"));
    // Neither value nor unit was set for chlorine. The text is the zero, the separating space and
    // an empty unit, which is why the expected string ends in a space.
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_CL"), 0)->text, QStringLiteral("0.000 "));
    EXPECT_EQ(table.cell(QStringLiteral("COL_WATER_DATE"), 0)->text, QStringLiteral("14:00"));
    EXPECT_FALSE(table.cell(QStringLiteral("COL_WATER_DATE"), 0)->hasImage);
    EXPECT_EQ(table.cell(QStringLiteral("COL_NOPE"), 0), std::nullopt);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("[WaterMeasuringDelegate] Error, Invaild ColumnIdentifier Type.")});
}

// The three sources behave as item models through a reset with rows and back to none.
TEST(Tables, AreWellBehavedItemModels)
{
    // The testers must be attached before the first setItems(), since they check a model's signals
    // and indexes as it changes. In Fatal mode a broken rule ends the whole test program and not
    // just this test.
    AirTableModel dust;
    MetalTableModel metal;
    WaterTableModel water;
    QAbstractItemModelTester t1(&dust, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester t2(&metal, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester t3(&water, QAbstractItemModelTester::FailureReportingMode::Fatal);
    dust.setItems({AirTableModel::Item{}, AirTableModel::Item{}});
    metal.setItems({MetalTableModel::Item{}});
    // Setting averages while rows are present is a change of its own for the metal model, so the
    // tester has to see it as well.
    metal.setPreviousMetalAverage({});
    water.setItems({WaterTableModel::Item{}});
    EXPECT_EQ(dust.columnCount(), 8);
    EXPECT_EQ(metal.columnCount(), 4);
    EXPECT_EQ(water.columnCount(), 6);
    // The identifier names the column for cell(), and the number is what a view uses; here number
    // 1 is tied to COL_MEASURE_DUST, on which the index(0, 1) checks in the other tests rely.
    EXPECT_EQ(dust.headerData(1, Qt::Horizontal, CellTableModel::ColumnIdentifierRole), QStringLiteral("COL_MEASURE_DUST"));
    dust.setItems({});
    metal.setItems({});
    water.setItems({});
}

// A cell is made once per set of rows: however often a view sizes its columns and repaints, a
// time that cannot be read is said once, and a new set of rows (or new averages) is made anew.
TEST(Tables, CellsAreMadeOncePerSetOfRows)
{
    // The number of logged errors serves as a counter of how often cells are made: the one
    // unreadable time logs a line each time its cell is made, so repeated reads must not raise the
    // count.
    test::LogCapture log;
    MetalTableModel metal;
    QList<MetalTableModel::Item> items(3);
    for (int i = 0; i < 3; ++i) {
        items[i].stationCode = 1;
        items[i].value = i;
        // The three times are 14:00, unreadable and 14:02. The "00" is added after arg() because
        // Qt reads up to two digits after the percent sign and would take "%100" as place marker
        // 10.
        items[i].setSDate(i == 1 ? QStringLiteral("soon") : QStringLiteral("20210305140%1").arg(i) + QStringLiteral("00"));
    }
    // The text is Seoul time and is kept as an instant in UTC, so 14:00 becomes 05:00; the cell
    // later shows 14:00 again.
    EXPECT_EQ(items[0].measuredAt, QDateTime(QDate(2021, 3, 5), QTime(5, 0), QTimeZone::utc()));
    metal.setItems(items);
    // Three passes over each row and column with three roles stand in for a view that measures its
    // columns and repaints. Reading through data() instead of cell() takes the way a view takes.
    const auto lookEverywhere = [&metal] {
        for (int pass = 0; pass < 3; ++pass)
            for (int row = 0; row < metal.rowCount(); ++row)
                for (int column = 0; column < metal.columnCount(); ++column)
                    for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(CellTableModel::StatusDotRole)})
                        metal.data(metal.index(row, column), role);
    };
    lookEverywhere();
    const QString unreadable = QStringLiteral("[MetalMeasuingDelegate] Error, Could't transform DateFormat.");
    // The line is counted by its text because the missing averages log an error of their own in
    // the same capture, and the full list would mix the two.
    EXPECT_EQ(log.errors().count(unreadable), 1);
    EXPECT_EQ(metal.data(metal.index(0, MetalTableModel::MeasureDate)).toString(), QStringLiteral("14:00"));
    EXPECT_EQ(metal.data(metal.index(1, MetalTableModel::MeasureDate)).toString(), QStringLiteral("N/A"));

    // The dots follow new averages; the rows' other cells are made again with them.
    EXPECT_FALSE(metal.data(metal.index(2, MetalTableModel::StatusImage), CellTableModel::StatusDotRole).isValid());
    MetalTableModel::Item yesterday;
    yesterday.stationCode = 1;
    yesterday.value = 1.5;
    // New averages throw the made cells away, so the unreadable time is read and reported a second
    // time. Against the average 1.5, row 2 with the value 2 is over it and row 0 with the value 0
    // has the best dot.
    metal.setPreviousMetalAverage({yesterday});
    lookEverywhere();
    EXPECT_EQ(metal.data(metal.index(2, MetalTableModel::StatusImage), CellTableModel::StatusDotRole), int(StatusDot::Unavailable));
    EXPECT_EQ(metal.data(metal.index(0, MetalTableModel::StatusImage), CellTableModel::StatusDotRole), int(StatusDot::Available));
    EXPECT_EQ(log.errors().count(unreadable), 2);

    // The unreadable row is taken out, so the cells are made anew without a further error and the
    // count stays at 2. What was row 2, at 14:02, moves up to row 1.
    items.removeAt(1);
    metal.setItems(items);
    lookEverywhere();
    EXPECT_EQ(metal.rowCount(), 2);
    EXPECT_EQ(metal.data(metal.index(1, MetalTableModel::MeasureDate)).toString(), QStringLiteral("14:02"));
    EXPECT_EQ(log.errors().count(unreadable), 2);
}

// The station is read from the settings on each call. An unset key and a code past 11 both fall
// back to Gyeonggi with an error, while 3 and 11 are taken as they are.
TEST(MetalStation, StationChoiceAndTimeOfDay)
{
    test::TemporarySettings settings;
    test::LogCapture log;
    EXPECT_EQ(getMeasureMetalStationCode(), MetalMeasuring::MeasuringStation::GyeonggiDoProvince);
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 3);
    EXPECT_EQ(getMeasureMetalStationCode(), MetalMeasuring::MeasuringStation::JeollaDoProvince);
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 11);
    EXPECT_EQ(getMeasureMetalStationCode(), MetalMeasuring::MeasuringStation::ChungbukProvince);
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 12);
    EXPECT_EQ(getMeasureMetalStationCode(), MetalMeasuring::MeasuringStation::GyeonggiDoProvince);
    // Four calls and two errors: the first, with nothing stored, and the last, with 12. The
    // fallback is the same station in both cases, so the log is what tells it from a real choice.
    EXPECT_EQ(log.errors(), QStringList(2, QStringLiteral("[BaseViewController] Error, Empty Measure Air Metal Station Code.")));
    // Second 0 of the epoch is midnight UTC, and nine hours later in Seoul, so the axis text is in
    // Seoul time.
    EXPECT_EQ(transformTimeInterval(0), QStringLiteral("09:00"));
}

// One table describes every health row: the outlets follow from its prefix, and every one of
// them is an outlet of the model.
TEST(HealthRowTable, OneRowPerIdWithItsOutlets)
{
    // The sizes must agree before the loop: the loop goes over the ids, so a row in the table
    // without an id would otherwise go unnoticed.
    ASSERT_EQ(healthRows().size(), qsizetype(kHealthRowIds.size()));
    for (const HealthRowId id : kHealthRowIds) {
        const HealthRow &row = healthRow(id);
        EXPECT_EQ(row.id, id);
        if (row.live) {
            // The addresses are compared, not the contents: looking a row up by its live id has to
            // lead to the very same table entry, not to a second row that looks like it.
            EXPECT_EQ(&healthRow(*row.live), &row);
        }
        for (const HealthDay day : kHealthDays) {
            // An outlet name is put together from prefix, day and part, as in uvIndex + Tomorrow +
            // Label. A misspelt prefix would give a name the model does not know, and this check
            // finds it for each day and part.
            EXPECT_TRUE(DashboardModel::labelOutlets().contains(row.outlet(day, HealthPart::Text))) << row.prefix.toStdString();
            EXPECT_TRUE(DashboardModel::imageOutlets().contains(row.outlet(day, HealthPart::Dot))) << row.prefix.toStdString();
        }
    }
    EXPECT_EQ(healthRow(HealthRowId::UVIndex).outlet(HealthDay::Tomorrow, HealthPart::Text), QStringLiteral("uvIndexTomorrowLabel"));
    EXPECT_EQ(healthRow(HealthRowId::CommonCold).outlet(HealthDay::After, HealthPart::Dot), QStringLiteral("commonColdAfterImageView"));
}

// The location service turns each update into one positionUpdated() with the newest coordinate.
TEST(Location, UpdatesBecomeOnePositionEach)
{
    test::TemporarySettings settings;
    test::LogCapture log;
    QList<std::optional<Coordinate>> received;
    // The service is one shared object, so the connection, the source factory and a started state
    // outlive a single step of this test; the steps below build on each other in this order.
    auto &location = PositionService::shared();
    const auto connection = QObject::connect(&location, &PositionService::positionUpdated,
                                             [&](const std::optional<Coordinate> &position) { received << position; });
    // Three coordinates in one update give one signal with the last of them. An empty update gives
    // a signal too, with no coordinate, so a receiver must be ready for an empty optional.
    location.receivePositions({{1, 2}, {3, 4}, {37.5, 127.0}});
    location.receivePositions({});
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], (Coordinate{37.5, 127.0}));
    EXPECT_FALSE(received[1].has_value());

    log.clear();
    // A failure is logged as one line and sends no signal, so the list still holds the two earlier
    // positions. An empty update and a failure are therefore different things to a receiver.
    location.receiveFailure(QStringLiteral("Location services are off."));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("Location services are off.")});
    EXPECT_EQ(received.size(), 2);

    // No source at all: one error line, and the stored coordinate stays.
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 36.0);
    // The factory returns no source, so start() has nothing to listen to. It must log that once
    // and leave the stored latitude of 36.0 alone.
    location.setSourceFactory([](QObject *) { return nullptr; });
    log.clear();
    location.start();
    EXPECT_EQ(log.errors().size(), 1);
    EXPECT_EQ(SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY), 36.0);

    // A fixed position is delivered at once.
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("35.1796, 129.0756"));
    location.start();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[2], (Coordinate{35.1796, 129.0756}));
    location.stop();
    // The lambda holds a reference to the local list while the service lives on; without
    // disconnecting, a later update would write into a list that is gone.
    QObject::disconnect(connection);

    // The text needs two numbers, latitude first, with a comma between them. Latitude 91 and
    // longitude 181 lie outside the ranges of 90 and 180 degrees, and a single number is not a
    // position.
    const std::pair<const char *, bool> fixed[] = {{"37.5,127", true}, {"91,0", false}, {"north", false}, {"37.5", false}, {"0,181", false}};
    for (const auto &[text, ok] : fixed)
        EXPECT_EQ(PositionService::parseFixedPosition(QString::fromLatin1(text)).has_value(), ok) << text;
}

// Terminal cells of the text panel, from ICU's East Asian width: wide and full-width count two,
// ambiguous and half-width one, combining marks and format characters none.
TEST(TextPanel, DisplayWidth)
{
    // The sums follow from the single characters: "㎍/㎥" is 2 + 1 + 2, and the pin with its text is
    // 2 for the emoji, 1 for the space and 8 for four Hangul syllables. The last case is a
    // surrogate pair in a QString, two units but one character, so the width must be counted by
    // code point.
    const struct {
        const char *text;
        int cells;
    } cases[] = {
        {"", 0},
        {"PM10 42", 7},
        {"서울특별시", 10},
        {"㎍/㎥", 5},               // squared units are wide
        {"📍 행정주소", 11},        // an emoji takes two cells
        {"21.0 ℃", 6},              // ambiguous: narrow
        {"˚", 1},
        {"Ａｂ", 4},                // full-width Latin
        {"ｱｲ", 2},                  // half-width katakana
        {"e\u0301", 1},             // a combining accent
        {"⚠\uFE0F", 1},             // a variation selector takes no cell
        {"a\u200Db", 2},            // zero-width joiner
        {"\U00020000", 2},          // CJK extension B
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayWidth(QString::fromUtf8(c.text)), c.cells) << c.text;
}

// The forecast region of an address: Gyeonggi and Gangwon split by city, the weekly forecast's
// own names for Gangwon, the advisories' province names; none abroad.
TEST(ForecastRegions, FromTheAddress)
{
    // The province decides first and the city matters only where a province is split: 고성군 exists
    // in both Gangwon and Gyeongsangnam-do, and here it must give 경남. Long and short province
    // names, such as 경기도 and 경기, lead to the same region.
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
        const auto region = sections::forecastRegion(QString::fromUtf8(c.province), QString::fromUtf8(c.city));
        // A null daily name marks an address without a region. The other two names of such a case
        // are null as well and must not be read, so the loop goes on to the next case here.
        if (!c.daily) {
            EXPECT_FALSE(region) << c.province;
            continue;
        }
        ASSERT_TRUE(region) << c.province;
        EXPECT_EQ(region->daily, QString::fromUtf8(c.daily)) << c.province << " " << c.city;
        EXPECT_EQ(region->weekly, QString::fromUtf8(c.weekly)) << c.province << " " << c.city;
        EXPECT_EQ(region->district, QString::fromUtf8(c.district)) << c.province << " " << c.city;
    }
    // South Korea's 17 provinces and cities of that rank, with Gyeonggi and Gangwon counted twice
    // for their two halves, make 19.
    EXPECT_EQ(sections::forecastRegionNames().size(), 19);
    // A region can also be found by its daily name, and it then brings the weekly name along,
    // which differs for Gangwon.
    EXPECT_EQ(sections::forecastRegionNamed(QStringLiteral("영동"))->weekly, QStringLiteral("강원영동"));
    EXPECT_FALSE(sections::forecastRegionNamed(QStringLiteral("평양")));
}

// What the dashboard shows of a forecast for a region: the newest issue's grade for today and
// the next two days, "-" where the region is not named, the weekly days after those, the
// advisories in force in the region's province only.
TEST(ForecastRegions, LinesBannerAndWeek)
{
    const auto parse = [](const char *name) { return QJsonDocument::fromJson(test::fixture(QString::fromLatin1(name))).object(); };
    // The outlook is filled by the same decoding functions from stored replies, and the day is
    // passed in as an argument, so the lines depend on the fixtures and not on the clock.
    sections::AirOutlook outlook;
    outlook.daily.insert(forecast::Pollutant::PM10,
                         forecast::newestByDay(forecast::decodeDaily(parse("airkorea/forecast-daily.json"))->body.items, forecast::Pollutant::PM10));
    outlook.weekly = forecast::weekDays(forecast::decodeWeekly(parse("airkorea/forecast-weekly.json"))->body.items);
    outlook.advisories = forecast::decodeAdvisories(parse("airkorea/advisories.json"))->body.items;
    const QDate today(2026, 12, 13);

    const auto seoul = *sections::forecastRegion(QStringLiteral("서울특별시"), QStringLiteral("중구"));
    const auto lines = sections::forecastLines(outlook, seoul, today);
    // One line for one pollutant: PM10 alone was put into the daily forecasts. Its three days are
    // today, tomorrow and the day after.
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(lines[0].days.size(), 3);
    EXPECT_EQ(lines[0].days[0].grade, QStringLiteral("좋음"));
    EXPECT_EQ(lines[0].days[1].grade, QStringLiteral("나쁨"));
    EXPECT_EQ(lines[0].days[1].dot, sections::forecastGradeDot(QStringLiteral("나쁨")));
    EXPECT_EQ(lines[0].days[2].label, QStringLiteral("모레"));
    EXPECT_EQ(lines[0].issued, QStringLiteral("12-13 11시 발표"));
    EXPECT_EQ(sections::tomorrowText(lines), QStringLiteral("내일 미세먼지 나쁨"));

    const auto jeju = *sections::forecastRegion(QStringLiteral("제주특별자치도"), QStringLiteral("서귀포시"));
    const auto jejuLines = sections::forecastLines(outlook, jeju, today);
    // Two kinds of missing forecast differ here: 예보없음 is a grade word shown as it is but without a
    // dot, while the dash stands for a day on which the region is not named.
    EXPECT_EQ(jejuLines[0].days[1].grade, QStringLiteral("예보없음"));
    EXPECT_FALSE(jejuLines[0].days[1].dot);
    EXPECT_EQ(jejuLines[0].days[2].grade, QStringLiteral("-"));

    // The daily forecast covers the 13th to the 15th, so the week begins on the 16th. With today
    // on the 15th it covers up to the 17th, and two days of the same weekly issue are left.
    EXPECT_EQ(sections::weekText(outlook, seoul, today), QStringLiteral("12-16 높음 · 12-17 낮음 · 12-18 낮음 · 12-19 낮음"));
    EXPECT_EQ(sections::weekText(outlook, seoul, QDate(2026, 12, 15)), QStringLiteral("12-18 낮음 · 12-19 낮음"));
    const auto gangneung = *sections::forecastRegion(QStringLiteral("강원특별자치도"), QStringLiteral("강릉시"));
    // The weekly forecast is looked up by 강원영동, not by the daily name 영동; with the daily name this
    // region would find no days.
    EXPECT_TRUE(sections::weekText(outlook, gangneung, today).contains(QStringLiteral("12-17 높음")));

    const auto inSeoul = sections::advisoriesInForce(outlook, seoul);
    ASSERT_EQ(inSeoul.size(), 1); // the cleared PM10 one is not
    // The start is written as a bare time on the day itself and gets its date from the next day
    // on, so an advisory that lasts past midnight stays unambiguous.
    EXPECT_EQ(sections::advisoryText(inSeoul[0], today), QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · 13:00부터"));
    EXPECT_EQ(sections::advisoryText(inSeoul[0], today.addDays(1)), QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · 12-13 13:00부터"));
    const auto suwon = *sections::forecastRegion(QStringLiteral("경기도"), QStringLiteral("수원시"));
    // Advisories are matched by the province's name, so Suwon finds the one of 경기 although its
    // forecast region is the southern half alone.
    EXPECT_EQ(sections::advisoriesInForce(outlook, suwon).size(), 1);
    EXPECT_TRUE(sections::advisoriesInForce(outlook, jeju).isEmpty());
}

// The forecasts at the providers' rhythm: the daily one again once the next of its four issues
// is out (ten minutes after 05, 11, 17 and 23 o'clock), the weekly one once its evening issue is.
TEST(ForecastRegions, AskedOncePerIssue)
{
    const QTimeZone seoul("Asia/Seoul");
    // The times are written in Seoul time and handed over in UTC, so the functions have to convert
    // them back before comparing them with the issue hours.
    const auto at = [&](int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute), seoul).toUTC(); };
    // Each case gives the last request and the present, and whether either forecast is due. After
    // a request at 11:15 the next daily issue is that of 17:00, out at 17:10: 17:05 is too early
    // and 17:12 is not. At 17:12 the weekly one is not yet due, at 17:45 it is.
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
        // Both functions get the same two times, because the forecasts have separate rhythms and
        // one can be due without the other.
        EXPECT_EQ(sections::dailyForecastDue(c.last, c.now), c.daily) << c.last.toString().toStdString() << " → " << c.now.toString().toStdString();
        EXPECT_EQ(sections::weeklyForecastDue(c.last, c.now), c.weekly) << c.last.toString().toStdString() << " → " << c.now.toString().toStdString();
    }
}
