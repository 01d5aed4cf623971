// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line modes, run as separate processes.
#include "core/TerminalText.h"
#include "dashboard/Dashboard.h"
#include "dashboard/Levels.h"
#include "dashboard/PlaceWords.h"
#include "dashboard/RequestRhythm.h"
#include "dashboard/StatusTexts.h"
#include "demo/DemoProvider.h"
#include "dashboard/StatusDot.h"

#include "support/TestSupport.h"
#include "CommandLineTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

// The level names each dot stands for, to check labels against images.
QString dotOfFoodLevel(const QString &name)
{
    for (qint64 v : {90, 80, 60, 10}) {
        const auto [level, dot] = levels::foodPoisoningLevel(v);
        if (level == name)
            return statusDotName(dot);
    }
    return {};
}

QString dotOfColdLevel(const QString &name)
{
    for (qint64 v : {0, 1, 2, 3}) {
        const auto [level, dot] = levels::commonColdLevel(v);
        if (level == name)
            return statusDotName(dot);
    }
    return {};
}

} // namespace

namespace {

// The three tables and the series of a `--once --json --demo` dashboard: every row of its
// shape, each dot with its value, the reasons of values not measured; `err` its standard error.
void expectTheDemosTables(const QJsonObject &dashboard, const QByteArray &err)
{
    const QJsonObject tables = dashboard.value(QStringLiteral("tables")).toObject();
    const std::pair<const char *, int> shapes[] = {{"airDustMeasuringTableView", 8}, {"airMetalMeasuingTableView", 4}, {"waterTableView", 6}};
    for (const auto &[name, columns] : shapes) {
        const QJsonArray rows = tables.value(QString::fromLatin1(name)).toArray();
        EXPECT_FALSE(rows.isEmpty()) << name;
        for (const QJsonValue &row : rows)
            EXPECT_EQ(row.toObject().size(), columns) << name;
    }
    // Dust: a value shown as "-" was not measured and has no dot; every other value has its dot.
    int unmeasured = 0;
    for (const QJsonValue &row : tables.value(QStringLiteral("airDustMeasuringTableView")).toArray()) {
        const QJsonObject cell = row.toObject().value(QStringLiteral("COL_MEASURE_DUST")).toObject();
        if (cell.value(QStringLiteral("text")).toString() == QLatin1String("-")) {
            ++unmeasured;
            EXPECT_TRUE(cell.value(QStringLiteral("image")).isNull());
        } else {
            EXPECT_TRUE(cell.value(QStringLiteral("text")).toString().endsWith(QStringLiteral(" ㎍/㎥")));
            EXPECT_TRUE(cell.value(QStringLiteral("image")).isString());
        }
        EXPECT_TRUE(row.toObject().value(QStringLiteral("COL_MEASURE_DATE")).toObject().value(QStringLiteral("image")).isNull());
    }
    EXPECT_GT(unmeasured, 0) << "the demo sends some rows with an instrument down";
    // Water: the dot follows the limit.
    for (const QJsonValue &row : tables.value(QStringLiteral("waterTableView")).toArray()) {
        const QJsonObject cell = row.toObject().value(QStringLiteral("COL_WATER_NTU")).toObject();
        const double value = cell.value(QStringLiteral("text")).toString().section(QLatin1Char(' '), 0, 0).toDouble();
        EXPECT_EQ(cell.value(QStringLiteral("image")).toString(), value >= 0.5 ? QStringLiteral("unavailable") : QStringLiteral("available"));
    }
    // Metal: every station has yesterday's average, so every row has a dot.
    for (const QJsonValue &row : tables.value(QStringLiteral("airMetalMeasuingTableView")).toArray())
        EXPECT_TRUE(row.toObject().value(QStringLiteral("COL_STATUS_IMAGE")).toObject().value(QStringLiteral("image")).isString());

    const QJsonObject series = dashboard.value(QStringLiteral("series")).toObject();
    EXPECT_FALSE(series.value(QStringLiteral("pm25")).toArray().isEmpty());
    EXPECT_FALSE(series.value(QStringLiteral("lead")).toArray().isEmpty());
    EXPECT_EQ(series.value(QStringLiteral("lead")).toArray().first().toArray().size(), 2);
    // The demo's rows are shaped like today's (six flags, the station's names): no line for
    // them, and the flags' reasons reach the cells.
    EXPECT_TRUE(dashboard.value(QStringLiteral("errors")).toArray().isEmpty());
    EXPECT_FALSE(err.contains("Invaild XMLKeys Type")) << err.constData();
    QStringList reasons;
    for (const QJsonValue &row : tables.value(QStringLiteral("airDustMeasuringTableView")).toArray()) {
        for (const QJsonValue &cell : row.toObject()) {
            if (cell.toObject().contains(QStringLiteral("reason"))) {
                EXPECT_EQ(cell.toObject().value(QStringLiteral("text")).toString(), QStringLiteral("-"));
                EXPECT_TRUE(cell.toObject().value(QStringLiteral("image")).isNull());
                reasons << cell.toObject().value(QStringLiteral("reason")).toString();
            }
        }
    }
    EXPECT_FALSE(reasons.isEmpty());
    for (const QString &reason : reasons)
        EXPECT_TRUE(reason == QStringLiteral("통신장애") || reason == QStringLiteral("점검및교정")) << reason.toStdString();
}

} // namespace

