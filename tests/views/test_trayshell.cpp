// SPDX-License-Identifier: GPL-3.0-or-later
// The tray shell under the offscreen platform: its start, the icon and its badge, the tooltip,
// the window without a tray, the about box.
#include "views/GuiTest.h"

#include "core/Language.h"
#include "dashboard/SnapshotJson.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QJsonArray>
#include <QTabWidget>
#include <QToolButton>

#include "dashboard/PlaceSwitcher.h"
#include "views/FirstStartGuide.h"
#include "views/PlaceMenu.h"
#include "views/PlaceSearchBox.h"
#include "views/TrayPanel.h"
#include "views/PlacesPanel.h"

#include <QLineEdit>
#include <QMenu>
#include <QNetworkInformation>
#include <QListWidget>

TEST_F(GuiTest, StartupWritesTheDefaultPeriodOnlyWhenNoneIsStored)
{
    for (const auto &[stored, expected] : {std::pair{0.0, 60.0}, std::pair{0.5, 0.5}}) {
        if (stored != 0.0)
            SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, stored);
        log->clear();
        TrayShell shell(ServiceConfig::current());
        shell.setTrayAvailability([] { return true; });
        QSignalSpy launched(&shell, &TrayShell::launched);
        shell.launch();
        ASSERT_TRUE(launched.count() == 1 || launched.wait(2000));
        EXPECT_EQ(SettingsStore::shared().doubleValue(SV_REFRESH_TIME_KEY), expected);
        const QStringList lines = log->messages();
        EXPECT_TRUE(lines.contains(QStringLiteral("[Sorvel] Success, Initialize Logging Facility.")));
        EXPECT_TRUE(lines.contains(QStringLiteral("[AppDelegate] Success, Set NSStatusBar Button Image and Action.")));
        EXPECT_TRUE(lines.contains(QStringLiteral("[AppDelegate] Success, Set ContentViewController into NSPopOver.")));
        // The dashboard runs; its window is made when it is first opened.
        ASSERT_TRUE(shell.dashboard());
        EXPECT_FALSE(shell.isDashboardWindowMade());
        EXPECT_FALSE(shell.isDashboardShown());
        shell.openDashboard();
        EXPECT_TRUE(shell.isDashboardWindowMade());
        EXPECT_TRUE(shell.isDashboardShown());
        test::settle();
    }
}

// Asked for while still starting (a second start), the dashboard opens once it is built; a
// dashboard just closed by a click opens again at once when asked. Without a tray, closing the
// dashboard window asks to quit; with one, closing it does not.
TEST_F(GuiTest, DashboardAskedForWhileStartingAndClosingWithoutATray)
{
    {
        TrayShell shell(ServiceConfig::current());
        shell.setTrayAvailability([] { return true; });
        QSignalSpy launched(&shell, &TrayShell::launched);
        QSignalSpy quit(&shell, &TrayShell::quitRequested);
        shell.launch();
        shell.openDashboard();
        ASSERT_TRUE(launched.count() == 1 || launched.wait(2000));
        EXPECT_TRUE(shell.isDashboardShown());
        shell.toggleDashboard(); // the click that closes it
        EXPECT_FALSE(shell.isDashboardShown());
        shell.openDashboard();
        EXPECT_TRUE(shell.isDashboardShown());
        shell.dashboardWindow()->close();
        EXPECT_EQ(quit.size(), 0);
        test::settle();
    }
    TrayShell shell(ServiceConfig::current());
    shell.setTrayAvailability([] { return false; });
    shell.setTrayRetry(1, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    QSignalSpy quit(&shell, &TrayShell::quitRequested);
    shell.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(2000));
    ASSERT_TRUE(shell.isDashboardShown());
    shell.dashboardWindow()->close();
    EXPECT_EQ(quit.size(), 1);
    test::settle();
}

