// SPDX-License-Identifier: GPL-3.0-or-later
// The last known dashboard kept across runs: written, read back, refused when it is not ours.
#include "DashboardTest.h"
#include "dashboard/WeatherWords.h"

// The last known dashboard goes to the cache after a refresh and comes back at the next start,
// marked as from the cache, without a request; a bad file is ignored with one line and replaced.
TEST_F(DashboardTest, LastKnownDataRoundTripAndBadCachesAreIgnored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorvel/dashboard.json"));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(path); }));
    const auto cells = [](const CellTableModel &table) {
        QStringList out;
        for (int row = 0; row < table.rowCount(); ++row)
            for (const QString &column : table.columnIdentifiers())
                out << table.cell(column, row)->text + QLatin1Char('/') + (table.cell(column, row)->dot ? statusDotName(*table.cell(column, row)->dot) : QString());
        return out;
    };
    const QStringList dust = cells(dashboard.airTable());
    const QStringList water = cells(dashboard.waterTable());
    ASSERT_FALSE(dust.isEmpty());

    // The next start, three hours later.
    Clock::setFixed(kFixturesNow.addSecs(3 * 3600));
    server.clearRequests();
    Dashboard next{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(next.model().label(QStringLiteral("weatherTemperatureLabel")).text, QStringLiteral("21.0°"));
    EXPECT_EQ(next.model().image(QStringLiteral("commonColdTomorrowImageView")), dashboard.model().image(QStringLiteral("commonColdTomorrowImageView")));
    EXPECT_EQ(next.model().weatherIcon(), dashboard.model().weatherIcon()); // by what it names
    EXPECT_EQ(cells(next.airTable()), dust);
    EXPECT_EQ(cells(next.waterTable()), water);
    // What is coming comes back too, with the place it is read for.
    ASSERT_FALSE(dashboard.place().outlook.daily.isEmpty());
    EXPECT_EQ(outlook::outlookToJson(next.place().outlook), outlook::outlookToJson(dashboard.place().outlook));
    ASSERT_TRUE(reads::forecastRegion(next.place()));
    EXPECT_EQ(reads::forecastRegion(next.place())->daily, reads::forecastRegion(dashboard.place())->daily);
    EXPECT_EQ(reads::advisoriesInForce(next.place()).size(), reads::advisoriesInForce(dashboard.place()).size());
    for (const Section name : kSections) {
        EXPECT_TRUE(next.model().section(name).fromCache) << sectionName(name).toStdString();
        EXPECT_TRUE(next.model().section(name).stale()) << sectionName(name).toStdString();
    }
    EXPECT_EQ(status::statusLine(next.model(), Clock::nowUtc()), QStringLiteral("14:07 갱신 · 3시간 전 · 저장된 자료"));
    // The first refresh replaces it.
    next.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(next.airTable().showsSnapshot());
    EXPECT_FALSE(next.model().section(Section::Weather).fromCache);

    const QByteArray good = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QJsonObject otherVersion = QJsonDocument::fromJson(good).object();
    otherVersion.insert(QStringLiteral("version"), 2);
    QJsonObject demo = QJsonDocument::fromJson(good).object();
    demo.insert(QStringLiteral("demo"), true);
    const std::pair<const char *, QByteArray> bad[] = {
        {"empty", QByteArray()},
        {"cut short", good.left(good.size() / 2)},
        {"not JSON", QByteArray("not json at all")},
        {"another version", QJsonDocument(otherVersion).toJson()},
        {"another program's", QByteArray(R"({"format": "something-else", "version": 1})")},
        {"demo data", QJsonDocument(demo).toJson()},
        {"over 1 MB", QByteArray(R"({"format": "sorvel-dashboard", "version": 1, "pad": ")") + QByteArray(1100 * 1024, 'x') + QByteArray(R"("})")},
    };
    for (const auto &[name, bytes] : bad) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        log->clear();
        Dashboard fresh{ServiceConfig::current()};
        EXPECT_FALSE(dashboard_cache::restore(fresh, path)) << name;
        ASSERT_EQ(log->errors().size(), 1) << name;
        EXPECT_TRUE(log->errors().front().startsWith(QStringLiteral("[DashboardCache] Error, Ignoring The Cache File."))) << name;
        EXPECT_FALSE(fresh.model().label(QStringLiteral("weatherTemperatureLabel")).text) << name;
    }
    // and the next refresh writes a good one over it.
    new dashboard_cache::Keeper(next, path);
    Clock::setFixed(kFixturesNow.addSecs(4 * 3600));
    next.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { Dashboard probe{ServiceConfig::current()}; return dashboard_cache::restore(probe, path); }));
}

