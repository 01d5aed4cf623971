// SPDX-License-Identifier: GPL-3.0-or-later
// What is coming: the air forecasts and the weather service's observation and forecasts.
#include "DashboardTest.h"
#include "dashboard/WeatherWords.h"
#include "dashboard/ForecastRows.h"
#include "dashboard/MidTermRegions.h"

#include <QUrlQuery>

// A second refresh within the same forecast issue asks for the advisories again, not for the
// forecasts; once the next issue is out, the daily forecast is asked again.
TEST_F(DashboardTest, ForecastsOncePerIssue)
{
    const QString daily = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth");
    const QString weekly = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth");
    const QString advisories = QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo");
    const QDateTime noon(QDate(2026, 12, 13), QTime(12, 0), QTimeZone("Asia/Seoul"));
    Clock::setFixed(noon);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(daily).size(), 2); // PM10 and PM2.5; no ozone in December
    EXPECT_EQ(server.requestsTo(weekly).size(), 1);
    Clock::setFixed(noon.addSecs(3600));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(daily).size(), 2);
    EXPECT_EQ(server.requestsTo(weekly).size(), 1);
    EXPECT_EQ(server.requestsTo(advisories).size(), 2);
    Clock::setFixed(noon.addSecs(5 * 3600 + 15 * 60)); // 17:15
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(daily).size(), 4);
    EXPECT_EQ(server.requestsTo(weekly).size(), 1);
}