// The network is watched only from the first exchange that got no reply (the watcher costs
// memory for the program's life, and until then there is nothing to catch up on).
TEST_F(GuiTest, TheNetworkIsWatchedFromTheFirstExchangeWithoutAReply)
{
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    TrayShell shell(ServiceConfig::current());
    shell.setTrayAvailability([] { return true; });
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(2000));
    ASSERT_TRUE(test::waitUntil([&] { return !server.requests().isEmpty() && !shell.dashboard()->isRefreshing(); }, 10000));
    ASSERT_TRUE(test::settle());
    // Replies the providers' readers refused are replies: the network is not in question.
    ASSERT_TRUE(std::none_of(failures.begin(), failures.end(), [](const services::Failure &f) { return f.kind == services::Failure::Kind::Transport; }));
    EXPECT_EQ(QNetworkInformation::instance(), nullptr);

    server.setReply(QStringLiteral("/data/2.5/weather"), Reply::misbehave(fake::FakeProviderServer::Misbehaviour::CloseConnection));
    ASSERT_TRUE(shell.dashboard()->refresh(PositionService::resolve(), Dashboard::Ask::Everything));
    ASSERT_TRUE(test::settle());
    if (QNetworkInformation::availableBackends().isEmpty())
        GTEST_SKIP() << "this Qt has no network information backend";
    ASSERT_NE(QNetworkInformation::instance(), nullptr);
    EXPECT_TRUE(QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability));
}

// On a Korean desktop Qt's own buttons are Korean too (where Qt's translations are installed).
TEST_F(GuiTest, QtsOwnTextsFollowTheLocale)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ko.qm")))
        GTEST_SKIP() << "Qt's Korean translations are not installed (qt6-translations-l10n)";
    language::install(language::Language::Korean);
    QDialogButtonBox buttons(QDialogButtonBox::Close | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("닫기"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
}

TEST_F(GuiTest, TwoStatusItemClicksOpenThenClose)
{
    TrayShell shell(ServiceConfig::current());
    shell.setTrayAvailability([] { return true; });
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.wait(2000));
    test::settle();
    log->clear();
    shell.toggleDashboard();
    EXPECT_TRUE(shell.isDashboardShown());
    QTest::qWait(350);
    shell.toggleDashboard();
    EXPECT_FALSE(shell.isDashboardShown());
    const QStringList lines = log->messages().filter(QStringLiteral("[AppDelegate]"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("[AppDelegate] Action, Show PopOverViewController."),
                                  QStringLiteral("[AppDelegate] Action, Close PopOverViewController.")}));
}

// The tray icon carries the worst grade of PM10 and PM2.5 of the newest measured hour, in the
// grade's colour, legible at 16 to 24 px on light and dark panels; none when nothing was measured.
TEST_F(GuiTest, TrayBadgeShowsTheAirsGrade)
{
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithTray(shell));
    EXPECT_EQ(shell.trayBadge(), std::nullopt);

    const auto row = [](qint64 pm10Grade, qint64 pm25Grade, bool pm10Measured) { return airRow(pm10Grade, pm25Grade, pm10Measured, true); };
    const struct {
        qint64 pm10, pm25;
        StatusDot badge;
    } grades[] = {{1, 1, StatusDot::Available}, {2, 1, StatusDot::None}, {1, 3, StatusDot::PartiallyAvailable}, {4, 2, StatusDot::Unavailable}};
    for (const auto &g : grades) {
        // The newest hour counts; an older, worse one does not.
        shell.dashboard()->airTable().setItems({row(g.pm10, g.pm25, true), row(4, 4, true)});
        EXPECT_EQ(shell.trayBadge(), int(g.badge)) << g.pm10 << g.pm25;
        for (const bool dark : {false, true}) {
            const QIcon icon = trayBadgeIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(TrayIcon::statusBarIconName(dark))), g.badge, dark);
            for (const int side : {16, 22, 24}) {
                const QImage image = icon.pixmap(side, side).toImage();
                // The badge's centre has the grade's colour.
                const QColor centre = image.pixelColor(side - side / 4 - 1, side - side / 4 - 1);
                EXPECT_EQ(centre.rgb(), dotColor(g.badge, DotScale::AirGrade).rgb()) << side << " dark " << dark;
            }
        }
    }
    // Each grade's badge has its own shape too (colour is never the only sign): the pixels of the
    // grade's colour form a different figure for each.
    QList<QSet<int>> shapes;
    for (const StatusDot dot : {StatusDot::Available, StatusDot::None, StatusDot::PartiallyAvailable, StatusDot::Unavailable}) {
        const QImage image = trayBadgeIcon(QIcon(), dot, false).pixmap(48, 48).toImage();
        const QColor colour = dotColor(dot, DotScale::AirGrade);
        QSet<int> shape;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.alpha() > 200 && std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) + std::abs(p.blue() - colour.blue()) < 40)
                    shape.insert(y * image.width() + x);
            }
        shapes << shape;
    }
    for (qsizetype a = 0; a < shapes.size(); ++a)
        for (qsizetype b = a + 1; b < shapes.size(); ++b)
            EXPECT_GT((shapes[a] - shapes[b]).size() + (shapes[b] - shapes[a]).size(), 20) << a << " and " << b << " look alike";

    // PM10 not measured in the newest hour: its PM2.5 grade alone.
    shell.dashboard()->airTable().setItems({row(4, 2, false)});
    EXPECT_EQ(shell.trayBadge(), int(StatusDot::None));
    EXPECT_TRUE(shell.trayIcon()->toolTip().contains(QStringLiteral("PM2.5 20 (보통)"))) << shell.trayIcon()->toolTip().toStdString();
    shell.dashboard()->airTable().setItems({});
    EXPECT_EQ(shell.trayBadge(), std::nullopt);
}

