// SPDX-License-Identifier: GPL-3.0-or-later
// The places from the command line, run as separate processes: finding a place against the fake
// provider (real-shaped replies), saving, listing and removing places, and --place.
#include "CommandLineTest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <memory>
#include <vector>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

// Runs the sorvel program many times over and judges each run by its exit status, standard output
// and standard error. GoogleTest builds a new fixture for each test, so every test starts with its
// own server and an unused home. Within a test the runs pass state on through the files in that
// home, which makes the order of the runs part of the test. Runs that search for a place also need
// kakao() for their environment, and serve() called beforehand to set what the server answers.
class PlaceCommands : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no run is started against a
    // server that isn't listening.
    void SetUp() override { ASSERT_TRUE(server.start()); }
    // Given to runSorvel as extra environment, it sends the place search to the fake server. The
    // base URL is read at the time of the call, so the server must have been started. Runs that
    // only list, remove or add by coordinates go without it.
    QMap<QString, QString> kakao() const
    {
        return {{QStringLiteral("SORVEL_KAKAO_REST_KEY"), QString::fromLatin1(test::kKakaoKey)},
                {QStringLiteral("SORVEL_KAKAO_BASE_URL"), server.baseUrl()}};
    }
    // Sets the answers of both searches, because one --find-place asks both. They share the
    // status, so a refusal needs its error body passed twice. Calling it again between runs
    // changes what the next run finds.
    void serve(const char *keyword, const char *address, int status = 200)
    {
        server.setReply(QStringLiteral("/v2/local/search/keyword.json"), Reply::json(test::fixture(QString::fromLatin1(keyword)), status));
        server.setReply(QStringLiteral("/v2/local/search/address.json"), Reply::json(test::fixture(QString::fromLatin1(address)), status));
    }
    fake::FakeProviderServer server;
    // The config, state and cache folders of the runs lie in here. QTemporaryDir deletes the whole
    // tree when the fixture is destroyed.
    QTemporaryDir home;
};

} // namespace