TEST(CommandLine, OnceJsonDemoIsTheWholeDashboard)
{
    QTemporaryDir home;
    const Result result = runSorvel({QStringLiteral("--once"), QStringLiteral("--json"), QStringLiteral("--demo"),
                                     QStringLiteral("--at"), QStringLiteral("37.5665,126.978")}, home);
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    const QJsonObject dashboard = parseWhole(result.out);
    EXPECT_TRUE(dashboard.value(QStringLiteral("demo")).toBool());
    EXPECT_EQ(dashboard.value(QStringLiteral("coordinate")).toObject().value(QStringLiteral("latitude")).toDouble(), 37.5665);
    // Standard output is the dashboard alone; the log's lines are not there (its errors go to
    // standard error, every line with --verbose).
    EXPECT_FALSE(result.out.contains("[Sorvel] Success, Initialize Logging Facility."));

    const QJsonObject labels = dashboard.value(QStringLiteral("labels")).toObject();
    EXPECT_EQ(labels.size(), 31);
    for (auto it = labels.begin(); it != labels.end(); ++it) {
        const bool hidden = it.value().toObject().value(QStringLiteral("hidden")).toBool();
        // A pollen out of its season (this test runs on any day) is hidden; everything else has a text.
        if (it.key().contains(QLatin1String("Pollen")) && hidden)
            continue;
        EXPECT_TRUE(it.value().toObject().value(QStringLiteral("text")).isString()) << it.key().toStdString();
        EXPECT_FALSE(hidden) << it.key().toStdString();
    }
    EXPECT_EQ(labels.value(QStringLiteral("addressRoadLabel")).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("📍 도로명주소 - 서울특별시 중구 세종대로 110"));

    // Each health label's level goes with its dot.
    const QJsonObject images = dashboard.value(QStringLiteral("images")).toObject();
    EXPECT_EQ(images.size(), 18);
    for (const QString &day : {QStringLiteral("Today"), QStringLiteral("Tomorrow"), QStringLiteral("After")}) {
        // The UV index, all year: its level's dot.
        const QString uv = labels.value(QStringLiteral("uvIndex%1Label").arg(day)).toObject().value(QStringLiteral("text")).toString();
        const QJsonValue uvDot = images.value(QStringLiteral("uvIndex%1ImageView").arg(day));
        for (qint64 v = 0; v <= 11; ++v) {
            if (levels::uvLevel(v).first == uv.mid(5))
                EXPECT_EQ(uvDot.toString(), statusDotName(levels::uvLevel(v).second)) << uv.toStdString();
        }
        const QString food = labels.value(QStringLiteral("foodPoisoning%1Label").arg(day)).toObject().value(QStringLiteral("text")).toString();
        EXPECT_EQ(images.value(QStringLiteral("foodPoisoning%1ImageView").arg(day)).toString(), dotOfFoodLevel(food.mid(5)));
        const QString cold = labels.value(QStringLiteral("commonCold%1Label").arg(day)).toObject().value(QStringLiteral("text")).toString();
        EXPECT_EQ(images.value(QStringLiteral("commonCold%1ImageView").arg(day)).toString(), dotOfColdLevel(cold.mid(5)));
    }
    EXPECT_TRUE(dashboard.value(QStringLiteral("weatherIcon")).toString().endsWith(QStringLiteral("@2x.png")));

    expectTheDemosTables(dashboard, result.err);
}

// Every provider path of one refresh answered from the fixtures, the water list with `water`,
// the pollens out of season.
void serveFixtures(fake::FakeProviderServer &server, const Reply &water)
{
    const Reply offSeason = Reply::json(test::fixture(QStringLiteral("portal/pollen-off-season.json")));
    test::serveRefresh(server, {{QStringLiteral("/B500001/rwis/waterQuality/list"), water},
                                {QStringLiteral("/1360000/HealthWthrIdxServiceV3/getOakPollenRiskIdxV3"), offSeason},
                                {QStringLiteral("/1360000/HealthWthrIdxServiceV3/getPinePollenRiskIdxV3"), offSeason},
                                {QStringLiteral("/1360000/HealthWthrIdxServiceV3/getWeedsPollenRiskndxV3"), offSeason}});
}