// An XEmbed tray at twice the scale asks for a wider picture than the glyph (44x26): the badge
// stays on the glyph's square, not at the picture's far edge. The panel behind an icon is read
// from the pixels beside it: dark, light, or (a busy picture) not known.
TEST(TrayPicture, TheBadgeStaysOnTheGlyphAndThePanelIsRead)
{
    const QImage wide = trayBadgeIcon(QIcon(QStringLiteral(":/icons/AppStatusBarIconBlack.svg")), StatusDot::Unavailable, false)
                            .pixmap(QSize(44, 26)).toImage();
    int rightmost = -1;
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            if (wide.pixelColor(x, y).alpha() > 0)
                rightmost = std::max(rightmost, x);
    EXPECT_LE(rightmost, (44 + 26) / 2) << "the badge stands apart from the glyph";

    const auto panel = [](QColor colour, QColor beside) {
        QImage image(26, 22, QImage::Format_RGB32);
        image.fill(colour);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 2; ++x) {
                image.setPixelColor(x, y, beside);
                image.setPixelColor(image.width() - 1 - x, y, beside);
            }
        return image;
    };
    EXPECT_EQ(tray_panel::looksDark(panel(QColor(0x20, 0x20, 0x20), QColor(0x20, 0x20, 0x20)), 2), std::optional<bool>(true));
    EXPECT_EQ(tray_panel::looksDark(panel(QColor(0xdc, 0xdc, 0xd8), QColor(0xdc, 0xdc, 0xd8)), 2), std::optional<bool>(false));
    // Another icon, light, on one side of a dark panel.
    QImage neighbours = panel(Qt::black, Qt::black);
    for (int y = 0; y < neighbours.height(); ++y)
        for (int x : {24, 25})
            neighbours.setPixelColor(x, y, Qt::white);
    EXPECT_EQ(tray_panel::looksDark(neighbours, 2), std::nullopt);
    EXPECT_EQ(tray_panel::looksDark(QImage(), 2), std::nullopt);
}

// At a start with a saved dashboard the badge and the tooltip show its air at once, marked as
// saved data, before any reply is in.
TEST_F(GuiTest, TheBadgeComesFromTheSavedDashboardAtStart)
{
    {
        Dashboard saved{ServiceConfig::current()};
        saved.airTable().setStation({QStringLiteral("중구"), 0.8});
        AirTableModel::Item row = airRow(3, 2, true, true);
        row.setDataTime(QStringLiteral("2026-12-14 13:00"));
        for (const auto key : {MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Grade, MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Grade})
            row.setMeasured(key, true); // as a reply carries them
        saved.airTable().setItems({row});
        saved.model().sectionSucceeded(Section::Air, Clock::nowUtc());
        ASSERT_EQ(dashboard_cache::save(saved, dashboard_cache::filePath()), dashboard_cache::SaveResult::Saved);
    }
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithTray(shell));
    EXPECT_EQ(shell.trayBadge(), int(StatusDot::PartiallyAvailable));
    const QString tip = shell.trayIcon()->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("중구 측정소"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("저장된 자료"))) << tip.toStdString();
    EXPECT_FALSE(shell.isDashboardWindowMade()); // none of it needs the window
    // Made late, the window shows the same saved air as one made at start would.
    DashboardWindow *view = shell.dashboardWindow();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ui().airDustMeasuringTableView->model()->rowCount(), 1);
    test::settle();
    QFile::remove(dashboard_cache::filePath());
}