// The weather's picture in a cache file is read for what it names: the service's icon code at
// the configured address (a file of today keeps the code, an older one the address), or one of
// Sorvel's own pictures; anything else is no picture.
TEST_F(DashboardTest, TheWeatherPictureIsNamedNotAddressedByTheCache)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorvel/dashboard.json"));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(dashboard_cache::save(dashboard, path), dashboard_cache::SaveResult::Saved);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    ASSERT_FALSE(saved.contains(QStringLiteral("weatherIcon")));
    const QString service = ServiceConfig::current().openWeatherIconBaseUrl + QStringLiteral("/img/wn/");
    const auto iconAfter = [](const QJsonObject &tampered) {
        Dashboard again{ServiceConfig::current()};
        EXPECT_TRUE(dashboard_cache::restoreBytes(again, QJsonDocument(tampered).toJson()));
        return again.model().weatherIcon();
    };
    for (const auto &[code, read] : {std::pair{QStringLiteral("01d"), std::optional(service + QStringLiteral("01d@2x.png"))},
                                     std::pair{QStringLiteral("../../x"), std::optional<QString>()},
                                     std::pair{QStringLiteral("https://elsewhere.example/a"), std::optional<QString>()}}) {
        QJsonObject tampered = saved;
        QJsonObject now = tampered.value(QStringLiteral("openWeatherNow")).toObject();
        now.insert(QStringLiteral("icon"), code);
        tampered.insert(QStringLiteral("openWeatherNow"), now);
        EXPECT_EQ(iconAfter(tampered), read) << code.toStdString();
    }
    // An older file: the picture's address as its snapshot wrote it, without the values.
    QJsonObject older = saved;
    older.remove(QStringLiteral("openWeatherNow"));
    for (const auto &[written, read] : {std::pair{QStringLiteral("https://elsewhere.example/img/wn/01d@2x.png"), std::optional(service + QStringLiteral("01d@2x.png"))},
                                        std::pair{QStringLiteral(":/weather/clear-day.svg"), std::optional(QStringLiteral(":/weather/clear-day.svg"))},
                                        std::pair{QStringLiteral("file:///etc/passwd"), std::optional<QString>()},
                                        std::pair{QStringLiteral(":/weather/../../x.svg"), std::optional<QString>()}}) {
        older.insert(QStringLiteral("weatherIcon"), written);
        EXPECT_EQ(iconAfter(older), read) << written.toStdString();
    }
}