// Why parts of the outlook are missing: the part that failed is named with its reason; when every
// part asked failed alike, one line for them all.
TEST_F(DashboardTest, OutlookReasonsNameTheirParts)
{
    const QString advisories = QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo");
    server.setReply(advisories, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(reads::outlookReasons(dashboard.model()), QStringList{QStringLiteral("경보: 오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다")});
    for (const char *path : {"/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth",
                             "/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth", "/1360000/WthrWrnInfoService/getPwnCd",
                             "/1360000/EqkInfoService/getEqkMsg", "/1360000/TyphoonInfoService/getTyphoonInfo"})
        server.setReply(QString::fromLatin1(path), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    Dashboard fresh{ServiceConfig::current()};
    fresh.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(reads::outlookReasons(fresh.model()), QStringList{QStringLiteral("예보·경보: 오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다")});
}

// Both forecasts as one hourly list: an hour the two share takes the ultra-short one's values and
// keeps what only the short-term one gives (the probability, snow); hours up to `from` are gone.
TEST(WeatherHours, TheUltraShortForecastWinsWhereBothHaveAnHour)
{
    const QTimeZone seoul("Asia/Seoul");
    const auto hour = [&seoul](int h, std::optional<double> temperature, int sky, int rainType, std::optional<int> probability, bool ultra) {
        weather::HourForecast out;
        out.at = QDateTime(QDate(2026, 12, 13), QTime(h, 0), seoul);
        out.temperature = temperature;
        out.sky = sky;
        out.rainType = rainType;
        out.probability = probability;
        out.ultraShort = ultra;
        return out;
    };
    const QList<weather::HourForecast> ultra{hour(8, -1.0, 3, 0, std::nullopt, true), hour(9, 0.0, 4, 1, std::nullopt, true),
                                              hour(10, std::nullopt, 4, 1, std::nullopt, true)};
    const QList<weather::HourForecast> shortTerm{hour(7, -3.0, 1, 0, 0, false), hour(8, -2.0, 1, 0, 10, false), hour(9, 1.0, 3, 0, 30, false),
                                                  hour(10, 2.0, 3, 0, 60, false), hour(11, 3.0, 4, 1, 80, false)};
    const struct {
        int hour;
        std::optional<double> temperature;
        int sky;
        int rainType;
        std::optional<int> probability;
        bool ultraShort;
    } expected[] = {
        {8, -1.0, 3, 0, 10, true},  // the ultra-short values, the short-term probability
        {9, 0.0, 4, 1, 30, true},
        {10, 2.0, 4, 1, 60, true},  // no ultra-short temperature: the short-term one
        {11, 3.0, 4, 1, 80, false}, // beyond the ultra-short hours
    };
    const auto merged = weather::mergeHours(ultra, shortTerm, QDateTime(QDate(2026, 12, 13), QTime(7, 0), seoul));
    ASSERT_EQ(merged.size(), std::size(expected));
    for (qsizetype i = 0; i < merged.size(); ++i) {
        const auto &e = expected[i];
        EXPECT_EQ(merged[i].at.time().hour(), e.hour);
        EXPECT_EQ(merged[i].temperature, e.temperature) << e.hour;
        EXPECT_EQ(merged[i].sky, e.sky) << e.hour;
        EXPECT_EQ(merged[i].rainType, e.rainType) << e.hour;
        EXPECT_EQ(merged[i].probability, e.probability) << e.hour;
        EXPECT_EQ(merged[i].ultraShort, e.ultraShort) << e.hour;
    }
    // The strip: every hour for the first six, then every third, to 24 hours ahead.
    QList<weather::HourForecast> day;
    for (int h = 1; h <= 30; ++h)
        day << hour(0, 1.0, 1, 0, 0, false);
    for (int h = 0; h < day.size(); ++h)
        day[h].at = QDateTime(QDate(2026, 12, 13), QTime(7, 0), seoul).addSecs(3600LL * (h + 1));
    QStringList hours;
    for (const auto &h : weather::stripHours(day, QDateTime(QDate(2026, 12, 13), QTime(7, 20), seoul)))
        hours << h.at.toString(QStringLiteral("HH"));
    EXPECT_EQ(hours.join(QLatin1Char(' ')), QStringLiteral("08 09 10 11 12 13 15 18 21 00 03 06"));
}

// Without an OpenWeatherMap key nothing is asked of it, no key is missing, and the weather
// service's observation is the current weather, saying so; the forecasts fill the hours and days.
// A refresh in the same hour asks for no forecast again; one after the next issues, for those.
TEST_F(DashboardTest, WeatherFromTheObservationAndForecastsOncePerIssue)
{
    const QString nowcast = kKmaPath + QStringLiteral("getUltraSrtNcst");
    const QString ultra = kKmaPath + QStringLiteral("getUltraSrtFcst");
    const QString shortTerm = kKmaPath + QStringLiteral("getVilageFcst");
    const QDateTime seven(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul"));
    Clock::setFixed(seven);
    ServiceConfig config = ServiceConfig::current();
    config.openWeatherAppId.clear();
    dashboard.providers().setConfig(config);
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requestsTo(kWeatherPath).isEmpty());
    EXPECT_TRUE(dashboard.model().notice().isEmpty()) << dashboard.model().notice().toStdString();
    EXPECT_FALSE(dashboard.model().section(Section::Weather).failure);
    EXPECT_EQ(text("weatherTemperatureLabel"), QStringLiteral("-3.4°"));
    EXPECT_EQ(text("weatherHumidityLabel"), QStringLiteral("81.0%"));
    EXPECT_EQ(text("weatherWindLabel"), QStringLiteral("1.8 m/s [WNW]"));
    EXPECT_EQ(text("weatherStateLabel"), QStringLiteral("구름많음")); // the sky of the ultra-short forecast's first hour
    EXPECT_EQ(text("weatherMinTemperatureLabel"), QStringLiteral("-6°"));
    EXPECT_EQ(text("weatherSourceLabel"), QStringLiteral("기상청 관측 · 06시"));
    EXPECT_EQ(text("weatherSnowLabel"), QStringLiteral("없음")); // no precipitation observed (PTY 0)
    EXPECT_EQ(dashboard.model().weatherIcon(), QStringLiteral(":/weather/partly-cloudy-night.svg")); // 06:00 in December is before sunrise
    EXPECT_EQ(server.requestsTo(nowcast).first().query.mid(server.requestsTo(nowcast).first().query.indexOf('&')),
              "&pageNo=1&numOfRows=20&dataType=JSON&base_date=20261213&base_time=0600&nx=60&ny=127");

    const QJsonObject json = snapshot::toJson(dashboard, Coordinate{37.5665, 126.978}, {});
    const QJsonObject forecast = json.value(QStringLiteral("weatherForecast")).toObject();
    EXPECT_EQ(forecast.value(QStringLiteral("currentSource")).toString(), QStringLiteral("기상청 관측 · 06시"));
    const QJsonObject now = json.value(QStringLiteral("values")).toObject().value(QStringLiteral("weather")).toObject();
    EXPECT_EQ(now.value(QStringLiteral("source")).toString(), QStringLiteral("kmaObservation"));
    EXPECT_DOUBLE_EQ(now.value(QStringLiteral("temperature")).toDouble(), -3.4);
    EXPECT_DOUBLE_EQ(now.value(QStringLiteral("todayLow")).toDouble(), -6.0);
    const QJsonArray hourly = forecast.value(QStringLiteral("hourly")).toArray();
    ASSERT_FALSE(hourly.isEmpty());
    const QJsonObject first = hourly.first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("time")).toString(), QStringLiteral("2026-12-13T08:00:00+09:00"));
    EXPECT_EQ(first.value(QStringLiteral("source")).toString(), QStringLiteral("ultraShort"));
    for (const char *key : {"temperature", "sky", "rainType", "probability", "amount"})
        EXPECT_TRUE(first.contains(QLatin1String(key))) << key;
    const QJsonArray daily = forecast.value(QStringLiteral("daily")).toArray();
    ASSERT_GE(daily.size(), 3);
    EXPECT_EQ(daily.at(1).toObject().value(QStringLiteral("minimum")).toDouble(), -7.0);
    EXPECT_EQ(daily.at(1).toObject().value(QStringLiteral("probability")).toInt(), 80);
    const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
    EXPECT_TRUE(panel.contains(QStringLiteral("  출처  기상청 관측 · 06시"))) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("  예보  08시 구름많음 -1° 20% · 09시 비 0° 0% ~1mm"))) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("  사흘  오늘 "))) << panel.toStdString();

    // 07:09: no issue is newer than the ones received.
    Clock::setFixed(seven.addSecs(9 * 60));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(nowcast).size(), 1);
    EXPECT_EQ(server.requestsTo(ultra).size(), 1);
    EXPECT_EQ(server.requestsTo(shortTerm).size(), 1);
    // 08:15: the observation of 08 and the short-term issue of 08 are out; the ultra-short 0730 too.
    Clock::setFixed(seven.addSecs(75 * 60));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(nowcast).size(), 2);
    EXPECT_EQ(server.requestsTo(ultra).size(), 2);
    EXPECT_EQ(server.requestsTo(shortTerm).size(), 2);

    // OpenWeatherMap failing, with its key: the observation still stands in; both failing, the
    // section says OpenWeatherMap's reason.
    config.openWeatherAppId = QStringLiteral("made-up-appid");
    dashboard.providers().setConfig(config);
    server.setReply(kWeatherPath, Reply::text("<html>down</html>", "text/html", 500));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(dashboard.model().section(Section::Weather).failure);
    EXPECT_EQ(text("weatherSourceLabel"), QStringLiteral("기상청 관측 · 06시"));
    Clock::setFixed(seven.addSecs(5 * 3600));
    server.setReply(nowcast, Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    const auto weather = dashboard.model().section(Section::Weather);
    ASSERT_TRUE(weather.failure);
    EXPECT_EQ(weather.failure->service, QStringLiteral("OpenWeather"));
}