// The made-up keys and every base address pointing at the server.
QMap<QString, QString> providerEnvironment(const fake::FakeProviderServer &server)
{
    return {{QStringLiteral("SORVEL_KAKAO_REST_KEY"), QString::fromLatin1(test::kKakaoKey)},
            {QStringLiteral("SORVEL_OPENWEATHER_APPID"), QString::fromLatin1(test::kOpenWeatherAppId)},
            {QStringLiteral("SORVEL_PORTAL_SERVICE_KEY"), QString::fromLatin1(test::kPortalKey)},
            {QStringLiteral("SORVEL_KAKAO_BASE_URL"), server.baseUrl()},
            {QStringLiteral("SORVEL_OPENWEATHER_BASE_URL"), server.baseUrl()},
            {QStringLiteral("SORVEL_OPENWEATHER_ICON_BASE_URL"), server.baseUrl()},
            {QStringLiteral("SORVEL_PORTAL_BASE_URL"), server.baseUrl()},
            {QStringLiteral("SORVEL_AIRKOREA_BASE_URL"), server.baseUrl() + QStringLiteral("/openapi/services/rest")}};
}

const QStringList kOnceJsonSeoul{QStringLiteral("--once"), QStringLiteral("--json"), QStringLiteral("--at"), QStringLiteral("37.5665,126.978")};

// Against a fake provider whose water service fails: the rest is filled, the water table is
// empty and its line is among the errors.
TEST(CommandLine, OnceJsonWithOneServiceFailing)
{
    fake::FakeProviderServer server;
    ASSERT_TRUE(server.start());
    serveFixtures(server, Reply::text("<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html", 500));
    QTemporaryDir home;
    const Result result = runSorvel(kOnceJsonSeoul, home, providerEnvironment(server));
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    const QJsonObject dashboard = parseWhole(result.out);
    EXPECT_FALSE(dashboard.value(QStringLiteral("demo")).toBool());
    const QJsonObject labels = dashboard.value(QStringLiteral("labels")).toObject();
    EXPECT_EQ(labels.value(QStringLiteral("weatherTemperatureLabel")).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("21.0°"));
    EXPECT_EQ(labels.value(QStringLiteral("foodPoisoningTodayLabel")).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("[오늘] 주의"));
    const QJsonObject tables = dashboard.value(QStringLiteral("tables")).toObject();
    EXPECT_EQ(tables.value(QStringLiteral("airDustMeasuringTableView")).toArray().size(), 3);
    EXPECT_EQ(tables.value(QStringLiteral("airMetalMeasuingTableView")).toArray().size(), 3);
    EXPECT_TRUE(tables.value(QStringLiteral("waterTableView")).toArray().isEmpty());
    EXPECT_EQ(dashboard.value(QStringLiteral("errors")).toArray(),
              QJsonArray{QStringLiteral("[WaterQualityList] Error, Colud't Receive WaterQualityList API.")});
    // The same failure as a record: the status and the first bytes of the page.
    const QJsonArray failures = dashboard.value(QStringLiteral("failures")).toArray();
    ASSERT_EQ(failures.size(), 1);
    const QJsonObject failure = failures.first().toObject();
    EXPECT_EQ(failure.value(QStringLiteral("kind")).toString(), QStringLiteral("httpStatus"));
    EXPECT_EQ(failure.value(QStringLiteral("service")).toString(), QStringLiteral("WaterQualityList"));
    EXPECT_EQ(failure.value(QStringLiteral("detail")).toString(), QStringLiteral("HTTP 500: <html><body><h1>500 Internal Server Error</h1></body></html>"));
    EXPECT_TRUE(QDateTime::fromString(failure.value(QStringLiteral("at")).toString(), Qt::ISODate).isValid());
    EXPECT_TRUE(dashboard.value(QStringLiteral("notice")).isNull());
    // No key reaches either output.
    for (const QByteArray &stream : {result.out, result.err}) {
        EXPECT_FALSE(stream.contains(test::kKakaoKey));
        EXPECT_FALSE(stream.contains(test::kPortalKey));
        EXPECT_FALSE(stream.contains(test::kOpenWeatherAppId));
    }
}