// A hostile reply within what the clients accept (one forecast value of 1.2 million characters)
// leaves a cache the next start reads: texts are bounded where they are decoded, and a snapshot
// that would still be larger than the reader takes is trimmed, said once, and read back.
TEST_F(DashboardTest, AHostileReplyLeavesACacheTheNextStartReads)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(5, 30))); // the forecast's issue
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorvel/dashboard.json"));
    const QString huge = QStringLiteral("30.0~50.0mm") + QString(1200 * 1000, QLatin1Char(' ')) + QLatin1Char('.');
    server.setReply(kKmaPath + QStringLiteral("getVilageFcst"),
                    Reply::json(test::mutateJson(test::fixture(QStringLiteral("kma/vilage-fcst.json")), QStringLiteral("response.body.items.item[9].fcstValue"),
                                                 QJsonValue(huge))));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(path); }));
    EXPECT_LE(QFileInfo(path).size(), dashboard_cache::kMaxBytes);
    Dashboard next{ServiceConfig::current()};
    EXPECT_TRUE(dashboard_cache::restore(next, path));

    // Records set past any decoder: the file still fits, with one line that says so.
    WaterTableModel::Item water;
    water.fcltyMngNm = QString(2000, QLatin1Char('x'));
    dashboard.waterTable().setItems(QList<WaterTableModel::Item>(1500, water));
    log->clear();
    for (int save = 0; save < 2; ++save)
        EXPECT_EQ(dashboard_cache::save(dashboard, path), dashboard_cache::SaveResult::Saved);
    EXPECT_LE(QFileInfo(path).size(), dashboard_cache::kMaxBytes);
    const QStringList said = log->errors().filter(QStringLiteral("[DashboardCache]"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().startsWith(QStringLiteral("[DashboardCache] Error, Trimmed The Cache File To 1 MB."))) << said.front().toStdString();
    Dashboard after{ServiceConfig::current()};
    EXPECT_TRUE(dashboard_cache::restore(after, path));
    EXPECT_EQ(after.model().label(QStringLiteral("weatherTemperatureLabel")).text, QStringLiteral("21.0°"));
    // The records left out are asked for again at once, not shown empty until they are due;
    // what the file still holds is asked for only when due (the address only where the place moves).
    EXPECT_TRUE(said.front().contains(QStringLiteral("left out, to be asked again: items"))) << said.front().toStdString();
    server.clearRequests();
    after.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_GT(after.waterTable().rowCount(), 0);
    EXPECT_TRUE(server.requestsTo(kAddressPath).isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd")).isEmpty());
}

// Replies far longer than asked (a zone's warnings as 17,500 announcements, a year's advisories
// as 12,000 rows, each well formed and under the size limit) are read for the rows asked: the
// cache stays small and whole, and the next run asks only for what is due, not for everything.
TEST_F(DashboardTest, LongListsAreReadForTheRowsAsked)
{
    // Compact, as the services write it: 3.3 MB, under the clients' limit.
    const auto repeated = [](const QString &path, const QJsonValue &row, int times) {
        QJsonArray rows;
        for (int i = 0; i < times; ++i)
            rows.append(row);
        QJsonObject reply = QJsonDocument::fromJson(test::fixture(path)).object();
        QJsonObject response = reply[QStringLiteral("response")].toObject();
        QJsonObject body = response[QStringLiteral("body")].toObject();
        body[QStringLiteral("items")] = QJsonObject{{QStringLiteral("item"), rows}};
        response[QStringLiteral("body")] = body;
        reply[QStringLiteral("response")] = response;
        const QByteArray bytes = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        EXPECT_LT(bytes.size(), net::kDataLimit);
        return bytes;
    };
    QJsonObject announcement = QJsonDocument::fromJson(test::fixture(QStringLiteral("kma/warnings-one.json")))
                                   .object()[QStringLiteral("response")][QStringLiteral("body")][QStringLiteral("items")][QStringLiteral("item")]
                                   .toObject();
    server.setReply(QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd"), Reply::json(repeated(QStringLiteral("kma/warnings-one.json"), announcement, 17500)));
    const QJsonArray advisories = QJsonDocument::fromJson(test::fixture(QStringLiteral("airkorea/advisories.json")))
                                      .object()[QStringLiteral("response")][QStringLiteral("body")][QStringLiteral("items")].toArray();
    QJsonArray manyAdvisories;
    for (int i = 0; i < 12000; ++i)
        manyAdvisories.append(advisories.at(i % advisories.size()));
    server.setReply(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"),
                    Reply::json(QJsonDocument::fromJson(test::mutateJson(test::fixture(QStringLiteral("airkorea/advisories.json")),
                                                                         QStringLiteral("response.body.items"), manyAdvisories))
                                    .toJson(QJsonDocument::Compact)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorvel/dashboard.json"));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(path); }));
    EXPECT_LT(QFileInfo(path).size(), dashboard_cache::kMaxBytes / 4);
    EXPECT_TRUE(log->errors().filter(QStringLiteral("Trimmed The Cache File")).isEmpty());
    ASSERT_EQ(dashboard.place().warnings.size(), 1);
    EXPECT_EQ(dashboard.place().warnings.begin()->size(), 100);
    EXPECT_EQ(dashboard.place().outlook.advisories.size(), 100);

    // The next run, from that file, at the same minute: nothing of the long lists is asked again.
    Dashboard next{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    server.clearRequests();
    next.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd")).isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo")).isEmpty());
    EXPECT_TRUE(server.requestsTo(kAddressPath).isEmpty());
}

// A cache written by a clock that ran ahead (or made up): its times are taken as now and age
// from there, instead of reading "방금" for ever.
TEST_F(DashboardTest, CacheFromTheFutureAgesFromNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dashboard.json"));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject sections = root.value(QStringLiteral("sections")).toObject();
    for (const Section name : kSections) {
        QJsonObject section = sections.value(sectionName(name)).toObject();
        section.insert(QStringLiteral("updatedAt"), QStringLiteral("2999-01-01T00:00:00Z"));
        sections.insert(sectionName(name), section);
    }
    root.insert(QStringLiteral("sections"), sections);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(root).toJson());
    file.close();

    Dashboard next{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    for (const Section name : kSections)
        EXPECT_EQ(next.model().section(name).updatedAt, Clock::nowUtc()) << sectionName(name).toStdString();
    Clock::setFixed(kFixturesNow.addSecs(2 * 3600));
    EXPECT_TRUE(status::statusLine(next.model(), Clock::nowUtc()).contains(QStringLiteral("2시간 전")))
        << status::statusLine(next.model(), Clock::nowUtc()).toStdString();
}

// The cache lives only in a regular file of ours: whatever else stands at its path (a FIFO, a
// directory, a link to a file elsewhere or to a device) is not waited on or read at start-up,
// is never written through, and is said once rather than at every refresh. A file it writes is
// owner-only in an owner-only folder.
TEST_F(DashboardTest, CacheOnlyInARegularFileOfOurs)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cache"));
    const QString path = folder + QStringLiteral("/dashboard.json");
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    const auto clear = [&] {
        QFile::remove(path);
        QDir(path).removeRecursively();
        QDir().mkpath(folder);
    };
    const std::pair<const char *, std::function<bool()>> cases[] = {
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"directory", [&] { return QDir().mkpath(path); }},
        {"link to a file elsewhere", [&] { return QFile::link(outside, path); }},
        {"link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const auto &[name, make] : cases) {
        clear();
        ASSERT_TRUE(make()) << name;
        log->clear();
        Dashboard probe{ServiceConfig::current()};
        EXPECT_FALSE(dashboard_cache::restore(probe, path)) << name;
        ASSERT_EQ(log->errors().size(), 1) << name;
        EXPECT_TRUE(log->errors().front().startsWith(QStringLiteral("[DashboardCache] Error, Ignoring The Cache File."))) << name;

        Dashboard cached{ServiceConfig::current()};
        new dashboard_cache::Keeper(cached, path);
        for (int refresh = 0; refresh < 2; ++refresh) {
            log->clear();
            cached.refresh(PositionService::resolve());
            ASSERT_TRUE(test::settle()) << name;
            Clock::setFixed(Clock::now().addSecs(3600));
            EXPECT_EQ(log->errors().filter(QStringLiteral("[DashboardCache] Error, Couldn't Save The Cache File.")).size(), refresh == 0 ? 1 : 0)
                << name << " refresh " << refresh;
        }
        QFile kept(outside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("mine")) << name;
    }
    clear();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
    Dashboard cached{ServiceConfig::current()};
    new dashboard_cache::Keeper(cached, path);
    cached.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    struct stat file{}, parent{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &parent), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(parent.st_mode & 0777, 0700u);
}

// The next hours and days come back from the cache, with the issues they are of: a start in the
// same hour asks for none of them again.
TEST_F(DashboardTest, TheWeatherForecastComesBackFromTheCache)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dashboard.json"));
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul")));
    new dashboard_cache::Keeper(dashboard, path);
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(QFile::exists(path));
    Dashboard next{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(next, path));
    const QDate today(2026, 12, 13);
    EXPECT_EQ(weather::hoursLine(reads::weatherStrip(next.place()), 12, today), weather::hoursLine(reads::weatherStrip(dashboard.place()), 12, today));
    EXPECT_EQ(weather::dailyJson(reads::weatherDays(next.place())), weather::dailyJson(reads::weatherDays(dashboard.place())));
    server.clearRequests();
    next.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    for (const char *operation : {"getUltraSrtNcst", "getUltraSrtFcst", "getVilageFcst"})
        EXPECT_TRUE(server.requestsTo(kKmaPath + QLatin1String(operation)).isEmpty()) << operation;
}