// Ten days and today in one list: the short-term forecast's days, then the mid-term's (the 06:00
// issue: halves to the seventh day, one value each after); the mid-term's planted earlier days do
// not replace the short-term's. Asked once per issue, one request for each of its two parts.
TEST_F(DashboardTest, TenDaysFromTheShortAndTheMidTermForecasts)
{
    const QDateTime seven(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul"));
    Clock::setFixed(seven);
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    const QJsonObject forecast = snapshot::toJson(dashboard, Coordinate{37.5665, 126.978}, {}).value(QStringLiteral("weatherForecast")).toObject();
    const QJsonArray daily = forecast.value(QStringLiteral("daily")).toArray();
    ASSERT_EQ(daily.size(), 11);
    for (qsizetype i = 0; i < daily.size(); ++i) {
        const QJsonObject day = daily.at(i).toObject();
        SCOPED_TRACE(day.value(QStringLiteral("date")).toString().toStdString());
        EXPECT_EQ(day.value(QStringLiteral("date")).toString(), QDate(2026, 12, 13).addDays(i).toString(Qt::ISODate));
        EXPECT_EQ(day.value(QStringLiteral("source")).toString(), i < 3 ? QStringLiteral("shortTerm") : QStringLiteral("midTerm"));
        const bool halves = i >= 3 && i <= 7;
        EXPECT_EQ(day.value(QStringLiteral("morning")).isObject(), halves);
        EXPECT_EQ(day.value(QStringLiteral("afternoon")).isObject(), halves);
    }
    EXPECT_NE(daily.at(2).toObject().value(QStringLiteral("minimum")).toDouble(), -20.0); // the planted day
    // The text panel: the week after the three days, a day a line.
    const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
    EXPECT_TRUE(panel.contains(QStringLiteral("  주간  수 12-16 "))) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("        목 12-17 -6°/3° 구름많음 20%\n"))) << panel.toStdString();
    // The waybar tooltip names the next days, tomorrow on.
    const QString tooltip = waybar::toWaybar(dashboard).value(QStringLiteral("tooltip")).toString();
    EXPECT_TRUE(tooltip.contains(QStringLiteral("내일 -7°/"))) << tooltip.toStdString();
    EXPECT_TRUE(tooltip.contains(QStringLiteral(" · 목 12-17 -6°/3° 구름많음 20%"))) << tooltip.toStdString();
    const QJsonObject fourth = daily.at(4).toObject(); // 12-17: 맑음 10 % · 구름많음 20 %, -6° / 3°
    EXPECT_EQ(fourth.value(QStringLiteral("minimum")).toDouble(), -6.0);
    EXPECT_EQ(fourth.value(QStringLiteral("maximum")).toDouble(), 3.0);
    EXPECT_EQ(fourth.value(QStringLiteral("probability")).toInt(), 20);
    EXPECT_EQ(fourth.value(QStringLiteral("sky")).toString(), QStringLiteral("구름많음"));
    EXPECT_EQ(fourth.value(QStringLiteral("morning")).toObject().value(QStringLiteral("sky")).toString(), QStringLiteral("맑음"));
    EXPECT_EQ(daily.at(9).toObject().value(QStringLiteral("maximum")), QJsonValue(QJsonValue::Null)); // 12-22: no high given
    EXPECT_EQ(daily.at(9).toObject().value(QStringLiteral("sky")).toString(), QStringLiteral("소나기"));
    EXPECT_FALSE(dashboard.model().row(Row::of(rhythm::DataSet::MidTerm)).failure);
    // The cache keeps them, with their issue and region: the next start shows the same days.
    QTemporaryDir dir;
    ASSERT_EQ(dashboard_cache::save(dashboard, dir.filePath(QStringLiteral("dashboard.json"))), dashboard_cache::SaveResult::Saved);
    Dashboard next{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(next, dir.filePath(QStringLiteral("dashboard.json"))));
    EXPECT_EQ(weather::dailyJson(reads::forecastDays(next.place())), daily);
    EXPECT_EQ(next.place().weather.midTermRegion, QStringLiteral("11B00000/11B10101"));

    const auto asked = [this](const char *part) { return server.requestsTo(QStringLiteral("/1360000/MidFcstInfoService/") + QLatin1String(part)).size(); };
    for (const QDateTime &at : {seven.addSecs(75 * 60), seven.addSecs(11 * 3600)}) { // 08:15 (same issue), 18:00 (not out yet)
        Clock::setFixed(at);
        dashboard.refresh(Coordinate{37.5665, 126.978});
        ASSERT_TRUE(test::settle());
        EXPECT_EQ(asked("getMidLandFcst"), 1);
        EXPECT_EQ(asked("getMidTa"), 1);
    }
    Clock::setFixed(seven.addSecs(11 * 3600 + 15 * 60)); // 18:15: the evening issue
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(asked("getMidLandFcst"), 2);
    EXPECT_EQ(asked("getMidTa"), 2);
}

