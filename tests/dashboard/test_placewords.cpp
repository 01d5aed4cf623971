// SPDX-License-Identifier: GPL-3.0-or-later
// The words made of single values: winds, health levels, weather texts, addresses.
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

TEST(Sections, WindDirections)
{
    const std::pair<qint64, const char *> cases[] = {
        {0, "N"}, {21, "N"}, {22, "NNE"}, {43, "NNE"}, {44, "NE"}, {66, "ENE"}, {89, "E"}, {180, "S"}, {200, "S"},
        {336, "NNW"}, {358, "NNW"}, {359, "N"}, {360, "N"}, {720, "N"}, {-1, "N"}, {-90, "N"},
    };
    for (const auto &[degree, word] : cases)
        EXPECT_EQ(words::windDirectionName(degree), QString::fromLatin1(word)) << degree;
}

TEST(Sections, HealthLevels)
{
    const std::tuple<qint64, const char *, StatusDot> food[] = {
        {85, "경고", StatusDot::PartiallyAvailable}, {86, "위험", StatusDot::Unavailable}, {70, "주의", StatusDot::None},
        {71, "경고", StatusDot::PartiallyAvailable}, {54, "관심", StatusDot::Available}, {55, "주의", StatusDot::None},
    };
    for (const auto &[value, name, dot] : food)
        EXPECT_EQ(levels::foodPoisoningLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    const std::tuple<qint64, const char *, StatusDot> cold[] = {
        {0, "낮음", StatusDot::Available}, {1, "보통", StatusDot::None}, {2, "높음", StatusDot::PartiallyAvailable},
        {3, "매우높음", StatusDot::Unavailable}, {4, "낮음", StatusDot::Available}, {-1, "낮음", StatusDot::Available},
    };
    for (const auto &[value, name, dot] : cold)
        EXPECT_EQ(levels::commonColdLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    // The live indices: UV 0-2, 3-5, 6-7, 8-10, 11 and above; pollen 0 to 3.
    const std::tuple<qint64, const char *, StatusDot> uv[] = {
        {0, "낮음", StatusDot::Available}, {2, "낮음", StatusDot::Available}, {3, "보통", StatusDot::None},
        {5, "보통", StatusDot::None}, {6, "높음", StatusDot::PartiallyAvailable}, {7, "높음", StatusDot::PartiallyAvailable},
        {8, "매우높음", StatusDot::Unavailable}, {10, "매우높음", StatusDot::Unavailable}, {11, "위험", StatusDot::Unavailable},
    };
    for (const auto &[value, name, dot] : uv)
        EXPECT_EQ(levels::uvLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    const std::tuple<qint64, const char *, StatusDot> pollen[] = {
        {0, "낮음", StatusDot::Available}, {1, "보통", StatusDot::None}, {2, "높음", StatusDot::PartiallyAvailable},
        {3, "매우높음", StatusDot::Unavailable},
    };
    for (const auto &[value, name, dot] : pollen)
        EXPECT_EQ(levels::pollenLevel(value), std::make_pair(QString::fromUtf8(name), dot)) << value;
    EXPECT_TRUE(healthRow(HealthRowId::OakPollen).inSeason(QDate(2026, 3, 1)));
    EXPECT_FALSE(healthRow(HealthRowId::PinePollen).inSeason(QDate(2026, 7, 1)));
    EXPECT_TRUE(healthRow(HealthRowId::WeedsPollen).inSeason(QDate(2026, 10, 31)));
    EXPECT_FALSE(healthRow(HealthRowId::WeedsPollen).inSeason(QDate(2026, 11, 1)));
    EXPECT_TRUE(healthRow(HealthRowId::UVIndex).inSeason(QDate(2026, 12, 13)));
}

// A day whose value is missing or not a whole number is "-" with no dot, never the lowest level.
TEST(Sections, HealthIndexDaysWithoutAWholeNumberAreADash)
{
    Dashboard dashboard{ServiceConfig::current()};
    health::Response reply;
    reply.response.body.items.item = {{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("d"), QStringLiteral("60"),
                                       QStringLiteral("90"), QString()}};
    DashboardTestAccess::showHealthIndex(dashboard, reply, HealthRowId::FoodPoisoning);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("foodPoisoningTodayLabel")).text, QStringLiteral("[오늘] 주의"));
    EXPECT_EQ(dashboard.model().label(QStringLiteral("foodPoisoningTomorrowLabel")).text, QStringLiteral("[내일] 위험"));
    EXPECT_EQ(dashboard.model().label(QStringLiteral("foodPoisoningAfterLabel")).text, QStringLiteral("[모레] -"));
    EXPECT_EQ(dashboard.model().image(QStringLiteral("foodPoisoningAfterImageView")), std::optional<DotImage>(DotImage())); // set, with no dot
    EXPECT_EQ(dashboard.model().image(QStringLiteral("foodPoisoningTomorrowImageView")), DotImage(StatusDot::Unavailable));
    reply.response.body.items.item[0].today = QStringLiteral("2.5");
    DashboardTestAccess::showHealthIndex(dashboard, reply, HealthRowId::CommonCold);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("commonColdTodayLabel")).text, QStringLiteral("[오늘] -"));
    // An empty list keeps what was shown.
    reply.response.body.items.item.clear();
    DashboardTestAccess::showHealthIndex(dashboard, reply, HealthRowId::CommonCold);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("commonColdTodayLabel")).text, QStringLiteral("[오늘] -"));
}