// Nothing to show (every provider fails, or there are no keys at all): the dashboard is still
// printed, saying why, and the status is 1 with the reason on standard error.
TEST(CommandLine, OnceExitsOneWhenNothingCouldBeShown)
{
    fake::FakeProviderServer server;
    ASSERT_TRUE(server.start());
    server.setHandler([](const auto &) { return Reply::text("<html>down</html>", "text/html", 503); });
    QMap<QString, QString> noKeys = providerEnvironment(server);
    for (const char *key : {"SORVEL_KAKAO_REST_KEY", "SORVEL_OPENWEATHER_APPID", "SORVEL_PORTAL_SERVICE_KEY"})
        noKeys.remove(QString::fromLatin1(key));
    const struct {
        const char *name;
        QMap<QString, QString> environment;
        QStringList arguments;
        const char *said; // on standard error
    } cases[] = {{"every provider down", providerEnvironment(server), kOnceJsonSeoul, "sorvel: nothing could be shown: every section failed"},
                 {"no keys", noKeys, kOnceJsonSeoul, "sorvel: nothing could be shown: every section failed"},
                 // The reason, not a failure of every section: nothing was asked.
                 {"no position", providerEnvironment(server), {QStringLiteral("--once"), QStringLiteral("--json")}, "sorvel: 위치를 알 수 없습니다 (--at LAT,LON"}};
    for (const auto &c : cases) {
        QTemporaryDir home;
        const Result result = runSorvel(c.arguments, home, c.environment);
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err.constData();
        EXPECT_TRUE(result.err.contains(c.said)) << c.name << ": " << result.err.constData();
        const QJsonObject dashboard = parseWhole(result.out);
        // Without a position nothing is asked: no coordinate at all (never 0,0), and the notice
        // says why.
        if (c.arguments.size() != 2) {
            EXPECT_FALSE(dashboard.value(QStringLiteral("failures")).toArray().isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(dashboard.value(QStringLiteral("coordinate")).isNull()) << c.name;
            EXPECT_FALSE(dashboard.value(QStringLiteral("notice")).toString().isEmpty()) << c.name;
        }
    }
}

// --check-keys: aligned lines or one JSON object, exit status 0 only when every service works.
TEST(CommandLine, CheckKeysSaysWhichServiceWorks)
{
    fake::FakeProviderServer server;
    ASSERT_TRUE(server.start());
    serveFixtures(server, Reply::json(test::fixture(QStringLiteral("portal/waterquality.json"))));
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist"), Reply::json(test::fixture(QStringLiteral("portal/fcltylist.json"))));
    server.setReply(QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5"), Reply::json(test::fixture(QStringLiteral("portal/uv.json"))));
    QTemporaryDir home;
    Result result = runSorvel({QStringLiteral("--check-keys")}, home, providerEnvironment(server));
    EXPECT_EQ(result.exitCode, 0) << result.out.constData() << result.err.constData();
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(std::size(services::kServices))) << result.out.constData();
    // The verdicts start in one column.
    const auto column = displayWidth(lines.first().left(lines.first().indexOf(QStringLiteral("OK"))));
    for (const QString &line : lines)
        EXPECT_EQ(displayWidth(line.left(line.indexOf(QStringLiteral("OK")))), column) << line.toStdString();

    server.setReply(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    result = runSorvel({QStringLiteral("--check-keys"), QStringLiteral("--json")}, home, providerEnvironment(server));
    EXPECT_EQ(result.exitCode, 1);
    const QJsonObject json = parseWhole(result.out);
    EXPECT_FALSE(json.value(QStringLiteral("allWork")).toBool());
    const QJsonArray services = json.value(QStringLiteral("services")).toArray();
    ASSERT_EQ(services.size(), qsizetype(std::size(services::kServices)));
    for (const QJsonValue &service : services) {
        const QJsonObject o = service.toObject();
        const bool metal = o.value(QStringLiteral("id")).toString() == QLatin1String("metal");
        EXPECT_EQ(o.value(QStringLiteral("works")).toBool(), !metal);
        if (metal) {
            EXPECT_EQ(o.value(QStringLiteral("reason")).toString(), QStringLiteral("오늘 호출 한도를 넘었습니다"));
            EXPECT_EQ(o.value(QStringLiteral("code")).toString(), QStringLiteral("22"));
        }
        // Today's requests, the two checks' own: one probe each.
        EXPECT_EQ(o.value(QStringLiteral("requestsToday")).toInt(), 2) << o.value(QStringLiteral("id")).toString().toStdString();
    }
    for (const QByteArray &stream : {result.out, result.err}) {
        EXPECT_FALSE(stream.contains(test::kKakaoKey));
        EXPECT_FALSE(stream.contains(test::kPortalKey));
        EXPECT_FALSE(stream.contains(test::kOpenWeatherAppId));
    }
}

// A result code or message that carries terminal controls reaches neither output as one: a
// code is shown only when it is short and printable, every provider text is filtered.
TEST(CommandLine, CheckKeysPrintsNoProviderControls)
{
    fake::FakeProviderServer server;
    ASSERT_TRUE(server.start());
    serveFixtures(server, Reply::json(test::fixture(QStringLiteral("portal/waterquality.json"))));
    const QByteArray controls = "\\u001b]0;owned\\u0007\\u001b[2J\\u0007";
    server.setReply(QStringLiteral("/v2/local/geo/transcoord.json"),
                    Reply::text("{\"errorType\":\"" + controls + "NotAuthorizedError\",\"message\":\"" + controls + "\"}", "application/json", 401));
    server.setReply(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"),
                    Reply::json("{\"MetalService\":{\"header\":{\"code\":\"" + controls + "22\",\"message\":\"" + controls + "\"}}}"));
    QTemporaryDir home;
    for (const QStringList &arguments : {QStringList{QStringLiteral("--check-keys")}, QStringList{QStringLiteral("--check-keys"), QStringLiteral("--json")}}) {
        const Result result = runSorvel(arguments, home, providerEnvironment(server));
        EXPECT_EQ(result.exitCode, 1) << result.err.constData();
        const QString out = QString::fromUtf8(result.out);
        EXPECT_TRUE(out.contains(QStringLiteral("FAIL  ")) || out.contains(QStringLiteral("\"works\": false"))) << result.out.constData();
        for (const QChar c : out)
            EXPECT_FALSE(c.unicode() < 0x20 && c != QLatin1Char('\n')) << "U+" << int(c.unicode()) << " in " << result.out.constData();
        EXPECT_FALSE(out.contains(QStringLiteral("owned"))) << "a code with controls is not shown at all";
    }
}

// Two `--once --json` runs in a row in the same place: the second asks for nothing that is
// still current and prints the same dashboard; `--fresh` asks for everything again.
TEST(CommandLine, OnceTwiceInARowAsksOnlyWhatIsDue)
{
    fake::FakeProviderServer server;
    ASSERT_TRUE(server.start());
    serveFixtures(server, Reply::json(test::fixture(QStringLiteral("portal/waterquality.json"))));
    QTemporaryDir home;
    // Not across a publication (a new hour's values, an issue): that would make something due.
    const auto nextPublicationWithin = [](qint64 seconds) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const rhythm::Rule &rule : rhythm::table()) {
            if (rhythm::latestPublication(rule.set, now) != rhythm::latestPublication(rule.set, now.addSecs(seconds)))
                return true;
        }
        return false;
    };
    while (nextPublicationWithin(20))
        QTest::qWait(1000);
    const Result first = runSorvel(kOnceJsonSeoul, home, providerEnvironment(server));
    ASSERT_EQ(first.exitCode, 0) << first.err.constData();
    const int asked = int(server.requests().size());
    EXPECT_GE(asked, 15);
    server.clearRequests();
    const Result second = runSorvel(kOnceJsonSeoul, home, providerEnvironment(server));
    ASSERT_EQ(second.exitCode, 0) << second.err.constData();
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().first().path.toStdString();
    QJsonObject a = parseWhole(first.out);
    QJsonObject b = parseWhole(second.out);
    for (const char *key : {"labels", "images", "tables", "charts", "series", "airStation", "airForecast", "advisories",
                            "weatherForecast", "sections", "notice", "errors"})
        EXPECT_EQ(a.value(QLatin1String(key)), b.value(QLatin1String(key)))
            << key << "\n" << QJsonDocument(a.value(QLatin1String(key)).toObject()).toJson().toStdString() << "\n"
            << QJsonDocument(b.value(QLatin1String(key)).toObject()).toJson().toStdString();

    server.clearRequests();
    const Result fresh = runSorvel(kOnceJsonSeoul + QStringList{QStringLiteral("--fresh")}, home, providerEnvironment(server));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err.constData();
    EXPECT_EQ(server.requests().size(), asked);
}

