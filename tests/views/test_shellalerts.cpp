// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's alerts over the session bus (each test runs under a bus of its own): the air and
// the advisories, here and at the other saved places, and the weather warnings, told once.
#include "views/NotificationTest.h"

using namespace sorvel;
using sorvel::test::FakeNotificationService;
using sorvel::test::RecordingNotifications;
using sorvel::test::ShellAlerts;
using sorvel::test::sessionBus;

// The alerts come with a tray and without one: when the air turns bad while the dashboard is
// out of sight (the popup closed, the window minimized), one notification says so, and
// clicking it brings the dashboard back.
TEST_F(ShellAlerts, WithATrayOrWithout)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    for (const bool tray : {true, false}) {
        // Each start without the last one's dashboard or its memory of what it told.
        QFile::remove(dashboard_cache::filePath());
        QFile::remove(dashboard_cache::toldPath(false));
        QFile::remove(PlaceSwitcher::cachePath(places::load().current, false)); // the fixed position is a place
        FakeNotificationService fake;
        ASSERT_TRUE(fake.start());
        setPm10Grade(2);
        TrayShell shell(ServiceConfig::current());
        shell.setTrayAvailability([tray] { return tray; });
        shell.setTrayRetry(1, 10);
        QSignalSpy launched(&shell, &TrayShell::launched);
        shell.launch();
        ASSERT_TRUE(launched.count() == 1 || launched.wait(3000)) << tray;
        ASSERT_TRUE(test::waitUntil([&] { return shell.dashboard() && !shell.dashboard()->isRefreshing() && shell.dashboard()->airTable().rowCount() > 0; }, 10000)) << tray;
        if (!tray) {
            ASSERT_TRUE(shell.isDashboardShown());
            shell.dashboardWindow()->showMinimized();
        }
        EXPECT_FALSE(shell.isDashboardShown()) << tray;
        EXPECT_TRUE(fake.service.calls.isEmpty()) << tray; // 보통: nothing to say

        setPm10Grade(3);
        ASSERT_TRUE(shell.dashboard()->refresh(PositionService::resolve(), Dashboard::Ask::Everything)) << tray;
        ASSERT_TRUE(test::waitUntil([&] { return !fake.service.calls.isEmpty(); }, 10000)) << tray;
        EXPECT_TRUE(fake.service.calls[0].summary.startsWith(QStringLiteral("미세먼지 나쁨 "))) << tray << fake.service.calls[0].summary.toStdString();
        fake.click(40);
        ASSERT_TRUE(test::waitUntil([&] { return shell.isDashboardShown(); }, 5000)) << tray;
        shell.dashboardWindow()->hide();
        ASSERT_TRUE(test::settle());
    }
}