// The tooltip says when the air was measured and when Sorvel asked; a station whose newest
// measurement is more than three hours old is marked, however fresh the refresh.
TEST_F(GuiTest, TooltipTellsMeasurementFromRefresh)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(7, 0)));
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithTray(shell));
    Dashboard &dashboard = *shell.dashboard();
    const struct {
        const char *dataTime;
        bool stale;
    } cases[] = {{"2026-12-14 06:00", false}, {"2026-12-14 03:00", true}, {"2026-12-13 24:00", true}};
    for (const auto &c : cases) {
        AirTableModel::Item item = airRow(2, 2, true, true);
        item.setDataTime(QString::fromLatin1(c.dataTime));
        dashboard.airTable().setItems({item});
        const QString tip = shell.trayIcon()->toolTip();
        const QString hour = QString::fromLatin1(c.dataTime).right(5) == QLatin1String("24:00") ? QStringLiteral("00:00") : QString::fromLatin1(c.dataTime).right(5);
        EXPECT_TRUE(tip.contains(hour + QStringLiteral(" 측정"))) << c.dataTime << ": " << tip.toStdString();
        EXPECT_EQ(tip.contains(QStringLiteral("3시간 넘게")), c.stale) << c.dataTime << ": " << tip.toStdString();
    }
    Clock::release();
}

// The air's grade is the same wherever it is shown: the tray badge, the tooltip, the waybar
// line's class and the text panel all read the newest hour with PM10 or PM2.5 measured, never
// an older, worse one.
TEST_F(GuiTest, EveryAirGradeReadsTheSameHour)
{
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithTray(shell));
    const auto row = airRow;
    const struct {
        const char *name;
        QList<AirTableModel::Item> rows; // newest first
        qint64 grade;
        const char *cssClass;
    } cases[] = {
        {"PM10 decides", {row(2, 1, true, true), row(4, 4, true, true)}, 2, "moderate"},
        {"PM2.5 decides", {row(1, 3, true, true), row(4, 4, true, true)}, 3, "bad"},
        {"PM10 not measured this hour", {row(4, 2, false, true), row(1, 4, true, true)}, 2, "moderate"},
        {"an hour with nothing measured is passed over", {row(4, 4, false, false), row(1, 1, true, true), row(4, 4, true, true)}, 1, "good"},
    };
    const QStringList names{QStringLiteral("좋음"), QStringLiteral("보통"), QStringLiteral("나쁨"), QStringLiteral("매우나쁨")};
    Dashboard &dashboard = *shell.dashboard();
    for (const auto &c : cases) {
        dashboard.airTable().setItems(c.rows);
        const QString inParens = QLatin1Char('(') + names.at(int(c.grade) - 1) + QLatin1Char(')');
        EXPECT_EQ(shell.trayBadge(), int(*levels::gradeDot(c.grade))) << c.name;
        EXPECT_TRUE(shell.trayIcon()->toolTip().contains(inParens)) << c.name << ": " << shell.trayIcon()->toolTip().toStdString();
        EXPECT_EQ(waybar::toWaybar(dashboard).value(QStringLiteral("class")).toString(), QLatin1String(c.cssClass)) << c.name;
        // The text panel's line at a glance, under its heading.
        const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
        const QString glance = panel.section(QStringLiteral("대기오염 (측정소 실시간)\n"), 1).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(glance.contains(inParens)) << c.name << ": " << glance.toStdString();
        for (const QString &other : names) {
            if (other != names.at(int(c.grade) - 1)) {
                EXPECT_FALSE(glance.contains(QLatin1Char('(') + other + QLatin1Char(')'))) << c.name;
                EXPECT_FALSE(shell.trayIcon()->toolTip().contains(QLatin1Char('(') + other + QLatin1Char(')'))) << c.name;
            }
        }
    }
}