// The water client prints its decoding reason on standard output; in the JSON mode that line
// goes to standard error, and standard output stays one JSON document.
TEST(CommandLine, OnceJsonKeepsStandardOutputForTheDashboard)
{
    fake::FakeProviderServer server;
    ASSERT_TRUE(server.start());
    serveFixtures(server, Reply::json(test::mutateJson(test::fixture(QStringLiteral("portal/waterquality.json")),
                                                       QStringLiteral("response.body.items.item[0].occrrncDt"), QJsonValue(QStringLiteral("x")))));
    QTemporaryDir home;
    const Result result = runSorvel(kOnceJsonSeoul, home, providerEnvironment(server));
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    const QJsonObject dashboard = parseWhole(result.out);
    EXPECT_TRUE(result.err.contains("WaterQualityList: the reply does not fit: response.body.items.item[0].occrrncDt: not an integer\n"));
    const QJsonArray failures = dashboard.value(QStringLiteral("failures")).toArray();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().toObject().value(QStringLiteral("detail")).toString(),
              QStringLiteral("response.body.items.item[0].occrrncDt: not an integer"));
    EXPECT_EQ(dashboard.value(QStringLiteral("errors")).toArray(), QJsonArray{QStringLiteral("[WaterQualityList] Error, Could't Serialization JSON.")});
}