TEST_F(PlaceCommands, FindPlacePrintsBothSearchesPlacesFirst)
{
    serve("kakao/keyword-mapo.json", "kakao/address-sejong.json");
    const Result found = runSorvel({QStringLiteral("--find-place"), QStringLiteral("마포구청"), QStringLiteral("--json")}, home, kakao());
    ASSERT_EQ(found.exitCode, 0) << found.err.constData();
    const QJsonArray candidates = parseWhole(found.out).value(QLatin1String("candidates")).toArray();
    ASSERT_EQ(candidates.size(), 5);
    const QJsonObject first = candidates[0].toObject();
    EXPECT_EQ(first.value(QLatin1String("name")).toString(), QStringLiteral("마포구청"));
    EXPECT_EQ(first.value(QLatin1String("address")).toString(), QStringLiteral("서울 마포구 월드컵로 212"));
    EXPECT_DOUBLE_EQ(first.value(QLatin1String("latitude")).toDouble(), 37.5663175404626);
    EXPECT_EQ(first.value(QLatin1String("kind")).toString(), QStringLiteral("place"));
    // Index 4 is the last of the five candidates. With a "place" at index 0 and an "address" here,
    // the two ends of the array show which search comes first.
    EXPECT_EQ(candidates[4].toObject().value(QLatin1String("kind")).toString(), QStringLiteral("address"));

    // Nothing found, and a key Kakao refuses: status 1 and the reason, nothing on standard output.
    serve("kakao/keyword-none.json", "kakao/address-none.json");
    const Result none = runSorvel({QStringLiteral("--find-place"), QStringLiteral("없는곳이름")}, home, kakao());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(none.err).contains(QStringLiteral("찾는 장소가 없습니다"))) << none.err.constData();
    serve("kakao/error-401.json", "kakao/error-401.json", 401);
    const Result refused = runSorvel({QStringLiteral("--find-place"), QStringLiteral("강남역")}, home, kakao());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(QStringLiteral("카카오 REST API 키를 확인하세요"))) << refused.err.constData();
    // The message asks the user to check the key but must not repeat it, since error output is
    // easily copied into logs and reports.
    EXPECT_FALSE(refused.err.contains(test::kKakaoKey));
    // An empty query sends nothing.
    server.clearRequests();
    // The query is a single space, so blank text counts as empty. Status 1 is also what a search
    // without results gives; only the request list, cleared just before, shows that the server was
    // never asked.
    EXPECT_EQ(runSorvel({QStringLiteral("--find-place"), QStringLiteral(" ")}, home, kakao()).exitCode, 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PlaceCommands, PlacesAreSavedListedShownAndRemoved)
{
    serve("kakao/keyword-mapo.json", "kakao/address-sejong.json");
    // Coordinates in place of a search text need no provider, so this run gets no kakao()
    // environment.
    EXPECT_EQ(runSorvel({QStringLiteral("--add-place"), QStringLiteral("집"), QStringLiteral("37.5665, 126.978")}, home).exitCode, 0);
    // A text that isn't a pair of coordinates is searched for, and the first candidate is saved:
    // the output has the position of 마포구청 from the keyword reply.
    const Result bySearch = runSorvel({QStringLiteral("--add-place"), QStringLiteral("구청"), QStringLiteral("마포구청")}, home, kakao());
    EXPECT_EQ(bySearch.exitCode, 0) << bySearch.err.constData();
    EXPECT_TRUE(QString::fromUtf8(bySearch.out).contains(QStringLiteral("37.5663175404626, 126.901915564596")));
    // The name alone decides what a duplicate is: 집 is refused although these coordinates differ
    // from the saved ones. The count of three below also shows that nothing was added.
    const Result twice = runSorvel({QStringLiteral("--add-place"), QStringLiteral("집"), QStringLiteral("35.1, 129")}, home);
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(twice.err).contains(QStringLiteral("같은 이름의 장소가 있습니다")));

    const QJsonArray listed = parseWhole(runSorvel({QStringLiteral("--places"), QStringLiteral("--json")}, home).out)
                                  .value(QLatin1String("places")).toArray();
    // Three entries: "현재 위치" at index 0, which is listed without having been saved, then 집 and 구청
    // in the order they were added.
    ASSERT_EQ(listed.size(), 3);
    // The location service has given no position here: the first place saved is the current one.
    EXPECT_EQ(listed[0].toObject().value(QLatin1String("current")).toBool(), false);
    EXPECT_EQ(listed[1].toObject().value(QLatin1String("name")).toString(), QStringLiteral("집"));
    EXPECT_EQ(listed[1].toObject().value(QLatin1String("current")).toBool(), true);
    EXPECT_EQ(listed[2].toObject().value(QLatin1String("current")).toBool(), false);
    EXPECT_DOUBLE_EQ(listed[2].toObject().value(QLatin1String("longitude")).toDouble(), 126.901915564596);

    // --place: that place's dashboard, named in the JSON; an unknown name exits 2 with the names.
    const Result once = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--json"), QStringLiteral("--place"),
                                   QStringLiteral("구청")}, home);
    ASSERT_EQ(once.exitCode, 0) << once.err.constData();
    const QJsonObject place = parseWhole(once.out).value(QLatin1String("place")).toObject();
    EXPECT_EQ(place.value(QLatin1String("name")).toString(), QStringLiteral("구청"));
    EXPECT_DOUBLE_EQ(place.value(QLatin1String("latitude")).toDouble(), 37.5663175404626);
    // p2 is 구청, the second place saved. Its cache has to be seen here, or the check after
    // --remove-place that the file is gone would prove nothing.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("cache/sorvel/places/p2-demo.json"))));
    // Another place than the current one: its own choices (none: the station of its province),
    // and the current place stays as it was.
    EXPECT_EQ(runSorvel({QStringLiteral("--add-place"), QStringLiteral("부산"), QStringLiteral("35.1796,129.0756")}, home).exitCode, 0);
    const QJsonObject busan = parseWhole(runSorvel({QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--json"),
                                                    QStringLiteral("--place"), QStringLiteral("부산")}, home).out);
    const QJsonArray lead = busan.value(QLatin1String("tables")).toObject().value(QLatin1String("airMetalMeasuingTableView")).toArray();
    ASSERT_FALSE(lead.isEmpty());
    // The station for the region around Busan. The current place, 집, lies in Seoul, so a table
    // built from the current place's position would not be expected to name it.
    EXPECT_EQ(lead[0].toObject().value(QLatin1String("COL_STATION_NAME")).toObject().value(QLatin1String("text")).toString(), QStringLiteral("영남권측정소"));
    EXPECT_EQ(runSorvel({QStringLiteral("--remove-place"), QStringLiteral("부산")}, home).exitCode, 0);
    const Result at = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--json"), QStringLiteral("--at"),
                                 QStringLiteral("35.1796,129.0756")}, home);
    // isNull() holds for a JSON null but not for a missing key, so "name" must be present and
    // null. 부산 was removed just before, so these coordinates belong to no saved place.
    EXPECT_TRUE(parseWhole(at.out).value(QLatin1String("place")).toObject().value(QLatin1String("name")).isNull());
    const Result unknown = runSorvel({QStringLiteral("--waybar"), QStringLiteral("--demo"), QStringLiteral("--place"), QStringLiteral("회사")}, home);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(unknown.err).contains(QStringLiteral("저장된 장소: 집, 구청"))) << unknown.err.constData();

    EXPECT_EQ(runSorvel({QStringLiteral("--remove-place"), QStringLiteral("구청")}, home).exitCode, 0);
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("cache/sorvel/places/p2-demo.json")))); // its cache goes with it
    // Removing a name that is no longer saved ends with 1, unlike --place and --use-place, which
    // end with 2 for an unknown name.
    EXPECT_EQ(runSorvel({QStringLiteral("--remove-place"), QStringLiteral("구청")}, home).exitCode, 1);
    const QJsonArray left = parseWhole(runSorvel({QStringLiteral("--places"), QStringLiteral("--json")}, home).out).value(QLatin1String("places")).toArray();
    ASSERT_EQ(left.size(), 2);
    EXPECT_TRUE(left[1].toObject().value(QLatin1String("current")).toBool()); // --place showed, it did not switch
}