// An advisory in force in the user's province reaches the desktop once, through the same
// notification path; the next refresh with the same advisory says nothing.
TEST_F(ShellAlerts, AnAdvisoryIsToldOnce)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithAdvisories(shell));
    ASSERT_TRUE(test::waitUntil([&] { return !fake.service.calls.isEmpty(); }, 10000));
    ASSERT_EQ(fake.service.calls.size(), 1);
    EXPECT_TRUE(fake.service.calls[0].summary.startsWith(QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · ")));
    EXPECT_TRUE(fake.service.calls[0].summary.endsWith(QStringLiteral("13:00부터")));
    // The icon carries the advisory's mark: a red disc in its upper right corner, whatever the grade.
    EXPECT_TRUE(shell.trayAdvisoryMark());
    for (const int side : {16, 22, 24}) {
        const QImage icon = shell.trayIcon()->icon().pixmap(side, side).toImage();
        const QColor mark = icon.pixelColor(side - side * 0.55 * 0.75, side * 0.55 * 0.3);
        EXPECT_TRUE(mark.red() > 200 && mark.green() < 90 && mark.blue() < 90) << side << " " << mark.name().toStdString();
    }
    ASSERT_TRUE(shell.dashboard()->refresh(PositionService::resolve(), Dashboard::Ask::Everything));
    ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(fake.service.calls.size(), 1);

    // The next start (the next login, with autostart) remembers it: nothing is told again.
    QFile::remove(dashboard_cache::filePath());
    QDir(cacheDir() + QStringLiteral("/places")).removeRecursively();
    TrayShell next(ServiceConfig::current());
    ASSERT_TRUE(launchWithAdvisories(next));
    ASSERT_TRUE(test::waitUntil([&] { return next.dashboard() && !next.dashboard()->isRefreshing() && !reads::advisoriesInForce(next.dashboard()->place()).isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(fake.service.calls.size(), 1);
    EXPECT_TRUE(next.trayAdvisoryMark()); // still in force: still on the icon
}

// An advisory in force at another saved place is told too, naming the place, from the same
// reply; once.
TEST_F(ShellAlerts, AnAdvisoryAtAnotherSavedPlaceIsToldNamingIt)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    places::List list = places::load(); // the fixed position is the current place
    auto parents = std::get<places::Place>(places::add(list, QStringLiteral("부모님 댁"), Coordinate{37.2636, 127.0286}));
    list.saved.last().province = QStringLiteral("경기도");
    list.saved.last().city = QStringLiteral("수원시 팔달구");
    places::save(list);
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithAdvisories(shell));
    ASSERT_TRUE(test::waitUntil([&] { return fake.service.calls.size() >= 2; }, 10000));
    QStringList summaries;
    for (const auto &call : fake.service.calls)
        summaries << call.summary;
    EXPECT_TRUE(summaries.contains(QStringLiteral("미세먼지 경보 · 부모님 댁 (경기)"))) << summaries.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(summaries.first().contains(QStringLiteral("· 서울 ·"))); // the current place's, as before
    const int advisoriesAsked = server.requestsTo(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo")).size();
    EXPECT_EQ(advisoriesAsked, 1); // one reply for both places
    ASSERT_TRUE(shell.dashboard()->refresh(PositionService::resolve(), Dashboard::Ask::Everything));
    ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(fake.service.calls.size(), 2);
    Q_UNUSED(parents);
}

// The weather warnings of every saved place reach the desktop in one notice (a 경보 among them:
// critical), each place's zone asked once; nothing again at the next refresh, nor at the next start.
TEST_F(ShellAlerts, WarningsAtTheSavedPlacesAreToldOnceAcrossStarts)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    savePlaceInSuwon(QStringLiteral("부모님 댁"));
    const QString path = QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd");
    server.setReply(path, fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("kma/warnings.json"))));
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    const auto warningCalls = [&fake] { return fake.callsTitled(QStringLiteral("기상특보")); };
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithAdvisories(shell));
    ASSERT_TRUE(test::waitUntil([&] { return !warningCalls().isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(warningCalls().size(), 1);
    const auto told = warningCalls().front();
    // With the advisory in force here at the same time: one notice for both.
    EXPECT_EQ(told.summary, QStringLiteral("기상특보 4건 외 1건"));
    EXPECT_TRUE(told.body.contains(QStringLiteral("초미세먼지 주의보 발령 중 · 서울"))) << told.body.toStdString();
    EXPECT_TRUE(told.body.contains(QStringLiteral("수도관 동파에 대비하고"))) << told.body.toStdString(); // the cold wave's own advice
    EXPECT_TRUE(told.body.contains(QStringLiteral("한파경보 · 경기도 · 12-14 21:00부터 · 부모님 댁"))) << told.body.toStdString();
    EXPECT_TRUE(told.body.contains(QStringLiteral("대설경보 · 서울")));
    EXPECT_FALSE(told.body.contains(QStringLiteral("황사"))); // an extension is not news
    EXPECT_EQ(told.hints.value(QStringLiteral("urgency")).toInt(), 2);
    EXPECT_TRUE(shell.trayAdvisoryMark());
    QStringList zones;
    for (const auto &request : server.requestsTo(path))
        zones << QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("areaCode"));
    zones.sort();
    EXPECT_EQ(zones, (QStringList{QStringLiteral("L1011900"), QStringLiteral("L1100000")}));

    ASSERT_TRUE(shell.dashboard()->refresh(PositionService::resolve(), Dashboard::Ask::Everything));
    ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(warningCalls().size(), 1);

    QFile::remove(dashboard_cache::filePath());
    QDir(cacheDir() + QStringLiteral("/places")).removeRecursively();
    TrayShell next(ServiceConfig::current());
    ASSERT_TRUE(launchWithAdvisories(next));
    ASSERT_TRUE(test::waitUntil([&] { return next.dashboard() && !next.dashboard()->isRefreshing() && !reads::warningsInForce(next.dashboard()->place()).isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(warningCalls().size(), 1);
}

// Forty kinds of warning in force, with a zone's name and a place's name that look like markup:
// one notice of a few lines and "외 N건", every provider's and place's word escaped for a service
// that reads body markup, and left as it is for one that does not.
TEST_F(ShellAlerts, AWarningsNoticeIsBoundedAndItsWordsAreText)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    savePlaceInSuwon(QStringLiteral("<i>부모님</i> & 나"));
    QJsonArray items;
    const auto announce = [&items](const char *zone, int kind) {
        items.append(QJsonObject{{QStringLiteral("areaCode"), QLatin1String(zone)}, {QStringLiteral("areaName"), QStringLiteral("<span size=\"60000\">경기</span>")},
                                 {QStringLiteral("warnVar"), kind}, {QStringLiteral("warnStress"), 1}, {QStringLiteral("command"), 1},
                                 {QStringLiteral("cancel"), 0}, {QStringLiteral("startTime"), 202612142100LL}, {QStringLiteral("endTime"), 0},
                                 {QStringLiteral("allEndTime"), 0}, {QStringLiteral("stnId"), QStringLiteral("119")},
                                 {QStringLiteral("tmFc"), 202612141630LL}, {QStringLiteral("tmSeq"), kind}});
    };
    for (int kind = 1; kind <= 40; ++kind)
        announce("L1011900", kind);
    const QJsonObject reply{{QStringLiteral("response"),
                             QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("00")}, {QStringLiteral("resultMsg"), QStringLiteral("NORMAL_SERVICE")}}},
                                         {QStringLiteral("body"), QJsonObject{{QStringLiteral("items"), QJsonObject{{QStringLiteral("item"), items}}},
                                                                              {QStringLiteral("pageNo"), 1}, {QStringLiteral("numOfRows"), 100}, {QStringLiteral("totalCount"), 40}}}}}};
    server.setReply(QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd"), fake::FakeProviderServer::Reply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    for (const bool markup : {true, false}) {
        SCOPED_TRACE(markup ? "a service with body markup" : "a service without");
        QFile::remove(dashboard_cache::toldPath(false));
        QFile::remove(dashboard_cache::filePath());
        QDir(cacheDir() + QStringLiteral("/places")).removeRecursively();
        FakeNotificationService fake;
        fake.service.markup = markup;
        ASSERT_TRUE(fake.start());
        const auto warningCalls = [&fake] { return fake.callsTitled(QStringLiteral("기상특보")); };
        TrayShell shell(ServiceConfig::current());
        ASSERT_TRUE(launchWithAdvisories(shell));
        ASSERT_TRUE(test::waitUntil([&] { return !warningCalls().isEmpty(); }, 10000));
        ASSERT_TRUE(test::settle());
        ASSERT_EQ(warningCalls().size(), 1);
        const auto told = warningCalls().front();
        EXPECT_EQ(told.summary, QStringLiteral("기상특보 40건 외 1건")); // with the advisory here
        // The warnings' few lines and two kinds' advice, then the advisory's title and advice.
        const QStringList lines = told.body.split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 8) << told.body.toStdString();
        EXPECT_TRUE(told.body.contains(QStringLiteral("외 37건"))) << told.body.toStdString();
        if (markup) {
            EXPECT_FALSE(told.body.contains(QLatin1Char('<'))) << told.body.toStdString();
            EXPECT_TRUE(told.body.contains(QStringLiteral("&lt;span size=&quot;60000&quot;&gt;"))) << told.body.toStdString();
            EXPECT_TRUE(told.body.contains(QStringLiteral("&lt;i&gt;부모님&lt;/i&gt; &amp; 나"))) << told.body.toStdString();
        } else {
            EXPECT_TRUE(told.body.contains(QStringLiteral("<i>부모님</i> & 나"))) << told.body.toStdString();
        }
    }
}