// Settings that cannot be stored are said once, even though the store is first read before
// the log has its destinations (for the install id the log lines carry), and that id stays
// one id for the run.
TEST(CommandLine, UnwritableSettingsAreSaidOnce)
{
    QTemporaryDir home;
    QFile blocker(home.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Result result = runSorvel({QStringLiteral("--once"), QStringLiteral("--json"), QStringLiteral("--demo")}, home,
                                    {{QStringLiteral("XDG_CONFIG_HOME"), blocker.fileName()}});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    parseWhole(result.out);
    EXPECT_EQ(result.err.count("[SettingsStore] Error, The settings file"), 1) << result.err.constData();
    static const QRegularExpression id(QStringLiteral("(?:INFO|ERROR) \\[([0-9A-F-]{36})\\]"));
    QSet<QString> ids;
    for (auto it = id.globalMatch(QString::fromUtf8(result.err)); it.hasNext();)
        ids.insert(it.next().captured(1));
    EXPECT_EQ(ids.size(), 1);
}

TEST(CommandLine, BadArgumentsExitTwoWithAMessage)
{
    QTemporaryDir home;
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--once"), QStringLiteral("--at"), QStringLiteral("north")}, "expected LAT,LON"},
        {{QStringLiteral("--once"), QStringLiteral("--at"), QStringLiteral("91,0")}, "latitude must lie between -90 and 90"},
        {{QStringLiteral("--once"), QStringLiteral("--at"), QStringLiteral("37.5")}, "expected LAT,LON"},
        {{QStringLiteral("--once"), QStringLiteral("--at"), QStringLiteral("0,0")}, "0,0 is what an unset position reads as"},
        {{QStringLiteral("--once"), QStringLiteral("--at"), QStringLiteral("0.0,-0")}, "0,0 is what an unset position reads as"},
        {{QStringLiteral("--once"), QStringLiteral("--timeout"), QStringLiteral("-1")}, "--timeout -1"},
        {{QStringLiteral("--json")}, "--json needs --once, --check-keys, --find-place or --places"},
        {{QStringLiteral("--check-keys"), QStringLiteral("--once")}, "--check-keys goes alone"},
        {{QStringLiteral("--frobnicate")}, "frobnicate"},
    };
    for (const auto &c : cases) {
        const Result result = runSorvel(c.arguments, home);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        const QByteArray firstLine = result.err.left(result.err.indexOf('\n'));
        EXPECT_TRUE(firstLine.startsWith("sorvel: ") && firstLine.contains(c.message)) << result.err.constData();
        // The error and one line pointing to --help, not the whole help text.
        EXPECT_EQ(result.err.mid(firstLine.size()), "\nTry 'sorvel --help' for more information.\n") << result.err.constData();
    }
}

TEST(CommandLine, WaybarIsOneLineOfJson)
{
    QTemporaryDir home;
    const Result result = runSorvel({QStringLiteral("--waybar"), QStringLiteral("--demo"), QStringLiteral("--at"), QStringLiteral("35.1796,129.0756")}, home);
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.out.count('\n'), 1);
    const QJsonObject line = parseWhole(result.out);
    // PM10, or PM2.5 in the hours the demo's PM10 instrument is down (about one in eight).
    EXPECT_TRUE(line.value(QStringLiteral("text")).toString().contains(QRegularExpression(QStringLiteral("\\d° · PM(10|2\\.5) \\d"))))
        << line.value(QStringLiteral("text")).toString().toStdString();
    EXPECT_TRUE(line.value(QStringLiteral("tooltip")).toString().contains(QStringLiteral("부산광역시 연제구")));
    // "advisory" on the days the demo has one in force in the city, "warning" on those it has a
    // weather warning in force.
    EXPECT_TRUE(QStringList({QStringLiteral("good"), QStringLiteral("moderate"), QStringLiteral("bad"), QStringLiteral("very-bad"), QStringLiteral("unknown"),
                             QStringLiteral("advisory"), QStringLiteral("warning")})
                    .contains(line.value(QStringLiteral("class")).toString()))
        << line.value(QStringLiteral("class")).toString().toStdString();
    const int percentage = line.value(QStringLiteral("percentage")).toInt(-1);
    EXPECT_TRUE(percentage >= 0 && percentage <= 100);
}