TEST_F(PlaceCommands, AFixedPositionOfBeforeIsTheCurrentPlace)
{
    QDir().mkpath(home.filePath(QStringLiteral("config/sorvel")));
    QFile settings(home.filePath(QStringLiteral("config/sorvel/sorvel.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nSV_LOCATION_FIXED_KEY=\"35.1796,129.0756\"\n");
    // Closing writes out QFile's buffer. Without it the run below could read a file that is still
    // empty.
    settings.close();
    const Result listed = runSorvel({QStringLiteral("--places")}, home);
    // In the plain listing "* " marks the current place and a tab separates name and position. The
    // position is printed with a space after the comma, which the settings file doesn't have.
    EXPECT_TRUE(QString::fromUtf8(listed.out).contains(QStringLiteral("* 고정 위치\t35.1796, 129.0756"))) << listed.out.constData();
    const Result once = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--json")}, home);
    const QJsonObject json = parseWhole(once.out);
    EXPECT_DOUBLE_EQ(json.value(QLatin1String("place")).toObject().value(QLatin1String("latitude")).toDouble(), 35.1796);
    // Named after its address once that is known.
    EXPECT_TRUE(QString::fromUtf8(runSorvel({QStringLiteral("--places")}, home).out).contains(QStringLiteral("* 부산광역시 연제구 중앙대로 1001")));
}

// Eight --add-place runs at once: each loads, adds and saves under the list's lock, so all eight
// places are kept (without it, each saved the list it had read over the others').
TEST_F(PlaceCommands, PlacesAddedAtOnceAreAllKept)
{
    // These runs must overlap, so they are started directly instead of through runSorvel, which
    // returns a finished result. The folders have to be the ones runSorvel uses for this home, or
    // the --places run below would read another list.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 8; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        // start() doesn't wait for the program to end, which is what lets the eight runs compete;
        // waiting inside this loop would run them one by one. For i = 3 the place is "곳 3" at
        // "37.5003, 127.0".
        process->start(QStringLiteral(SORVEL_BINARY), {QStringLiteral("--add-place"), QStringLiteral("곳 %1").arg(i),
                                                       QStringLiteral("37.%1, 127.0").arg(5000 + i)});
        runs.push_back(std::move(process));
    }
    for (const auto &process : runs) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().constData();
    }
    const QJsonArray listed = parseWhole(runSorvel({QStringLiteral("--places"), QStringLiteral("--json")}, home).out)
                                  .value(QLatin1String("places")).toArray();
    QStringList names;
    for (const QJsonValue &place : listed)
        names << place.toObject().value(QLatin1String("name")).toString();
    // The order of the saved places depends on which run got the lock first, so the checks go by
    // name. Sorting only makes the failure message easier to read.
    names.sort();
    EXPECT_EQ(names.size(), 9) << names.join(QStringLiteral(", ")).toStdString(); // with "현재 위치"
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(names.contains(QStringLiteral("곳 %1").arg(i))) << i;
}