// Before the day's first issue (05 o'clock) the fine-dust forecast is the day before's last
// (23 o'clock), which covers today and tomorrow: asked for that day, shown with its issue time,
// not "예보 · 서울" over no days until five. Where no issue of today on has come, it says so.
TEST_F(DashboardTest, BeforeFiveTheForecastIsTheLastOfTheDayBefore)
{
    const QString daily = QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth");
    const auto item = [](const char *code, const char *day) {
        return QJsonObject{{QStringLiteral("dataTime"), QStringLiteral("2026-12-13 23시 발표")}, {QStringLiteral("informCode"), QLatin1String(code)},
                           {QStringLiteral("informData"), QLatin1String(day)}, {QStringLiteral("informGrade"), QStringLiteral("서울 : 나쁨,경기북부 : 보통")},
                           {QStringLiteral("informOverall"), QStringLiteral("○ [미세먼지] 수도권은 '나쁨'")}, {QStringLiteral("informCause"), QString()},
                           {QStringLiteral("actionKnack"), QString()}};
    };
    const auto reply = [](const QJsonArray &items) {
        return Reply::json(QJsonDocument(QJsonObject{{QStringLiteral("response"),
                                                      QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("00")},
                                                                                                         {QStringLiteral("resultMsg"), QStringLiteral("NORMAL_CODE")}}},
                                                                  {QStringLiteral("body"), QJsonObject{{QStringLiteral("items"), items}, {QStringLiteral("totalCount"), items.size()},
                                                                                                       {QStringLiteral("pageNo"), 1}, {QStringLiteral("numOfRows"), 100}}}}}})
                               .toJson(QJsonDocument::Compact));
    };
    const QJsonArray lastOfTheDay{item("PM10", "2026-12-13"), item("PM10", "2026-12-14"), item("PM10", "2026-12-15"),
                                  item("PM25", "2026-12-14"), item("PM25", "2026-12-15")};
    server.setReply(daily, reply(lastOfTheDay));
    Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(2, 0), QTimeZone("Asia/Seoul")));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_FALSE(server.requestsTo(daily).isEmpty());
    for (const auto &request : server.requestsTo(daily))
        EXPECT_EQ(QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("searchDate")), QStringLiteral("2026-12-13"));
    const QList<outlook::ForecastLine> lines = reads::forecastLines(dashboard.place());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.first().days.size(), 2); // today (the 14th) and tomorrow
    EXPECT_EQ(lines.first().days.first().day, QDate(2026, 12, 14));
    EXPECT_EQ(lines.first().issued, QStringLiteral("12-13 23시 발표"));
    const QJsonObject json = snapshot::toJson(dashboard, *PositionService::resolve(), {}).value(QStringLiteral("airForecast")).toObject();
    EXPECT_TRUE(json.contains(QStringLiteral("pm10")) && json.contains(QStringLiteral("pm25")));

    // An issue of days gone only: said, not a title over nothing.
    server.setReply(daily, reply(QJsonArray{item("PM10", "2026-12-13")}));
    Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(6, 0), QTimeZone("Asia/Seoul")));
    dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(reads::forecastLines(dashboard.place()).isEmpty());
    EXPECT_EQ(snapshot::toJson(dashboard, *PositionService::resolve(), {}).value(QStringLiteral("airForecast")).toObject().value(QStringLiteral("reason")).toString(),
              status::noForecastYet());
}