TEST(CommandLine, TextPanelWithoutTerminalUsesWords)
{
    QTemporaryDir home;
    const Result result = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo")}, home);
    ASSERT_EQ(result.exitCode, 0);
    const QString text = QString::fromUtf8(result.out);
    // Named by the place and its address (the demo starts in Seoul), not by its coordinates.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Sorvel · 현재 위치 · 서울특별시 중구 세종대로 110  [DEMO]\n"))) << text.left(200).toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\x1b')));
    // The air's cells by their grades' words, as the dashboard says them; the lead rows of the
    // station shown, and how many others there are.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("㎍/㎥ \\((좋음|보통|나쁨|매우나쁨)\\)")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("(empty)")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("다른 측정소의 \\d+행은 --json에 있습니다"))));
    EXPECT_EQ(text.count(QStringLiteral("충북권측정소")), 0);
}

// The same position and day give the same data.
TEST(DemoProvider, Deterministic)
{
    demo::DemoProvider a, b;
    fake::FakeProviderServer::Request request;
    for (const auto &[path, query] : {std::pair{"/data/2.5/weather", "lat=36.35&lon=127.38&appid=x&lang=kr&units=metric"},
                                      std::pair{"/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty", "serviceKey=x&stationName=%EC%A4%91%EA%B5%AC"},
                                      std::pair{"/B500001/rwis/waterQuality/list", "serviceKey=x&sujCode=334"}}) {
        request.path = QString::fromLatin1(path);
        request.query = query;
        const auto first = a.reply(request);
        ASSERT_TRUE(first) << path;
        EXPECT_EQ(first->body, b.reply(request)->body) << path;
        EXPECT_EQ(first->status, 200);
    }
    request.path = QStringLiteral("/nowhere");
    EXPECT_FALSE(a.reply(request));
}

// The language follows the desktop: English for an English locale, Korean for any other; the
// JSON says which. A reason and the grades read in that language.
TEST(CommandLine, OnceSpeaksTheDesktopsLanguage)
{
    fake::FakeProviderServer server;
    ASSERT_TRUE(server.start());
    serveFixtures(server, Reply::json(test::fixture(QStringLiteral("portal/waterquality.json"))));
    server.setReply(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    const struct {
        const char *locale;
        const char *language;
        QStringList texts;
    } cases[] = {
        {"en_US.UTF-8", "en", {QStringLiteral("[Today] "), QStringLiteral("Heavy metals: Today's request limit is used up"), QStringLiteral("Health weather")}},
        {"ko_KR.UTF-8", "ko", {QStringLiteral("[오늘] "), QStringLiteral("중금속: 오늘 호출 한도를 넘었습니다"), QStringLiteral("보건기상지수")}},
        {"C.UTF-8", "ko", {QStringLiteral("[오늘] "), QStringLiteral("중금속: 오늘 호출 한도를 넘었습니다")}},
        {"de_DE.UTF-8", "ko", {QStringLiteral("[오늘] "), QStringLiteral("중금속: 오늘 호출 한도를 넘었습니다")}},
    };
    for (const auto &c : cases) {
        QTemporaryDir home;
        QMap<QString, QString> environment = providerEnvironment(server);
        environment.insert(QStringLiteral("LANG"), QLatin1String(c.locale));
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(c.locale));
        environment.insert(QStringLiteral("LANGUAGE"), QString());
        const Result text = runSorvel({QStringLiteral("--once"), QStringLiteral("--at"), QStringLiteral("37.5665,126.978")}, home, environment);
        const QString out = QString::fromUtf8(text.out);
        for (const QString &expected : c.texts)
            EXPECT_TRUE(out.contains(expected)) << c.locale << ": " << expected.toStdString() << "\n" << text.out.constData();
        const bool english = std::string_view(c.language) == "en";
        // A grade in the air table's glance line, in the language.
        const QStringList grades = english ? QStringList{QStringLiteral("Good"), QStringLiteral("Moderate"), QStringLiteral("Unhealthy")}
                                           : QStringList{QStringLiteral("좋음"), QStringLiteral("보통"), QStringLiteral("나쁨")};
        EXPECT_TRUE(std::any_of(grades.begin(), grades.end(), [&out](const QString &g) { return out.contains(g); })) << c.locale;
        EXPECT_EQ(out.contains(QStringLiteral("[Today] ")), english) << c.locale;
        // The weather is asked in the same language.
        const auto weather = server.requestsTo(QStringLiteral("/data/2.5/weather"));
        ASSERT_FALSE(weather.isEmpty());
        EXPECT_TRUE(weather.last().query.contains(english ? "&lang=en&" : "&lang=kr&")) << c.locale;

        const Result json = runSorvel({QStringLiteral("--once"), QStringLiteral("--json"), QStringLiteral("--at"), QStringLiteral("37.5665,126.978")}, home, environment);
        EXPECT_EQ(parseWhole(json.out).value(QStringLiteral("language")).toString(), QLatin1String(c.language)) << c.locale;
    }
    // The setting outranks the desktop.
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("config/sorvel")));
    QFile settings(home.filePath(QStringLiteral("config/sorvel/sorvel.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nSV_LANGUAGE_KEY=ko\n");
    settings.close();
    QMap<QString, QString> environment = providerEnvironment(server);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    const Result korean = runSorvel({QStringLiteral("--once"), QStringLiteral("--json"), QStringLiteral("--at"), QStringLiteral("37.5665,126.978")}, home, environment);
    EXPECT_EQ(parseWhole(korean.out).value(QStringLiteral("language")).toString(), QStringLiteral("ko")) << korean.err.constData();
}

// In English the fixed names Sorvel owns are English too: the table headers, the eleven lead
// stations, the forecast regions, the facility kinds. Addresses and the providers' station
// names stay as given.
TEST(CommandLine, EnglishNamesTheListsSorvelOwns)
{
    QTemporaryDir home;
    QMap<QString, QString> environment;
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QString());
    const Result result = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo")}, home, environment);
    ASSERT_EQ(result.exitCode, 0);
    const QString text = QString::fromUtf8(result.out);
    for (const char *english : {"Station", "Capital Area station", "(Seoul", "Treatment plant"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(english))) << english << "\n" << text.toStdString();
    for (const char *korean : {"  측정소  ", "수도권측정소", "  정수장  ", "(서울"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(korean))) << korean;
    EXPECT_TRUE(text.contains(QStringLiteral("서울특별시 중구"))) << "the address as given";
}