// One colour language: a grade has the same word and colour in the dashboard's table, the
// tray's badge, the text panel (the word, and the terminal's colour), the waybar class and the
// JSON's grade, all from one table (blue, green, yellow, red).
TEST_F(GuiTest, AGradeHasOneWordAndColourInEveryOutput)
{
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithTray(shell));
    Dashboard &dashboard = *shell.dashboard();
    DashboardWindow &window = *shell.dashboardWindow();
    const struct {
        qint64 grade;
        QRgb rgb;
        const char *word, *ansi, *cssClass, *key;
    } cases[] = {
        {1, 0x1e88e5, "좋음", "\x1b[34m●", "good", "good"},
        {2, 0x2eb84f, "보통", "\x1b[32m●", "moderate", "moderate"},
        {3, 0xf5b800, "나쁨", "\x1b[33m●", "bad", "bad"},
        {4, 0xe53935, "매우나쁨", "\x1b[31m●", "very-bad", "veryBad"},
    };
    for (const auto &c : cases) {
        const std::string name = c.word;
        AirTableModel::Item row = airRow(c.grade, c.grade, true, true);
        row.setDataTime(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 13:00"));
        dashboard.airTable().setItems({row});
        // The dashboard's table: the PM10 cell's dot, painted.
        QAbstractItemModel *shown = window.ui().airDustMeasuringTableView->model();
        const QIcon icon = shown->data(shown->index(0, 1), Qt::DecorationRole).value<QIcon>();
        const QImage dot = icon.pixmap(QSize(16, 16), 1.0).toImage();
        EXPECT_EQ(dot.pixelColor(8, 8).rgb() & 0xffffff, c.rgb) << name;
        // The tray's badge.
        ASSERT_TRUE(shell.trayBadge()) << name;
        EXPECT_EQ(dotColor(StatusDot(*shell.trayBadge()), DotScale::AirGrade).rgb() & 0xffffff, c.rgb) << name;
        // The text panel: the word without a terminal, the colour on one.
        const QString plain = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
        EXPECT_TRUE(plain.contains(QStringLiteral("40 ㎍/㎥ (%1)").arg(QString::fromUtf8(c.word)))) << name << plain.toStdString();
        const QString coloured = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, true);
        EXPECT_TRUE(coloured.contains(QString::fromUtf8(c.ansi) + QStringLiteral("\x1b[0m 40 ㎍/㎥"))) << name;
        EXPECT_EQ(waybar::toWaybar(dashboard).value(QStringLiteral("class")).toString(), QLatin1String(c.cssClass)) << name;
        const QJsonObject cell = snapshot::toJson(dashboard, Coordinate{37.5665, 126.978}, {})
                                     .value(QStringLiteral("tables")).toObject().value(QStringLiteral("airDustMeasuringTableView")).toArray()
                                     .at(0).toObject().value(QStringLiteral("COL_MEASURE_DUST")).toObject();
        EXPECT_EQ(cell.value(QStringLiteral("grade")).toString(), QLatin1String(c.key)) << name;
    }
}

TEST_F(GuiTest, WithoutATrayTheDashboardIsAWindow)
{
    TrayShell shell(ServiceConfig::current());
    shell.setTrayAvailability([] { return false; });
    shell.setTrayRetry(3, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.wait(2000));
    EXPECT_TRUE(log->errors().contains(QStringLiteral("[AppDelegate] Fail, Could't get NSStatusBar Item.")));
    ASSERT_TRUE(shell.dashboardWindow());
    EXPECT_TRUE(shell.dashboardWindow()->isVisible());
    EXPECT_FALSE(shell.dashboardWindow()->windowFlags().testFlag(Qt::Popup));
    // It says that closing it quits: there is no tray to stay in.
    const auto *note = shell.dashboardWindow()->findChild<QLabel *>(QStringLiteral("closingQuitsLabel"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("닫으면 Sorvel이 끝납니다")));
}

TEST_F(GuiTest, StatusIconFollowsTheAppearanceOnce)
{
    initResources();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    EXPECT_TRUE(TrayIcon::isDarkAppearance(dark));
    EXPECT_FALSE(TrayIcon::isDarkAppearance(light));
    EXPECT_EQ(TrayIcon::statusBarIconName(true), QStringLiteral("AppStatusBarIconWhite"));
    EXPECT_EQ(TrayIcon::statusBarIconName(false), QStringLiteral("AppStatusBarIconBlack"));
    for (const char *name : {":/icons/AppStatusBarIconWhite.svg", ":/icons/AppStatusBarIconBlack.svg", ":/icons/sorvel.svg"})
        EXPECT_FALSE(QIcon(QString::fromLatin1(name)).pixmap(22, 22).isNull()) << name;
}