// The provider's tabs, line feeds and bidirectional controls in a name or an address: each
// candidate stays one line of three fields, and nothing reorders what a terminal shows (nor in
// the echo of what was typed).
TEST_F(PlaceCommands, FoundPlacesCannotForgeLinesOrFields)
{
    QJsonObject reply = QJsonDocument::fromJson(test::fixture(QStringLiteral("kakao/keyword-mapo.json"))).object();
    QJsonArray documents = reply.value(QLatin1String("documents")).toArray();
    QJsonObject forged = documents.at(0).toObject();
    forged.insert(QStringLiteral("place_name"), QStringLiteral("구청\t\t\n가짜\t37.1, 127.1\r\n\u202e역"));
    forged.insert(QStringLiteral("road_address_name"), QStringLiteral("서울\n마포구\u2066 212"));
    // Qt's JSON types are values: forged is a copy, so it must be put back into the array, and the
    // array into the reply, for the change to be served.
    documents.replace(0, forged);
    reply.insert(QStringLiteral("documents"), documents);
    server.setReply(QStringLiteral("/v2/local/search/keyword.json"), Reply::json(QJsonDocument(reply).toJson()));
    // With no address results, each output line stems from one keyword document, which is what
    // lets the line count be compared with documents.size().
    server.setReply(QStringLiteral("/v2/local/search/address.json"), Reply::json(test::fixture(QStringLiteral("kakao/address-none.json"))));
    const Result found = runSorvel({QStringLiteral("--find-place"), QStringLiteral("마포구청")}, home, kakao());
    ASSERT_EQ(found.exitCode, 0) << found.err.constData();
    const QStringList lines = QString::fromUtf8(found.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), documents.size()) << found.out.constData();
    for (const QString &line : lines) {
        EXPECT_EQ(line.count(QLatin1Char('\t')), 2) << line.toStdString();
        EXPECT_FALSE(line.contains(QChar(0x202e)) || line.contains(QChar(0x2066)) || line.contains(QLatin1Char('\r'))) << line.toStdString();
    }
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("구청   가짜 37.1, 127.1  역\t서울 마포구 212\t"))) << lines.first().toStdString();

    serve("kakao/keyword-none.json", "kakao/address-none.json");
    const Result none = runSorvel({QStringLiteral("--find-place"), QStringLiteral("\u202e없는곳")}, home, kakao());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_FALSE(QString::fromUtf8(none.err).contains(QChar(0x202e))) << none.err.constData();
}

// --use-place makes a saved place (or "현재 위치") current, as the place menus do; an unknown name
// exits 2 with the saved ones.
TEST_F(PlaceCommands, UsePlaceMakesItCurrent)
{
    EXPECT_EQ(runSorvel({QStringLiteral("--add-place"), QStringLiteral("집"), QStringLiteral("37.5665, 126.978")}, home).exitCode, 0);
    EXPECT_EQ(runSorvel({QStringLiteral("--add-place"), QStringLiteral("회사"), QStringLiteral("37.4979, 127.0276")}, home).exitCode, 0);
    // Asks a new process each time, so it sees what --use-place saved and not what a run held in
    // memory. If no entry is current it returns an empty string, which fails the comparisons
    // below.
    const auto current = [this] {
        const QJsonArray listed = parseWhole(runSorvel({QStringLiteral("--places"), QStringLiteral("--json")}, home).out).value(QLatin1String("places")).toArray();
        for (const QJsonValue &place : listed) {
            if (place.toObject().value(QLatin1String("current")).toBool())
                return place.toObject().value(QLatin1String("name")).toString();
        }
        return QString();
    };
    EXPECT_EQ(runSorvel({QStringLiteral("--use-place"), QStringLiteral("회사")}, home).exitCode, 0);
    EXPECT_EQ(current(), QStringLiteral("회사"));
    EXPECT_EQ(runSorvel({QStringLiteral("--use-place"), QStringLiteral("현재 위치")}, home).exitCode, 0);
    EXPECT_EQ(current(), QStringLiteral("현재 위치"));
    const Result unknown = runSorvel({QStringLiteral("--use-place"), QStringLiteral("바다")}, home);
    EXPECT_EQ(unknown.exitCode, 2);
    // The names offered are the saved places only: 집 follows the label directly, without "현재 위치",
    // although --use-place accepts that too.
    EXPECT_TRUE(QString::fromUtf8(unknown.err).contains(QStringLiteral("저장된 장소: 집, 회사"))) << unknown.err.constData();
}

// --once and the waybar tooltip name the place shown, not its coordinates.
TEST_F(PlaceCommands, OneShotOutputNamesThePlace)
{
    // The angle brackets in the name make the two outputs tell apart: plain text must keep them,
    // markup must escape them.
    EXPECT_EQ(runSorvel({QStringLiteral("--add-place"), QStringLiteral("부산 <집>"), QStringLiteral("35.1796,129.0756")}, home).exitCode, 0);
    const Result text = runSorvel({QStringLiteral("--once"), QStringLiteral("--demo"), QStringLiteral("--place"), QStringLiteral("부산 <집>")}, home);
    ASSERT_EQ(text.exitCode, 0) << text.err.constData();
    EXPECT_TRUE(QString::fromUtf8(text.out).startsWith(QStringLiteral("Sorvel · 부산 <집> · 부산광역시"))) << text.out.left(200).constData();
    const Result bar = runSorvel({QStringLiteral("--waybar"), QStringLiteral("--demo"), QStringLiteral("--place"), QStringLiteral("부산 <집>")}, home);
    ASSERT_EQ(bar.exitCode, 0);
    // Pango markup: the name escaped.
    EXPECT_TRUE(parseWhole(bar.out).value(QLatin1String("tooltip")).toString().startsWith(QStringLiteral("부산 &lt;집&gt;\n"))) << bar.out.constData();
}