TEST(Sections, WeatherTexts)
{
    Dashboard dashboard{ServiceConfig::current()};
    OpenWeather::OpenWeatherResponse weather;
    weather.main.temp = 21;
    weather.wind = {3.6, 200};
    weather.rain = OpenWeather::OpenWeatherRain{std::nullopt, 2.0};
    weather.snow = OpenWeather::OpenWeatherRain{1.0, 2.5};
    weather.sys.sunrise = 1592166000;
    weather.weather = {{1, QStringLiteral("Rain"), QStringLiteral("비"), QStringLiteral("../x")}};
    DashboardTestAccess::showWeather(dashboard, weather);
    const auto text = [&](const char *outlet) { return *dashboard.model().label(QString::fromLatin1(outlet)).text; };
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("21.0°"));
    EXPECT_EQ(text("weatherWindLabel"), QStringLiteral("3.6 m/s [S]"));
    EXPECT_EQ(text("weatherRainLabel"), QStringLiteral("해당 정보가 측정되지 않았습니다."));
    EXPECT_EQ(text("weatherSnowLabel"), QStringLiteral("1H - 1.0mm, 3H - 2.5mm"));
    EXPECT_EQ(text("weatherSunRiseLabel"), QStringLiteral("05:20"));
    EXPECT_EQ(dashboard.model().weatherIcon(), std::nullopt); // an icon code that is not letters and digits
    weather.weather.clear();
    DashboardTestAccess::showWeather(dashboard, weather);
    EXPECT_EQ(text("weatherStateLabel"), QStringLiteral("N/A"));

    // The provider leaves the amount out of a dry hour: none fell, unless the sky says it
    // rains or snows, when the amount is simply not there.
    const struct {
        qint64 condition;
        const char *rain, *snow;
    } dry[] = {
        {800, "없음", "없음"}, // clear
        {701, "없음", "없음"}, // mist
        {500, "해당 정보가 측정되지 않았습니다.", "없음"}, // light rain
        {601, "없음", "해당 정보가 측정되지 않았습니다."}, // snow
        {615, "해당 정보가 측정되지 않았습니다.", "해당 정보가 측정되지 않았습니다."}, // rain and snow
    };
    weather.rain.reset();
    weather.snow.reset();
    for (const auto &c : dry) {
        weather.weather = {{c.condition, QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("01d")}};
        DashboardTestAccess::showWeather(dashboard, weather);
        EXPECT_EQ(text("weatherRainLabel"), QString::fromUtf8(c.rain)) << c.condition;
        EXPECT_EQ(text("weatherSnowLabel"), QString::fromUtf8(c.snow)) << c.condition;
    }
}

TEST(Sections, AddressLabelsHideButNeverUnhide)
{
    Dashboard dashboard{ServiceConfig::current()};
    TransformRoadAddress::KakaoAKDocuments onlyLot;
    onlyLot.address = TransformRoadAddress::KakaoAKAddress{QStringLiteral("서울 중구 태평로1가 31"), {}, {}, {}, {}, {}, {}, {}};
    DashboardTestAccess::showAddress(dashboard, {onlyLot});
    EXPECT_TRUE(dashboard.model().label(QStringLiteral("addressRoadLabel")).hidden);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("addressAdminStrativeLabel")).text, QStringLiteral("📍 행정주소 - 서울 중구 태평로1가 31"));
    onlyLot.roadAddress = TransformRoadAddress::KakaoAKRoadAddress{QStringLiteral("세종대로 110"), {}, {}, {}, {}, {}, {}, {}, {}, {}};
    DashboardTestAccess::showAddress(dashboard, {onlyLot});
    EXPECT_TRUE(dashboard.model().label(QStringLiteral("addressRoadLabel")).hidden);
    EXPECT_EQ(dashboard.model().label(QStringLiteral("addressRoadLabel")).text, QStringLiteral("📍 도로명주소 - 세종대로 110"));
    DashboardTestAccess::showAddress(dashboard, {});
    EXPECT_TRUE(dashboard.model().label(QStringLiteral("addressAdminStrativeLabel")).hidden);
}

// Terminal cells of the text panel, from ICU's East Asian width: wide and full-width count two,
// ambiguous and half-width one, combining marks and format characters none.
TEST(TextPanel, DisplayWidth)
{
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