// The other saved places' regions are asked with the place's own, once per issue each (a region
// the place shares, not twice), and kept in the cache; the place shown next finds its days.
TEST_F(DashboardTest, OtherPlacesRegionsAreAskedOnceAnIssueAndASwitchFindsThem)
{
    const QString land = QStringLiteral("/1360000/MidFcstInfoService/getMidLandFcst");
    const QString temperature = QStringLiteral("/1360000/MidFcstInfoService/getMidTa");
    // Each region answered as asked: the 06:00 fixtures under the region's own code.
    server.clearReply(land);
    server.clearReply(temperature);
    server.setHandler([temperature](const fake::FakeProviderServer::Request &request) -> std::optional<Reply> {
        const QByteArray id = QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("regId")).toLatin1();
        const bool temperatures = request.path == temperature;
        QByteArray body = test::fixture(temperatures ? QStringLiteral("kma/mid-ta-0600.json") : QStringLiteral("kma/mid-land-0600.json"));
        return Reply::json(body.replace(temperatures ? "11B10101" : "11B00000", id));
    });
    const auto regionsAsked = [this](const QString &path) {
        QStringList ids;
        for (const auto &request : server.requestsTo(path))
            ids << QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("regId"));
        ids.sort();
        return ids;
    };
    const auto seoul = weather::midTermRegion(QStringLiteral("서울특별시"), QStringLiteral("중구"), Coordinate{37.5665, 126.978});
    const auto busan = weather::midTermRegion(QStringLiteral("부산광역시"), QStringLiteral("해운대구"), Coordinate{35.163, 129.164});
    ASSERT_TRUE(seoul && busan);
    const QDateTime seven(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul"));
    Clock::setFixed(seven);
    dashboard.watchElsewhere({{}, {*busan, *seoul}}, false);
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(regionsAsked(land), (QStringList{QStringLiteral("11B00000"), QStringLiteral("11H20000")}));
    EXPECT_EQ(regionsAsked(temperature), (QStringList{QStringLiteral("11B10101"), QStringLiteral("11H20201")}));
    const auto &elsewhere = dashboard.place().weather.midTermElsewhere;
    ASSERT_EQ(elsewhere.keys(), QStringList{busan->key()});
    EXPECT_EQ(elsewhere.value(busan->key()).issue, QDateTime(QDate(2026, 12, 13), QTime(6, 0), QTimeZone("Asia/Seoul")));
    EXPECT_EQ(elsewhere.value(busan->key()).days.size(), 9);
    // The same issue: nothing asked again.
    Clock::setFixed(seven.addSecs(75 * 60));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(land).size() + server.requestsTo(temperature).size(), 4);
    // The cache keeps the other regions' days.
    QTemporaryDir dir;
    ASSERT_EQ(dashboard_cache::save(dashboard, dir.filePath(QStringLiteral("dashboard.json"))), dashboard_cache::SaveResult::Saved);
    Dashboard restored{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(restored, dir.filePath(QStringLiteral("dashboard.json"))));
    EXPECT_EQ(weather::dailyJson(restored.place().weather.midTermElsewhere.value(busan->key()).days), weather::dailyJson(elsewhere.value(busan->key()).days));

    // Busan shown (its own file held no mid-term days; its address is not asked again): its week
    // at once, Seoul's kept for the way back, nothing asked.
    server.setReply(QStringLiteral("/v2/local/geo/coord2address.json"), Reply::text("down", "text/plain", 500));
    PlaceState there;
    there.address.province = QStringLiteral("부산광역시");
    there.address.city = QStringLiteral("해운대구");
    there.position = Coordinate{35.163, 129.164};
    dashboard.leavePlace();
    dashboard.showPlace(there);
    dashboard.watchElsewhere({{}, {*seoul}}, false);
    dashboard.refresh(Coordinate{35.163, 129.164});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(land).size() + server.requestsTo(temperature).size(), 4);
    EXPECT_EQ(dashboard.place().weather.midTermRegion, busan->key());
    const QList<weather::DayForecast> days = reads::forecastDays(dashboard.place());
    EXPECT_TRUE(std::any_of(days.begin(), days.end(), [](const auto &day) { return day.source == weather::DayForecast::Source::MidTerm; }));
    EXPECT_EQ(dashboard.place().weather.midTermElsewhere.keys(), QStringList{seoul->key()});
}