// The demo's times are Seoul's whatever the machine's zone: under UTC its sunrise, its
// measurements' hours and its forecasts are those a Seoul desktop gets (they once ran 9 h ahead:
// "sunrise 16:39").
TEST(CommandLine, TheDemoIsInSeoulsTimeUnderAnyZone)
{
    const auto run = [](const char *zone) {
        QTemporaryDir home;
        const Result result = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--json")}, home,
                                        {{QStringLiteral("TZ"), QString::fromLatin1(zone)}});
        EXPECT_EQ(result.exitCode, 0) << zone << ": " << result.err.constData();
        return parseWhole(result.out);
    };
    const QJsonObject seoul = run("Asia/Seoul"), utc = run("UTC");
    const auto label = [](const QJsonObject &json, const char *outlet) {
        return json.value(QLatin1String("labels")).toObject().value(QLatin1String(outlet)).toObject().value(QLatin1String("text")).toString();
    };
    for (const char *outlet : {"weatherSunRiseLabel", "weatherSunSetLabel"}) {
        EXPECT_FALSE(label(seoul, outlet).isEmpty()) << outlet;
        EXPECT_EQ(label(utc, outlet).toStdString(), label(seoul, outlet).toStdString()) << outlet;
    }
    const auto firstHour = [](const QJsonObject &json) {
        return json.value(QLatin1String("tables")).toObject().value(QLatin1String("airDustMeasuringTableView")).toArray().first().toObject();
    };
    EXPECT_EQ(firstHour(utc), firstHour(seoul));
}

// A one-shot run on a terminal is quiet unless something fails: no INFO lines on standard error,
// every line with --verbose (the log file has them all).
TEST(CommandLine, OneShotRunsAreQuietUnlessVerbose)
{
    QTemporaryDir home;
    const Result quiet = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo")}, home);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err.constData();
    EXPECT_FALSE(quiet.err.contains(" INFO ")) << quiet.err.left(400).constData();
    const Result verbose = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--verbose")}, home);
    ASSERT_EQ(verbose.exitCode, 0);
    EXPECT_TRUE(verbose.err.contains(" INFO [")) << verbose.err.left(400).constData();
    QFile log(home.filePath(QStringLiteral("state/sorvel/sorvel.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(" INFO ["));
}

// A run shown from the last one's cache names the weather's picture as that one did (it was null).
TEST(CommandLine, TheWeatherPictureComesBackFromTheCache)
{
    QTemporaryDir home;
    const QStringList once{QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--json"), QStringLiteral("--at"), QStringLiteral("37.5665,126.978")};
    const QJsonObject first = parseWhole(runSorvel(once, home).out);
    const QJsonObject second = parseWhole(runSorvel(once, home).out);
    ASSERT_TRUE(first.value(QLatin1String("weatherIcon")).isString());
    // The same picture, at the address the configuration gives now (the demo's server has a port
    // of its own at each run): the file names the picture, not an address to fetch.
    const auto picture = [](const QJsonObject &json) { return json.value(QLatin1String("weatherIcon")).toString().section(QLatin1Char('/'), -1).toStdString(); };
    EXPECT_EQ(picture(second), picture(first));
    EXPECT_FALSE(picture(second).empty());
}