// A thousand advisories in force, read for the hundred asked, are one notification ("… 외 99건 ·
// 서울"), a few lines and
// "외 N건" in the banner, the tray's tooltip, the text panel and the waybar line; the next
// refresh with the same ones says nothing.
TEST_F(ShellAlerts, AFloodOfAdvisoriesIsOneNotice)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    QJsonArray items;
    for (int i = 0; i < 1000; ++i) {
        items.append(QJsonObject{{QStringLiteral("sn"), QString::number(i)}, {QStringLiteral("dataDate"), QStringLiteral("2026-12-13")},
                                 {QStringLiteral("districtName"), QStringLiteral("서울")}, {QStringLiteral("moveName"), QStringLiteral("권역 %1").arg(i)},
                                 {QStringLiteral("itemCode"), i == 50 ? QStringLiteral("PM25") : QStringLiteral("PM10")},
                                 {QStringLiteral("issueGbn"), i == 50 ? QStringLiteral("경보") : QStringLiteral("주의보")},
                                 {QStringLiteral("issueDate"), QStringLiteral("2026-12-13")}, {QStringLiteral("issueTime"), QStringLiteral("13:00")},
                                 {QStringLiteral("issueVal"), QStringLiteral("82")}, {QStringLiteral("clearDate"), QString()},
                                 {QStringLiteral("clearTime"), QString()}, {QStringLiteral("clearVal"), QString()}});
    }
    const QJsonObject reply{{QStringLiteral("response"),
                             QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("00")}, {QStringLiteral("resultMsg"), QStringLiteral("NORMAL_CODE")}}},
                                         {QStringLiteral("body"), QJsonObject{{QStringLiteral("totalCount"), 1000}, {QStringLiteral("items"), items},
                                                                              {QStringLiteral("pageNo"), 1}, {QStringLiteral("numOfRows"), 1000}}}}}};
    server.setReply(QStringLiteral("/v2/local/geo/coord2address.json"), fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("kakao/coord2address.json"))));
    server.setReply(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"),
                    fake::FakeProviderServer::Reply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    TrayShell shell(ServiceConfig::current());
    shell.setTrayAvailability([] { return true; });
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
    ASSERT_TRUE(test::waitUntil([&] { return !fake.service.calls.isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(fake.service.calls.size(), 1);
    // Read for the rows asked (100): the rest of the flood is left out where it is decoded.
    EXPECT_EQ(fake.service.calls[0].summary, QStringLiteral("초미세먼지 경보 외 99건 · 서울"));
    EXPECT_EQ(fake.service.calls[0].hints.value(QStringLiteral("urgency")).toInt(), 2);

    Dashboard &dashboard = *shell.dashboard();
    ASSERT_EQ(reads::advisoriesInForce(dashboard.place()).size(), 100);
    // Three advisories and the line that counts the rest.
    const auto advisoryLines = [](const QString &text) { return text.count(QStringLiteral(" 발령 중")) + text.count(QStringLiteral("⚠ 외 ")); };
    const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
    EXPECT_EQ(advisoryLines(panel), 4) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("⚠ 외 97건")));
    EXPECT_EQ(advisoryLines(waybar::toWaybar(dashboard).value(QStringLiteral("tooltip")).toString()), 4);
    EXPECT_EQ(advisoryLines(shell.trayIcon()->toolTip()), 4);
    DashboardWindow view(dashboard);
    view.show();
    QCoreApplication::processEvents();
    const auto *banner = view.findChild<QLabel *>(QStringLiteral("advisoryBanner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(advisoryLines(banner->text()), 4);
    EXPECT_LT(view.sizeHint().height(), 1200);

    ASSERT_TRUE(dashboard.refresh(PositionService::resolve(), Dashboard::Ask::Everything));
    ASSERT_TRUE(test::waitUntil([&] { return !dashboard.isRefreshing(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(fake.service.calls.size(), 1);
}


// An earthquake of magnitude 4 reaches the desktop once, each saved place by its distance and
// what was felt in its province, with the service's own word that this is no early warning
// (critical: 부모님 댁 is within 100 km); its revised magnitude edits the same notice; a restart
// tells nothing again.
TEST_F(ShellAlerts, AQuakeIsToldOnceAndARevisionEditsTheNotice)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    savePlaceInSuwon(QStringLiteral("부모님 댁"));
    Clock::setFixed(QDateTime(QDate(2022, 10, 29), QTime(8, 31), QTimeZone("Asia/Seoul")));
    const QString path = QStringLiteral("/1360000/EqkInfoService/getEqkMsg");
    // First the quick report alone (magnitude 4.3), then the analysis (4.1) too.
    QByteArray quick = test::fixture(QStringLiteral("kma/eqk-one.json"));
    quick.replace("\"fcTp\": 3", "\"fcTp\": 14").replace("\"mt\": 4.1", "\"mt\": 4.3").replace("\"tmFc\": 202210290835", "\"tmFc\": 202210290829");
    server.setReply(path, fake::FakeProviderServer::Reply::json(quick));
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    const auto quakeCalls = [&fake] { return fake.callsTitled(QStringLiteral("⚠ 지진")); };
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithAdvisories(shell));
    ASSERT_TRUE(test::waitUntil([&] { return !quakeCalls().isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(quakeCalls().size(), 1);
    const auto told = quakeCalls().front();
    EXPECT_EQ(told.summary, QStringLiteral("⚠ 지진 규모 4.3 · 충북 괴산군 북동쪽 11km · 08:27"));
    EXPECT_TRUE(told.body.startsWith(QStringLiteral("고정 위치 · 110 km\n부모님 댁 · 87 km · 진도 Ⅲ\n"))) << told.body.toStdString();
    EXPECT_TRUE(told.body.contains(QStringLiteral("기상청 지진정보 · 조기경보가 아닙니다"))) << told.body.toStdString();
    EXPECT_EQ(told.hints.value(QStringLiteral("urgency")).toInt(), 2);
    EXPECT_EQ(told.replacesId, 0u);

    // Eleven minutes on, the analysis: the same notice, its magnitude revised.
    server.setReply(path, fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("kma/eqk-reports.json"))));
    Clock::setFixed(QDateTime(QDate(2022, 10, 29), QTime(8, 42), QTimeZone("Asia/Seoul")));
    ASSERT_TRUE(shell.dashboard()->refresh(PositionService::resolve()));
    ASSERT_TRUE(test::waitUntil([&] { return quakeCalls().size() == 2; }, 10000));
    EXPECT_TRUE(quakeCalls().last().summary.startsWith(QStringLiteral("⚠ 지진 규모 4.1 · ")));
    EXPECT_NE(quakeCalls().last().replacesId, 0u);

    // The next start: nothing again.
    QFile::remove(dashboard_cache::filePath());
    QDir(cacheDir() + QStringLiteral("/places")).removeRecursively();
    TrayShell next(ServiceConfig::current());
    ASSERT_TRUE(launchWithAdvisories(next));
    ASSERT_TRUE(test::waitUntil([&] { return next.dashboard() && !next.dashboard()->isRefreshing() && !next.dashboard()->place().hazards.quakes.isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(quakeCalls().size(), 2);
    Clock::release();
}