// The cache keeps the place's values, not the words made of them: read back, the words are
// made again the same, whether the current weather is OpenWeatherMap's or the weather
// service's observation.
TEST_F(DashboardTest, TheCacheKeepsValuesAndTheWordsAreMadeAgain)
{
    const auto words = [](const Dashboard &d) {
        QStringList out;
        for (const QString &outlet : DashboardModel::labelOutlets())
            out << outlet + QLatin1Char('=') + d.model().label(outlet).text.value_or(QStringLiteral("<none>")) + (d.model().label(outlet).hidden ? QStringLiteral(" hidden") : QString());
        for (const QString &outlet : DashboardModel::imageOutlets())
            out << outlet + QLatin1Char('=') + (d.model().image(outlet) && *d.model().image(outlet) ? statusDotName(**d.model().image(outlet)) : QStringLiteral("-"));
        out << d.model().weatherIcon().value_or(QString());
        return out;
    };
    // An hour whose observation is recent.
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dashboard.json"));
    for (const bool openWeatherKey : {true, false}) {
        ServiceConfig config = ServiceConfig::current();
        if (!openWeatherKey)
            config.openWeatherAppId.clear();
        Dashboard shown{config};
        shown.refresh(PositionService::resolve());
        ASSERT_TRUE(test::settle());
        ASSERT_EQ(shown.place().observedNow.has_value(), !openWeatherKey);
        ASSERT_EQ(dashboard_cache::save(shown, path), dashboard_cache::SaveResult::Saved);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        for (const char *key : {"labels", "images", "weatherIcon", "olderWords"})
            EXPECT_FALSE(saved.contains(QLatin1String(key))) << key;

        Dashboard next{config};
        ASSERT_TRUE(dashboard_cache::restore(next, path));
        EXPECT_EQ(words(next), words(shown)) << "OpenWeatherMap key: " << openWeatherKey;
        EXPECT_EQ(snapshot::toJson(next, Coordinate{37.5665, 126.978}, {}).value(QLatin1String("values")),
                  snapshot::toJson(shown, Coordinate{37.5665, 126.978}, {}).value(QLatin1String("values")));
    }
}