TEST_F(GuiTest, AboutClosesInKoreanAndCountsTodaysRequests)
{
    EXPECT_TRUE(AboutDialog::text(false).contains(QStringLiteral("오늘은 아직 요청하지 않았습니다")));
    for (int i = 0; i < 3; ++i)
        services::quota::count(services::Service::AirKoreaRealtime);
    services::quota::pauseUntilMidnight(services::Service::Metal);
    AboutDialog about(false);
    const auto *buttons = about.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Close)->text(), QStringLiteral("닫기"));
    const QString text = about.findChild<QLabel *>(QStringLiteral("aboutText"))->text();
    EXPECT_TRUE(text.contains(QStringLiteral("<tr><td>에어코리아 실시간 측정정보</td><td align=\"right\">3</td><td></td></tr>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<tr><td>대기중금속 측정정보</td><td align=\"right\">0</td><td>한도 초과 · 자정 이후 다시 요청</td></tr>")));

    // In the demo nothing is asked of the services: no counts to list.
    EXPECT_TRUE(AboutDialog::text(true).contains(QStringLiteral("데모 중에는 서비스에 요청하지 않습니다"))) << AboutDialog::text(true).toStdString();
    EXPECT_FALSE(AboutDialog::text(true).contains(QStringLiteral("에어코리아 실시간 측정정보</td>")));
}

// A first start as a new user on a desktop whose location service gives nothing: the keys, then
// "where are you?" with the search, then the dashboard of the place chosen, with no coordinate
// typed anywhere.
TEST_F(GuiTest, AFirstStartWithoutALocationServiceEndsAtThePlaceFoundByName)
{
    ServiceConfig none = ServiceConfig::current();
    none.portalServiceKey.clear();
    none.kakaoRestKey.clear();
    none.openWeatherAppId.clear();
    ServiceConfig::setCurrent(none);
    server.setHandler([](const fake::FakeProviderServer::Request &request) -> std::optional<Reply> {
        if (request.path.endsWith(QLatin1String("search/keyword.json")))
            return Reply::json(test::fixture(QStringLiteral("kakao/keyword-mapo.json")));
        if (request.path.endsWith(QLatin1String("search/address.json")))
            return Reply::json(test::fixture(QStringLiteral("kakao/address-none.json")));
        return Reply::empty(204);
    });
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithoutTray(shell));
    DashboardWindow *view = shell.dashboardWindow();
    ASSERT_TRUE(view && view->isGuideShown());
    auto *guide = static_cast<FirstStartGuide *>(view->firstStartGuide());
    EXPECT_EQ(guide->step(), FirstStartGuide::Step::Keys);

    // The keys are saved in the settings: the guide's second step asks where.
    ServiceConfig keys = none;
    keys.kakaoRestKey = QString::fromLatin1(test::kKakaoKey);
    keys.portalServiceKey = QString::fromLatin1(test::kPortalKey);
    ServiceConfig::setCurrent(keys);
    shell.dashboard()->providers().setConfig(keys);
    shell.openSettings();
    SettingsDialog *settings = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        settings = settings ? settings : qobject_cast<SettingsDialog *>(w);
    ASSERT_TRUE(settings);
    emit settings->keysSaved();
    settings->close();
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(view->isGuideShown());
    EXPECT_EQ(guide->step(), FirstStartGuide::Step::Place);
    ASSERT_FALSE(guide->search()->isHidden());

    // A name, Enter, the first candidate: the place is saved, current, and its dashboard asked for.
    guide->search()->field()->setText(QStringLiteral("마포구청"));
    QTest::keyClick(guide->search()->field(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return guide->search()->results()->count() == 3; }));
    server.clearRequests();
    emit guide->search()->results()->itemClicked(guide->search()->results()->item(0));
    EXPECT_EQ(shell.places()->list().currentName(), QStringLiteral("마포구청"));
    EXPECT_EQ(PositionService::fixedPosition(), (Coordinate{37.5663175404626, 126.901915564596}));
    EXPECT_FALSE(view->isGuideShown());
    EXPECT_TRUE(view->placeButton()->text().contains(QStringLiteral("마포구청")));
    ASSERT_TRUE(test::waitUntil([&] { return !server.requestsTo(QStringLiteral("/v2/local/geo/coord2address.json")).isEmpty(); }));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/v2/local/geo/coord2address.json"))[0].query.contains("x=126.901915564596&y=37.5663175404626"));
    ASSERT_TRUE(test::settle());
    view->hide();
}

// The first minute leads somewhere: without keys the tooltip says what is needed and the guide
// opens by itself once, sized to what it says and naming the next step; the settings open on
// the keys' page with a Close button; the demo started from the guide is left without quitting.
TEST_F(GuiTest, TheFirstMinuteLeadsSomewhere)
{
    ServiceConfig none = ServiceConfig::current();
    none.portalServiceKey.clear();
    none.kakaoRestKey.clear();
    none.openWeatherAppId.clear();
    ServiceConfig::setCurrent(none);
    SettingsStore::shared().remove(SV_GUIDE_OPENED_KEY); // the first start
    {
        TrayShell shell(ServiceConfig::current());
        ASSERT_TRUE(launchWithTray(shell));
        ASSERT_TRUE(test::waitUntil([&] { return shell.isDashboardShown(); }, 3000)) << "the guide opens by itself";
        EXPECT_TRUE(shell.trayIcon()->toolTip().contains(QStringLiteral("설정이 필요합니다"))) << shell.trayIcon()->toolTip().toStdString();
        DashboardWindow &view = *shell.dashboardWindow();
        ASSERT_TRUE(view.isGuideShown());
        QTest::qWait(50);
        // As tall as the guide and the header, not the dashboard's height.
        const int guide = view.firstStartGuide()->sizeHint().height();
        EXPECT_LE(view.height(), guide + 120) << view.height() << " for a guide of " << guide;
        // Nothing to refresh yet: no button that would do nothing.
        EXPECT_FALSE(view.ui().reloadButton->isVisible());
        const auto *next = view.firstStartGuide()->findChild<QLabel *>(QStringLiteral("firstStartNextStepLabel"));
        ASSERT_TRUE(next);
        EXPECT_TRUE(next->isVisible() && next->text().contains(QStringLiteral("장소")));

        shell.openSettings();
        SettingsDialog *settings = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *s = qobject_cast<SettingsDialog *>(w); s && s->isVisible())
                settings = s;
        }
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->pages()->currentWidget()->objectName(), QStringLiteral("keysPage"));
        EXPECT_TRUE(settings->ui().saveKeysButton->isVisible());
        auto *close = settings->findChild<QDialogButtonBox *>(QStringLiteral("settingsButtons"));
        ASSERT_TRUE(close && close->button(QDialogButtonBox::Close));
        close->button(QDialogButtonBox::Close)->click();
        EXPECT_TRUE(test::waitUntil([&] { return !settings->isVisible(); }, 2000));

        // The demo from the guide, and back: the window grows to the demo's dashboard once its
        // refresh has filled it (within the screen), and takes the guide's height again after.
        shell.openDashboard(); // the settings took the focus from the popup
        ASSERT_TRUE(test::waitUntil([&] { return view.isVisible(); }, 2000));
        ASSERT_TRUE(shell.startDemo());
        ASSERT_TRUE(test::waitUntil([&] { return !view.isGuideShown(); }, 3000));
        ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->model().isRefreshing() && shell.dashboard()->airTable().rowCount() > 0; }, 10000));
        ASSERT_TRUE(test::settle());
        EXPECT_GT(view.height(), guide + 200) << "the demo's dashboard in the guide's " << view.height() << " px";
        EXPECT_LE(view.frameGeometry().bottom(), view.screen()->availableGeometry().bottom());
        auto *leave = view.findChild<QToolButton *>(QStringLiteral("leaveDemoButton"));
        ASSERT_TRUE(leave);
        EXPECT_TRUE(leave->isVisibleTo(&view));
        leave->click();
        ASSERT_TRUE(test::settle());
        shell.openDashboard();
        EXPECT_LE(view.height(), guide + 120) << view.height() << " after the demo, for a guide of " << guide;
        EXPECT_FALSE(shell.dashboard()->model().isDemo());
        EXPECT_TRUE(ServiceConfig::current().kakaoRestKey.isEmpty());
        EXPECT_TRUE(view.isGuideShown());
        EXPECT_FALSE(leave->isVisibleTo(&view));
        EXPECT_FALSE(shell.canLeaveDemo());
    }
    // Once: the next start leaves it to the icon.
    TrayShell again(ServiceConfig::current());
    ASSERT_TRUE(launchWithTray(again));
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(again.isDashboardShown());
    EXPECT_TRUE(again.trayIcon()->toolTip().contains(QStringLiteral("설정이 필요합니다")));
}
