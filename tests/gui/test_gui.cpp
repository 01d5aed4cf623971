// The desktop application under the offscreen platform.
#include "views/TrayShell.h"
#include "support/DashboardTestAccess.h"
#include "dashboard/PlaceReads.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/TextPanel.h"
#include "dashboard/WaybarLine.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Levels.h"
#include "dashboard/StatusTexts.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "location/PositionService.h"
#include "services/Quota.h"
#include "views/AboutDialog.h"
#include "views/ChartDialog.h"
#include "views/WeatherStrip.h"
#include "views/IndexDetailDialog.h"
#include "views/CircleImageView.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "views/DashboardWindow.h"
#include "views/SettingsDialog.h"
#include "views/StatusDotIcon.h"
#include "dashboard/WaterTableModel.h"

#include "support/DashboardTestSupport.h"

#include "ui_ChartDialog.h"
#include "ui_IndexDetailDialog.h"
#include "ui_DashboardWindow.h"
#include "ui_SettingsDialog.h"

#include <QJsonDocument>
#include <QComboBox>
#include <QJsonObject>
#include <QRegularExpression>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTranslator>
#include <QAreaSeries>
#include <QChart>
#include <QTemporaryDir>
#include <QPainter>
#include <QChartView>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

template<class T> QList<T *> topLevel()
{
    QList<T *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            out << t;
    }
    return out;
}

void closeTopLevels()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<Screen *>(w) && w->isVisible())
            w->close();
    }
    QCoreApplication::processEvents();
}

// One hour of the air table: PM10 40 and PM2.5 20 with the given grades.
AirTableModel::Item airRow(qint64 pm10Grade, qint64 pm25Grade, bool pm10Measured, bool pm25Measured)
{
    using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;
    AirTableModel::Item item;
    item.pm10Value = 40;
    item.pm10Grade = pm10Grade;
    item.pm25Value = 20;
    item.pm25Grade = pm25Grade;
    item.setMeasured(Keys::pm10Value, pm10Measured);
    item.setMeasured(Keys::pm25Value, pm25Measured);
    return item;
}

// Starts the shell as with a tray host there; whether it finished starting.
bool launchWithTray(TrayShell &shell)
{
    shell.setTrayAvailability([] { return true; });
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    return launched.wait(2000);
}

class GuiTest : public test::DashboardTestBase
{
protected:
    void SetUp() override
    {
        test::DashboardTestBase::SetUp();
        // Nothing answers unless a test says so: the dashboard's own refreshes stay quiet.
        server.setHandler([](const auto &) { return Reply::empty(204); });
    }
    void TearDown() override
    {
        closeTopLevels();
        test::DashboardTestBase::TearDown();
    }
};

} // namespace

TEST_F(GuiTest, StartupWritesTheDefaultPeriodOnlyWhenNoneIsStored)
{
    for (const auto &[stored, expected] : {std::pair{0.0, 60.0}, std::pair{0.5, 0.5}}) {
        if (stored != 0.0)
            SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, stored);
        log->clear();
        TrayShell shell;
        shell.setTrayAvailability([] { return true; });
        QSignalSpy launched(&shell, &TrayShell::launched);
        shell.launch();
        ASSERT_TRUE(launched.count() == 1 || launched.wait(2000));
        EXPECT_EQ(SettingsStore::shared().doubleValue(SV_REFRESH_TIME_KEY), expected);
        const QStringList lines = log->messages();
        EXPECT_TRUE(lines.contains(QStringLiteral("[AppDelegate] Success, Initialize Logging Facility.")));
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
        TrayShell shell;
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
    TrayShell shell;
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

// The keys: F5 and Ctrl+R refresh, Ctrl+, asks for the settings, Ctrl+Q to quit; Esc closes
// the settings and a detail screen; Tab goes through the settings in the order they are seen.
TEST_F(GuiTest, KeyboardShortcutsAndTabOrder)
{
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_TRUE(test::settle());
    QSignalSpy settings(&view, &DashboardWindow::settingsRequested);
    QSignalSpy quit(&view, &DashboardWindow::quitRequested);
    // Each a quarter of an hour after the last (a reload asks for what is due, at most once a
    // minute), so that the weather is due again.
    QDateTime at = Clock::nowUtc();
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_F5), QKeyCombination(Qt::CTRL, Qt::Key_R)}) {
        server.clearRequests();
        at = at.addSecs(16 * 60);
        Clock::setFixed(at);
        QTest::keyClick(&view, keys.key(), keys.keyboardModifiers());
        ASSERT_TRUE(test::settle());
        EXPECT_FALSE(server.requests().isEmpty()) << QKeySequence(keys).toString().toStdString();
    }
    // Again within the minute: nothing.
    server.clearRequests();
    QTest::keyClick(&view, Qt::Key_F5);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty());
    Clock::release();
    QTest::keyClick(&view, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settings.size(), 1);
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.size(), 1);

    view.showAdditionInfoAction(view.findChild<QToolButton *>(QStringLiteral("uvIndexInfoButton")));
    QCoreApplication::processEvents();
    auto infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    QTest::keyClick(infos[0], Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(topLevel<IndexDetailDialog>().isEmpty());
    view.hide();

    auto *screen = new SettingsDialog;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SettingsDialog> guard(screen);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // From the first field on, each Tab lands lower, or further right on the same row.
    QWidget *first = screen->ui().airFacilityButton;
    QWidget *current = first;
    QPoint last = current->mapTo(screen, QPoint(0, 0));
    for (int i = 0; i < 12; ++i) {
        current = current->nextInFocusChain();
        while (current && (!(current->focusPolicy() & Qt::TabFocus) || !current->isVisible()))
            current = current->nextInFocusChain();
        ASSERT_TRUE(current);
        if (!screen->isAncestorOf(current) || current == first)
            break;
        const QPoint here = current->mapTo(screen, QPoint(0, 0));
        EXPECT_TRUE(here.y() > last.y() + 6 || (std::abs(here.y() - last.y()) <= 6 && here.x() > last.x()))
            << current->objectName().toStdString() << " after " << last.x() << "," << last.y();
        last = here;
    }
    QTest::keyClick(screen, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

// On a Korean desktop Qt's own buttons are Korean too (where Qt's translations are installed).
TEST_F(GuiTest, QtsOwnTextsFollowTheLocale)
{
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    if (TrayShell::installQtTranslations(korean) == 0)
        GTEST_SKIP() << "Qt's Korean translations are not installed (qt6-translations-l10n)";
    QDialogButtonBox buttons(QDialogButtonBox::Close | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("닫기"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

TEST_F(GuiTest, TwoStatusItemClicksOpenThenClose)
{
    TrayShell shell;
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
    TrayShell shell;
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
            const QIcon icon = trayBadgeIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(TrayShell::statusBarIconName(dark))), g.badge, dark);
            for (const int side : {16, 22, 24}) {
                const QImage image = icon.pixmap(side, side).toImage();
                // The badge's centre has the grade's colour.
                const QColor centre = image.pixelColor(side - side / 4 - 1, side - side / 4 - 1);
                EXPECT_EQ(centre.rgb(), dotColor(g.badge, DotScale::AirGrade).rgb()) << side << " dark " << dark;
            }
        }
    }
    // PM10 not measured in the newest hour: its PM2.5 grade alone.
    shell.dashboard()->airTable().setItems({row(4, 2, false)});
    EXPECT_EQ(shell.trayBadge(), int(StatusDot::None));
    EXPECT_TRUE(shell.trayIcon()->toolTip().contains(QStringLiteral("PM2.5 20 (보통)"))) << shell.trayIcon()->toolTip().toStdString();
    shell.dashboard()->airTable().setItems({});
    EXPECT_EQ(shell.trayBadge(), std::nullopt);
}

// At a start with a saved dashboard the badge and the tooltip show its air at once, marked as
// saved data, before any reply is in.
TEST_F(GuiTest, TheBadgeComesFromTheSavedDashboardAtStart)
{
    {
        Dashboard saved;
        saved.airTable().setStation({QStringLiteral("중구"), 0.8});
        AirTableModel::Item row = airRow(3, 2, true, true);
        row.setDataTime(QStringLiteral("2026-12-14 13:00"));
        for (const auto key : {MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Grade, MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Grade})
            row.setMeasured(key, true); // as a reply carries them
        saved.airTable().setItems({row});
        saved.model().sectionSucceeded(QStringLiteral("air"), Clock::nowUtc());
        ASSERT_EQ(dashboard_cache::save(saved, dashboard_cache::filePath()), dashboard_cache::SaveResult::Saved);
    }
    TrayShell shell;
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
    TrayShell shell;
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
    TrayShell shell;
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
        EXPECT_EQ(shell.trayBadge(), int(*sections::gradeDot(c.grade))) << c.name;
        EXPECT_TRUE(shell.trayIcon()->toolTip().contains(inParens)) << c.name << ": " << shell.trayIcon()->toolTip().toStdString();
        EXPECT_EQ(waybar::toWaybar(dashboard).value(QStringLiteral("class")).toString(), QLatin1String(c.cssClass)) << c.name;
        const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
        EXPECT_TRUE(panel.contains(inParens)) << c.name << ": " << panel.toStdString();
        for (const QString &other : names) {
            if (other != names.at(int(c.grade) - 1)) {
                EXPECT_FALSE(panel.contains(QLatin1Char('(') + other + QLatin1Char(')'))) << c.name;
                EXPECT_FALSE(shell.trayIcon()->toolTip().contains(QLatin1Char('(') + other + QLatin1Char(')'))) << c.name;
            }
        }
    }
}

// Text from a provider or the cache is text wherever it is shown: the labels and tooltips show
// markup as characters (no local image is loaded, the window keeps its size), the text panel
// drops what a terminal would act on, and the waybar line escapes Pango markup.
TEST_F(GuiTest, ProviderTextIsText)
{
    const QString hostile = QStringLiteral("<img src=\"/usr/share/icons/hicolor/48x48/apps/x.png\" width=\"30000\"><b>세종대로</b> "
                                           "<a href=\"file:///etc\">x</a> & \x1b]0;title\x07\x1b[2J\u009b31m 110");
    Dashboard dashboard;
    TransformRoadAddress::KakaoAKDocuments document;
    document.roadAddress = TransformRoadAddress::KakaoAKRoadAddress{hostile, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    document.address = TransformRoadAddress::KakaoAKAddress{hostile, {}, {}, {}, {}, {}, {}, {}};
    DashboardTestAccess::showAddress(dashboard, {document});
    WaterTableModel::Item water;
    water.fcltyMngNm = hostile;
    dashboard.waterTable().setItems({water});

    DashboardWindow view(dashboard);
    view.resize(360, 600); // the address is cut, the whole of it in the tooltip
    view.show();
    QCoreApplication::processEvents();
    QLabel *road = view.ui().addressRoadLabel;
    EXPECT_EQ(road->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.ui().addressAdminStrativeLabel->textFormat(), Qt::PlainText);
    EXPECT_LT(view.sizeHint().height(), 1200);
    EXPECT_LT(view.sizeHint().width(), 1200);
    ASSERT_FALSE(road->toolTip().isEmpty());
    EXPECT_TRUE(road->toolTip().contains(QStringLiteral("&lt;img"))) << road->toolTip().toStdString();
    EXPECT_FALSE(road->toolTip().contains(QStringLiteral("<img")));
    const QAbstractItemModel *cells = view.ui().waterTableView->model();
    const int nameColumn = dashboard.waterTable().columnIdentifiers().indexOf(QStringLiteral("COL_WATER_FACT_NAME"));
    const QString cellTip = cells->data(cells->index(0, nameColumn), Qt::ToolTipRole).toString();
    EXPECT_TRUE(cellTip.contains(QStringLiteral("&lt;b&gt;"))) << cellTip.toStdString();
    EXPECT_FALSE(cellTip.contains(QStringLiteral("<b>")));

    for (const bool colour : {false, true}) {
        const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, colour);
        EXPECT_TRUE(panel.contains(QStringLiteral("]0;title"))) << "the printable rest stays";
        EXPECT_FALSE(panel.contains(QChar(0x07)));
        EXPECT_FALSE(panel.contains(QChar(0x9b)));
        // Only the panel's own colour codes start with ESC.
        static const QRegularExpression foreignEscape(QStringLiteral("\x1b(?!\\[[0-9;]*m)"));
        EXPECT_FALSE(panel.contains(foreignEscape)) << colour;
        EXPECT_EQ(colour, panel.contains(QChar(0x1b)));
    }
    const QJsonObject line = waybar::toWaybar(dashboard);
    const QString tooltip = line.value(QStringLiteral("tooltip")).toString();
    EXPECT_TRUE(tooltip.contains(QStringLiteral("&lt;b&gt;세종대로&lt;/b&gt; "))) << tooltip.toStdString();
    EXPECT_TRUE(tooltip.contains(QStringLiteral(" &amp; ")));
    EXPECT_FALSE(tooltip.contains(QLatin1Char('<')));
}

// The strip's tooltip shows an hour's rain words as text: a tag in them loads nothing and
// makes no giant tooltip.
TEST_F(GuiTest, WeatherStripToolTipIsText)
{
    sections::HourForecast hour;
    hour.at = QDateTime(QDate(2026, 12, 13), QTime(15, 0), QTimeZone("Asia/Seoul"));
    hour.temperature = 5.0;
    hour.probability = 60;
    hour.rain = kma::readAmount(QStringLiteral("<img src=\"/usr/share/icons/hicolor/48x48/apps/x.png\" width=\"3000\">"), QStringLiteral("mm"));
    ASSERT_EQ(hour.rain.kind, kma::Amount::Kind::Words);
    WeatherStrip strip;
    strip.resize(400, 80);
    strip.setHours({hour}, QDate(2026, 12, 13), std::nullopt);
    strip.show();
    QCoreApplication::processEvents();
    const QPoint inFirstColumn(10, strip.height() / 2);
    QHelpEvent help(QEvent::ToolTip, inFirstColumn, strip.mapToGlobal(inFirstColumn));
    QCoreApplication::sendEvent(&strip, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("&lt;img"))) << QToolTip::text().toStdString();
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("<img")));
    QToolTip::hideText();
}

// Without any key the dashboard is a short guide; its buttons open the settings or the demo
// data, and a key gives the sections back.
TEST_F(GuiTest, FirstStartGuideUntilAKeyIsThere)
{
    const ServiceConfig withKeys = ServiceConfig::current();
    ServiceConfig none = withKeys;
    none.portalServiceKey.clear();
    none.kakaoRestKey.clear();
    none.openWeatherAppId.clear();
    ServiceConfig::setCurrent(none);
    {
        SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
        Dashboard dashboard;
        DashboardWindow view(dashboard);
        view.show();
        EXPECT_TRUE(view.isGuideShown());
        EXPECT_FALSE(view.firstStartGuide()->isHidden());
        EXPECT_TRUE(view.ui().tablesTabWidget->isHidden());
        EXPECT_TRUE(view.ui().weatherStatusStackView->isHidden());
        const QString text = view.firstStartGuide()->findChild<QLabel *>(QStringLiteral("firstStartGuideText"))->text();
        for (const char *piece : {"https://www.data.go.kr", "https://developers.kakao.com", "https://home.openweathermap.org/api_keys",
                                  "활용 신청", "카카오맵", "에어코리아 대기오염정보", "K-water"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(piece))) << piece;
        QSignalSpy settings(&view, &DashboardWindow::settingsRequested);
        view.firstStartGuide()->findChild<QPushButton *>(QStringLiteral("guideSettingsButton"))->click();
        EXPECT_EQ(settings.size(), 1);

        ServiceConfig one = none;
        one.kakaoRestKey = QString::fromLatin1(test::kKakaoKey);
        ServiceConfig::setCurrent(one);
        dashboard.reload();
        ASSERT_TRUE(test::settle());
        EXPECT_FALSE(view.isGuideShown());
        EXPECT_FALSE(view.ui().tablesTabWidget->isHidden());
        view.hide();
    }

    // The demo from the guide: no settings written, Seoul City Hall, the sections filled.
    ServiceConfig::setCurrent(none);
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QString());
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 0.0);
    SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 0.0);
    TrayShell shell;
    shell.setTrayAvailability([] { return false; });
    shell.setTrayRetry(1, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.wait(2000) || launched.size() == 1);
    DashboardWindow *view = shell.dashboardWindow();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isGuideShown());
    view->firstStartGuide()->findChild<QPushButton *>(QStringLiteral("guideDemoButton"))->click();
    EXPECT_FALSE(view->isGuideShown());
    EXPECT_TRUE(view->dashboard().model().isDemo());
    ASSERT_TRUE(test::waitUntil([&] { return view->dashboard().model().label(QStringLiteral("weatherTemperatureLabel")).text.has_value(); }, 10000));
    EXPECT_EQ(SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY), 0.0);
    EXPECT_TRUE(ServiceConfig::load(ServiceConfig::defaultFilePath()).kakaoRestKey.isEmpty());
    ASSERT_TRUE(test::settle());
    view->hide();
}

TEST_F(GuiTest, WithoutATrayTheDashboardIsAWindow)
{
    TrayShell shell;
    shell.setTrayAvailability([] { return false; });
    shell.setTrayRetry(3, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.wait(2000));
    EXPECT_TRUE(log->errors().contains(QStringLiteral("[AppDelegate] Fail, Could't get NSStatusBar Item.")));
    ASSERT_TRUE(shell.dashboardWindow());
    EXPECT_TRUE(shell.dashboardWindow()->isVisible());
    EXPECT_FALSE(shell.dashboardWindow()->windowFlags().testFlag(Qt::Popup));
}

TEST_F(GuiTest, StatusIconFollowsTheAppearanceOnce)
{
    initResources();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    EXPECT_TRUE(TrayShell::isDarkAppearance(dark));
    EXPECT_FALSE(TrayShell::isDarkAppearance(light));
    EXPECT_EQ(TrayShell::statusBarIconName(true), QStringLiteral("AppStatusBarIconWhite"));
    EXPECT_EQ(TrayShell::statusBarIconName(false), QStringLiteral("AppStatusBarIconBlack"));
    for (const char *name : {":/icons/AppStatusBarIconWhite.svg", ":/icons/AppStatusBarIconBlack.svg", ":/icons/sorvel.svg"})
        EXPECT_FALSE(QIcon(QString::fromLatin1(name)).pixmap(22, 22).isNull()) << name;
}

namespace {

double relativeLuminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b)
{
    const double x = relativeLuminance(a), y = relativeLuminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// The tray icon reads on a light and on a dark panel, whichever way the application's palette
// leans: drawn over each panel colour, strokes covering at least a twelfth of the icon stand
// out from it by 3:1 or more (the measure WCAG asks of graphics). A one-colour glyph fails
// on a panel of its own shade.
TEST_F(GuiTest, TrayIconReadsOnLightAndDarkPanels)
{
    initResources();
    const QColor panels[] = {QColor(0xf5, 0xf5, 0xf5), QColor(0xd6, 0xd6, 0xd6), QColor(0x2b, 0x2b, 0x2b), QColor(0x00, 0x00, 0x00),
                             QColor(0x3c, 0x3f, 0x41)};
    // With SORVEL_SCREENSHOT_DIR set, a strip of the icons on each panel (tray-panels.png).
    QImage strip(int(std::size(panels)) * 4 * 40, 40, QImage::Format_ARGB32);
    int tile = 0;
    for (const bool darkPalette : {false, true}) {
        const QIcon glyph(QStringLiteral(":/icons/%1.svg").arg(TrayShell::statusBarIconName(darkPalette)));
        for (const QIcon &icon : {glyph, trayBadgeIcon(glyph, StatusDot::Unavailable, darkPalette)}) {
            for (const QColor &panel : panels) {
                for (const int side : {16, 22, 32}) {
                    QImage image(side, side, QImage::Format_ARGB32);
                    image.fill(panel);
                    QPainter painter(&image);
                    icon.paint(&painter, image.rect());
                    painter.end();
                    int drawn = 0, standingOut = 0;
                    for (int y = 0; y < side; ++y) {
                        for (int x = 0; x < side; ++x) {
                            const QColor pixel = image.pixelColor(x, y);
                            if (pixel == panel)
                                continue;
                            ++drawn;
                            standingOut += contrast(pixel, panel) >= 3.0 ? 1 : 0;
                        }
                    }
                    ASSERT_GT(drawn, 0);
                    if (side == 32) {
                        QPainter stripPainter(&strip);
                        stripPainter.fillRect(QRect(tile * 40, 0, 40, 40), panel);
                        stripPainter.drawImage(tile * 40 + 4, 4, image);
                        ++tile;
                    }
                    EXPECT_GE(standingOut, side * side / 12) << "palette " << (darkPalette ? "dark" : "light") << " on " << panel.name().toStdString()
                                                       << " at " << side << " px: " << standingOut << " of " << drawn;
                }
            }
        }
    }
    if (const QString shots = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR"); !shots.isEmpty())
        strip.save(shots + QStringLiteral("/tray-panels.png"));
}

// The air's grades in the colours Korean air apps use, every one a filled dot (no grade reads
// as "no data"): 좋음 blue, 보통 green, 나쁨 yellow, 매우나쁨 red, in the air table with the
// legend in each dot's tooltip. The other tables keep the status colours.
TEST_F(GuiTest, AirGradesInKoreanColours)
{
    const struct {
        qint64 grade;
        int hueLow, hueHigh;
    } grades[] = {{1, 195, 235}, {2, 110, 150}, {3, 38, 60}, {4, 0, 10}};
    for (const auto &g : grades) {
        const QColor colour = dotColor(*sections::gradeDot(g.grade), DotScale::AirGrade);
        EXPECT_GE(colour.hue(), g.hueLow) << g.grade;
        EXPECT_LE(colour.hue(), g.hueHigh) << g.grade;
    }
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    AirTableModel::Item row = airRow(1, 1, true, true);
    row.setDataTime(QStringLiteral("2026-12-14 09:00"));
    dashboard.airTable().setItems({row});
    const QAbstractItemModel *shown = view.ui().airDustMeasuringTableView->model();
    const QModelIndex pm10 = shown->index(0, AirTableModel::MeasureDust);
    const QImage dot = shown->data(pm10, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    EXPECT_EQ(dot.pixelColor(8, 8).rgb(), dotColor(StatusDot::Available, DotScale::AirGrade).rgb());
    EXPECT_TRUE(shown->data(pm10, Qt::ToolTipRole).toString().contains(QStringLiteral("(파랑)"))) << shown->data(pm10, Qt::ToolTipRole).toString().toStdString();
}

// The health rows in their scales' colours: the UV index in the international UV colours, up to
// violet for 위험, which the red dot it shares with 매우높음 cannot tell; pollen and the old
// indices in the air grades' four steps; a withdrawn index keeps the empty ring; the detail
// screen's levels are coloured as the rows are, and each dot's tooltip is the legend.
TEST_F(GuiTest, HealthLevelsInTheirScalesColours)
{
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    DashboardModel &model = dashboard.model();
    const auto centreOf = [&view](const QString &outlet) {
        const QPixmap shown = view.findChild<QLabel *>(outlet)->pixmap();
        return shown.isNull() ? QColor() : shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2);
    };
    const struct {
        const char *text, *dotOutlet, *textOutlet;
        StatusDot dot;
        QColor expected;
    } cases[] = {
        {"[오늘] 위험", "uvIndexTodayImageView", "uvIndexTodayLabel", StatusDot::Unavailable, stepColor(DotScale::UvIndex, 4)},
        {"[내일] 매우높음", "uvIndexTomorrowImageView", "uvIndexTomorrowLabel", StatusDot::Unavailable, stepColor(DotScale::UvIndex, 3)},
        {"[모레] 높음", "uvIndexAfterImageView", "uvIndexAfterLabel", StatusDot::PartiallyAvailable, stepColor(DotScale::UvIndex, 2)},
        {"[오늘] 낮음", "pinePollenTodayImageView", "pinePollenTodayLabel", StatusDot::Available, stepColor(DotScale::AirGrade, 0)},
        {"[오늘] 경고", "foodPoisoningTodayImageView", "foodPoisoningTodayLabel", StatusDot::PartiallyAvailable, stepColor(DotScale::AirGrade, 2)},
        {"[오늘] 제공 종료", "commonColdTodayImageView", "commonColdTodayLabel", StatusDot::None, QColor()},
    };
    for (const auto &c : cases) {
        model.setText(QString::fromUtf8(c.textOutlet), QString::fromUtf8(c.text));
        model.setImage(QString::fromUtf8(c.dotOutlet), c.dot);
        const QColor centre = centreOf(QString::fromUtf8(c.dotOutlet));
        if (c.expected.isValid())
            EXPECT_EQ(centre.rgb(), c.expected.rgb()) << c.text;
        else
            EXPECT_EQ(centre.alpha(), 0) << c.text << ": the ring of a withdrawn index is not filled";
    }
    EXPECT_GE(stepColor(DotScale::UvIndex, 4).hue(), 250);
    EXPECT_LE(stepColor(DotScale::UvIndex, 4).hue(), 290);
    EXPECT_GE(stepColor(DotScale::UvIndex, 2).hue(), 25);
    EXPECT_LE(stepColor(DotScale::UvIndex, 2).hue(), 40);
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("uvIndexTodayImageView"))->toolTip(), Screen::plainToolTip(
              QStringLiteral("● 낮음 (초록) · ● 보통 (노랑) · ● 높음 (주황) · ● 매우높음 (빨강) · ● 위험 (보라)")));
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("pinePollenTodayImageView"))->toolTip(), Screen::plainToolTip(
              QStringLiteral("● 낮음 (파랑) · ● 보통 (초록) · ● 높음 (노랑) · ● 매우높음 (빨강)")));

    IndexDetailDialog detail;
    detail.setAdditionInformation(HealthRowId::UVIndex);
    const QAbstractItemModel *steps = detail.ui().stepInformationTableView->model();
    ASSERT_EQ(steps->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const QImage dot = steps->data(steps->index(row, 0), Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        EXPECT_EQ(dot.pixelColor(8, 8).rgb(), stepColor(DotScale::UvIndex, 4 - row).rgb()) << row;
    }
}

// What is coming, on screen: the region's forecast lines in the air tab, the advisory in force
// as a red banner; a region chosen in the settings takes the address's place.
TEST_F(GuiTest, ForecastLinesAndAdvisoryBanner)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(14, 0)));
    const auto parse = [](const char *name) { return QJsonDocument::fromJson(test::fixture(QString::fromLatin1(name))).object(); };
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    PlaceState place = dashboard.wholePlace();
    place.outlook.daily.insert(forecast::Pollutant::PM10,
        forecast::newestByDay(forecast::decodeDaily(parse("airkorea/forecast-daily.json"))->body.items, forecast::Pollutant::PM10));
    place.outlook.advisories = forecast::decodeAdvisories(parse("airkorea/advisories.json"))->body.items;
    place.province = QStringLiteral("서울특별시");
    place.city = QStringLiteral("중구");
    dashboard.showPlace(place);
    auto *banner = view.findChild<QLabel *>(QStringLiteral("advisoryBanner"));
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), QStringLiteral("⚠ 초미세먼지 주의보 발령 중 · 서울 · 13:00부터"));
    const auto shownTexts = [&view] {
        QStringList texts;
        for (const QLabel *label : view.findChild<QWidget *>(QStringLiteral("airForecastPanel"))->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("내일 나쁨"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("예보 · 서울 · 12-13 11시 발표")));

    SettingsDialog settings;
    QObject::connect(&settings, &SettingsDialog::forecastRegionChanged, &dashboard, &Dashboard::outlookChanged);
    auto *region = settings.findChild<QComboBox *>(QStringLiteral("forecastRegionButton"));
    ASSERT_TRUE(region);
    EXPECT_EQ(region->currentIndex(), 0); // by the address
    region->setCurrentIndex(region->findData(QStringLiteral("제주")));
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("제주"));
    EXPECT_TRUE(banner->isHidden());
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("내일 예보없음")));
    region->setCurrentIndex(0);
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("서울"));
    Clock::release();
}

// The weather's picture is kept in the cache folder: a later start shows it before (or without)
// a refresh, and nothing of the file is ever part of a request.
TEST_F(GuiTest, WeatherIconIsKeptForTheNextStart)
{
    QTemporaryDir cache;
    const QByteArray previous = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QImage picture(50, 50, QImage::Format_ARGB32);
    picture.fill(QColor(0x33, 0x66, 0x99));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server.setReply(QStringLiteral("/img/wn/04d@2x.png"), Reply::text(png, "image/png"));
    {
        Dashboard dashboard;
        DashboardWindow view(dashboard);
        view.show(); // a hidden window catches up when it is shown
        dashboard.model().setWeatherIcon(server.baseUrl() + QStringLiteral("/img/wn/04d@2x.png"));
        ASSERT_TRUE(test::waitUntil([&] { return !view.ui().weatherStateImageView->pixmap().isNull(); }));
    }
    const QString kept = cache.filePath(QStringLiteral("sorvel/weather-icon.png"));
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_EQ(QFile::permissions(kept) & 0x0077, 0) << "readable by others";
    server.clearRequests();
    Dashboard later;
    DashboardWindow again(later);
    const QPixmap shown = again.ui().weatherStateImageView->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage().pixelColor(25, 25), QColor(0x33, 0x66, 0x99));
    EXPECT_TRUE(server.requests().isEmpty());
    qputenv("XDG_CACHE_HOME", previous);
}

TEST_F(GuiTest, AboutClosesInKoreanAndCountsTodaysRequests)
{
    EXPECT_TRUE(AboutDialog::text().contains(QStringLiteral("오늘은 아직 요청하지 않았습니다")));
    for (int i = 0; i < 3; ++i)
        services::quota::count(services::Service::AirKoreaRealtime);
    services::quota::pauseUntilMidnight(services::Service::Metal);
    AboutDialog about;
    const auto *buttons = about.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Close)->text(), QStringLiteral("닫기"));
    const QString text = about.findChild<QLabel *>(QStringLiteral("aboutText"))->text();
    EXPECT_TRUE(text.contains(QStringLiteral("<tr><td>에어코리아 실시간 측정정보</td><td align=\"right\">3</td><td></td></tr>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<tr><td>대기중금속 측정정보</td><td align=\"right\">0</td><td>한도 초과 · 자정 이후 다시 요청</td></tr>")));
}

TEST_F(GuiTest, PopoverShowsTheModel)
{
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    DashboardModel &model = dashboard.model();
    model.setText(QStringLiteral("weatherTemperatureLabel"), QStringLiteral("21.0 ℃"));
    model.setText(QStringLiteral("addressRoadLabel"), QStringLiteral("📍 도로명주소 - 서울특별시 중구 세종대로 110"));
    model.setHidden(QStringLiteral("addressAdminStrativeLabel"), true);
    model.setImage(QStringLiteral("commonColdTodayImageView"), StatusDot::Unavailable);
    AirTableModel::Item row;
    row.setDataTime(QStringLiteral("2020-06-01 09:00"));
    row.pm10Value = 35;
    row.pm10Grade = 4;
    row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
    dashboard.airTable().setItems({row});
    // Hidden, the window does nothing with the changes; shown, it catches up at once.
    EXPECT_NE(view.ui().weatherTemperatureLabel->text(), QStringLiteral("21.0 ℃"));
    view.resize(720, 560);
    view.show();
    QCoreApplication::processEvents();

    auto &ui = view.ui();
    EXPECT_EQ(ui.weatherTemperatureLabel->text(), QStringLiteral("21.0 ℃"));
    EXPECT_EQ(ui.addressRoadLabel->text(), QStringLiteral("📍 도로명주소 - 서울특별시 중구 세종대로 110"));
    EXPECT_FALSE(ui.addressAdminStrativeLabel->isVisible());
    EXPECT_FALSE(ui.commonColdTodayImageView->pixmap().isNull());
    EXPECT_TRUE(ui.commonColdAfterImageView->pixmap().isNull());
    const QAbstractItemModel *table = ui.airDustMeasuringTableView->model();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->data(table->index(0, 0)).toString(), QStringLiteral("06-01 09:00"));
    EXPECT_EQ(table->data(table->index(0, 1)).toString(), QStringLiteral("35 ㎍/㎥"));
    EXPECT_EQ(table->data(table->index(0, 1), Qt::DecorationRole).typeId(), QMetaType::QIcon);
    EXPECT_FALSE(table->data(table->index(0, 0), Qt::DecorationRole).isValid());
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("미세먼지"));
    // Korean text fits at the default size.
    for (QLabel *label : {ui.weatherTemperatureLabel, ui.captionFoodPoisoning, ui.captionCommonCold})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
}

// The view says how old the data are and why a section is old or empty; without a position,
// that and the way to set one.
TEST_F(GuiTest, PopoverSaysAgeReasonsAndMissingPosition)
{
    const QDateTime start(QDate(2021, 3, 5), QTime(14, 7));
    Clock::setFixed(start);
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    server.setReply(QStringLiteral("/data/2.5/weather"), Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))));
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/list"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    dashboard.refresh(PositionService::resolve());
    EXPECT_EQ(view.statusLineLabel()->text(), QStringLiteral("갱신 중…"));
    EXPECT_FALSE(view.ui().reloadButton->isEnabled());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { return view.ui().reloadButton->isEnabled(); }));
    EXPECT_EQ(view.statusLineLabel()->text(), QStringLiteral("14:07 갱신 · 방금"));
    // Water never had data: its reason instead of an empty table.
    EXPECT_FALSE(view.sectionLineLabel(QStringLiteral("water"))->isHidden());
    EXPECT_EQ(view.sectionLineLabel(QStringLiteral("water"))->text(), QStringLiteral("오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다"));
    EXPECT_TRUE(view.ui().waterTableView->isHidden());
    EXPECT_TRUE(view.sectionLineLabel(QStringLiteral("weather"))->isHidden());

    // Three hours on, the weather service is down: its values stay, dimmed, with the reason.
    Clock::setFixed(start.addSecs(3 * 3600));
    server.setReply(QStringLiteral("/data/2.5/weather"), Reply::empty(503));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(view.sectionLineLabel(QStringLiteral("weather"))->text(), QStringLiteral("서비스가 오류로 응답했습니다 · 3시간 전 자료"));
    EXPECT_TRUE(view.isSectionDimmed(QStringLiteral("weather")));
    EXPECT_FALSE(view.ui().weatherStatusStackView->isHidden());
    EXPECT_EQ(view.ui().weatherTemperatureLabel->text(), QStringLiteral("21.0 ℃"));
    EXPECT_TRUE(view.ui().tablesTabWidget->tabText(2).startsWith(QStringLiteral("⚠")));
    // Old rows are drawn in the placeholder colour.
    dashboard.model().setSectionFromCache(QStringLiteral("air"), start.toUTC());
    AirTableModel::Item row;
    dashboard.airTable().setItems({row});
    const QAbstractItemModel *dust = view.ui().airDustMeasuringTableView->model();
    EXPECT_TRUE(view.isSectionDimmed(QStringLiteral("air")));
    const QColor dimmed = dust->data(dust->index(0, 1), Qt::ForegroundRole).value<QBrush>().color();
    const QColor text = QGuiApplication::palette().color(QPalette::Text), base = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_EQ(dimmed.alpha(), 255);
    EXPECT_GT(std::abs(dimmed.lightness() - text.lightness()), 40);
    EXPECT_GT(std::abs(dimmed.lightness() - base.lightness()), 40);

    // No position: nothing asked for, the banner and its button to the settings.
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QString());
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 0.0);
    SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 0.0);
    server.clearRequests();
    EXPECT_FALSE(dashboard.refresh(PositionService::resolve()));
    EXPECT_FALSE(view.positionBanner()->isHidden());
    EXPECT_TRUE(view.positionLabel()->text().startsWith(QStringLiteral("위치를 알 수 없습니다")));
    QSignalSpy settings(&view, &DashboardWindow::settingsRequested);
    view.positionButton()->click();
    EXPECT_EQ(settings.size(), 1);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty());
    Clock::release();
}

// A health row whose index failed says why under itself and greys its old values; when every
// row shown failed for one reason, it is said once for the section. The settings' switches
// store at once.
TEST_F(GuiTest, HealthRowsSayWhyTheyFailed)
{
    const QDateTime start(QDate(2026, 12, 13), QTime(14, 7));
    Clock::setFixed(start);
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    DashboardModel &model = dashboard.model();
    for (const HealthRow &row : healthRows()) {
        const bool pollen = row.live && *row.live != living::Index::UV;
        for (const char *day : {"Today", "Tomorrow", "After"}) {
            model.setText(row.prefix + QLatin1String(day) + QStringLiteral("Label"), QStringLiteral("[오늘] 보통"));
            model.setHidden(row.prefix + QLatin1String(day) + QStringLiteral("Label"), pollen); // December
        }
        model.rowSucceeded(row.prefix, start.toUTC());
    }
    model.sectionSucceeded(QStringLiteral("health"), start.toUTC());
    const auto cellsHidden = [&](const QString &prefix) {
        return view.findChild<QWidget *>(prefix + QStringLiteral("Caption"))->isHidden()
               && view.findChild<QWidget *>(prefix + QStringLiteral("InfoButton"))->isHidden()
               && view.findChild<QWidget *>(prefix + QStringLiteral("TodayImageView"))->isHidden();
    };
    EXPECT_TRUE(cellsHidden(QStringLiteral("oakPollen")));
    EXPECT_FALSE(view.findChild<QWidget *>(QStringLiteral("uvIndexInfoButton"))->isHidden());

    Clock::setFixed(start.addSecs(2 * 3600));
    services::Failure down;
    down.kind = services::Failure::Kind::HttpStatus;
    down.service = QStringLiteral("UVIndex");
    down.reason = QStringLiteral("서비스가 오류로 응답했습니다");
    model.rowFailed(QStringLiteral("uvIndex"), down);
    EXPECT_FALSE(view.healthRowLineLabel(QStringLiteral("uvIndex"))->isHidden());
    EXPECT_EQ(view.healthRowLineLabel(QStringLiteral("uvIndex"))->text(), QStringLiteral("서비스가 오류로 응답했습니다 · 2시간 전 자료"));
    EXPECT_FALSE(view.findChild<QLabel *>(QStringLiteral("uvIndexTodayLabel"))->isEnabled());
    EXPECT_TRUE(view.findChild<QLabel *>(QStringLiteral("commonColdTodayLabel"))->isEnabled());
    EXPECT_TRUE(view.healthRowLineLabel(QStringLiteral("commonCold"))->isHidden());
    EXPECT_TRUE(view.sectionLineLabel(QStringLiteral("health"))->text().isEmpty());

    // Every row shown fails alike (the pollens, hidden, do not count): one line for the section.
    for (const char *prefix : {"foodPoisoning", "commonCold"}) {
        services::Failure same = down;
        same.service = QString::fromLatin1(prefix);
        model.rowFailed(QString::fromLatin1(prefix), same);
    }
    EXPECT_EQ(view.sectionLineLabel(QStringLiteral("health"))->text(), QStringLiteral("서비스가 오류로 응답했습니다 · 2시간 전 자료"));
    for (const char *prefix : {"foodPoisoning", "commonCold", "uvIndex"})
        EXPECT_TRUE(view.healthRowLineLabel(QString::fromLatin1(prefix))->isHidden()) << prefix;

    // Some rows fail alike and one does not: the shared reason once, naming the rows; a row
    // with a reason of its own keeps its line.
    model.rowSucceeded(QStringLiteral("foodPoisoning"), start.addSecs(2 * 3600).toUTC());
    services::Failure other = down;
    other.reason = QStringLiteral("서비스에 연결할 수 없습니다");
    model.rowFailed(QStringLiteral("commonCold"), other);
    for (const char *prefix : {"oakPollen", "pinePollen"}) {
        model.setHidden(QString::fromLatin1(prefix) + QStringLiteral("TodayLabel"), false); // in season
        services::Failure same = down;
        same.service = QString::fromLatin1(prefix);
        model.rowFailed(QString::fromLatin1(prefix), same);
    }
    EXPECT_EQ(view.sectionLineLabel(QStringLiteral("health"))->text(),
              QStringLiteral("자외선지수, 꽃가루 (참나무), 꽃가루 (소나무): 서비스가 오류로 응답했습니다 · 2시간 전 자료"));
    for (const char *prefix : {"foodPoisoning", "uvIndex", "oakPollen", "pinePollen"})
        EXPECT_TRUE(view.healthRowLineLabel(QString::fromLatin1(prefix))->isHidden()) << prefix;
    EXPECT_FALSE(view.healthRowLineLabel(QStringLiteral("commonCold"))->isHidden());
    // The section's own failure is the line; rows failing alike add nothing.
    model.sectionFailed(QStringLiteral("health"), down);
    EXPECT_TRUE(view.sectionLineLabel(QStringLiteral("health"))->text().startsWith(QStringLiteral("서비스가 오류로 응답했습니다")));
    for (const char *prefix : {"uvIndex", "oakPollen", "pinePollen"})
        EXPECT_TRUE(view.healthRowLineLabel(QString::fromLatin1(prefix))->isHidden()) << prefix;
    model.sectionSucceeded(QStringLiteral("health"), start.addSecs(2 * 3600).toUTC());
    for (const char *prefix : {"oakPollen", "pinePollen"})
        model.setHidden(QString::fromLatin1(prefix) + QStringLiteral("TodayLabel"), true);

    // Hidden in the settings: the row takes no room, its reason neither.
    model.setHidden(QStringLiteral("uvIndexTodayLabel"), true);
    EXPECT_TRUE(cellsHidden(QStringLiteral("uvIndex")));
    EXPECT_TRUE(view.healthRowLineLabel(QStringLiteral("uvIndex"))->isHidden());

    SettingsDialog settings;
    QSignalSpy changed(&settings, &SettingsDialog::healthRowsChanged);
    auto *food = settings.findChild<QCheckBox *>(QStringLiteral("foodPoisoningShownCheck"));
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->isChecked());
    food->click();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(SettingsStore::shared().booleanValue(SV_HEALTH_FOOD_POISONING_SHOWN_KEY));
    Clock::release();
}

// Without keys the first refresh names the missing ones above the sections; with them the
// notice goes away. (Without OpenWeatherMap's key alone nothing is missing: the weather
// service's observation is the current weather.)
TEST_F(GuiTest, PopoverNoticeNamesMissingKeys)
{
    const ServiceConfig withKeys = ServiceConfig::current();
    ServiceConfig without = withKeys;
    without.portalServiceKey.clear();
    ServiceConfig::setCurrent(without);
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    Dashboard dashboard;
    RefreshScheduler scheduler(dashboard);
    DashboardWindow view(dashboard);
    view.setScheduler(&scheduler);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.ui().noticeLabel->isVisible(); }));
    EXPECT_EQ(view.ui().noticeLabel->text(), QStringLiteral("서비스 키 없음: 공공데이터포털 (설정에서 입력)"));
    ASSERT_TRUE(test::settle());
    ServiceConfig::setCurrent(withKeys);
    dashboard.reload();
    EXPECT_FALSE(view.ui().noticeLabel->isVisible());
    view.hide();
}

TEST_F(GuiTest, DetailButtonsOpenTheirScreensFilled)
{
    Dashboard dashboard;
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 3);
    MetalTableModel::Item a, b, c;
    a.stationCode = 3; a.value = 5.0; a.setSDate(QStringLiteral("20210305020000"));
    b.stationCode = 1; b.value = 9.0; b.setSDate(QStringLiteral("20210305020000"));
    c.stationCode = 3; c.value = 7.0; c.setSDate(QStringLiteral("20210305040000"));
    dashboard.metalTable().setItems({c, b, a});
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QList<AirTableModel::Item> rows;
    for (const int hour : {13, 12}) {
        AirTableModel::Item row;
        row.setDataTime(today + QStringLiteral(" %1:00").arg(hour));
        row.pm10Value = hour * 2;
        row.pm25Value = hour;
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Value, true);
        rows << row;
    }
    dashboard.airTable().setItems(rows);

    DashboardWindow view(dashboard);
    view.show();
    auto &ui = view.ui();
    const auto press = [&](QAbstractButton *button) {
        closeTopLevels();
        button->click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };

    press(ui.foodPoisoningInfoButton);
    auto infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0]->ui().titleLabel->text(), QStringLiteral("식중독지수"));
    const auto &steps = infos[0]->addtionData().items();
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0].stepValue, QStringLiteral("위험"));
    EXPECT_EQ(steps[0].indexRangeValue, QStringLiteral("86 이상"));
    EXPECT_EQ(steps[0].stepImage, DotImage(StatusDot::Unavailable));
    EXPECT_EQ(steps[1].indexRangeValue, QStringLiteral("71 이상 86 미만"));
    EXPECT_EQ(steps[2].stepImage, DotImage(StatusDot::None));
    EXPECT_EQ(steps[3].stepValue, QStringLiteral("관심"));
    EXPECT_TRUE(steps[0].respondValue.startsWith(QStringLiteral("\uF8FF ")));
    EXPECT_EQ(steps[0].respondValue.count(QLatin1Char('\n')), 2);
    EXPECT_FALSE(steps[0].respondValue.endsWith(QLatin1Char('\n')));
    QCoreApplication::processEvents();
    // At most as wide as the screen; the advice takes the width left and wraps.
    const auto fitsItsScreen = [](IndexDetailDialog *info) {
        const QRect available = info->screen()->availableGeometry();
        QTableView *table = info->ui().stepInformationTableView;
        const QHeaderView *header = table->horizontalHeader();
        return info->frameGeometry().width() <= available.width() && info->frameGeometry().height() <= available.height()
               && header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) <= table->viewport()->width()
               && header->sectionSize(2) > 200 && !table->horizontalScrollBar()->isVisible();
    };
    EXPECT_TRUE(fitsItsScreen(infos[0]));

    press(ui.commonColdInfoButton);
    infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0]->ui().titleLabel->text(), QStringLiteral("감기가능지수"));
    QStringList names;
    for (const auto &step : infos[0]->addtionData().items()) {
        names << step.stepValue;
        EXPECT_EQ(step.indexRangeValue, QStringLiteral("N/A"));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("매우위험"), QStringLiteral("높음"), QStringLiteral("보통"), QStringLiteral("낮음")}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fitsItsScreen(infos[0]));

    // The live rows' screens: each level with the range, dot and name the dashboard's row gives
    // for the values in that range.
    const auto uvButton = view.findChild<QToolButton *>(QStringLiteral("uvIndexInfoButton"));
    ASSERT_TRUE(uvButton);
    press(uvButton);
    infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0]->ui().titleLabel->text(), QStringLiteral("자외선지수"));
    const std::pair<qint64, const char *> uvSteps[] = {{11, "11 이상"}, {8, "8 이상 11 미만"}, {6, "6 이상 8 미만"}, {3, "3 이상 6 미만"}, {0, "3 미만"}};
    ASSERT_EQ(infos[0]->addtionData().items().size(), qsizetype(std::size(uvSteps)));
    for (std::size_t i = 0; i < std::size(uvSteps); ++i) {
        const auto &step = infos[0]->addtionData().items()[qsizetype(i)];
        const auto [name, dot] = sections::uvLevel(uvSteps[i].first);
        EXPECT_EQ(step.stepValue, name) << i;
        EXPECT_EQ(step.stepImage, DotImage(dot)) << i;
        EXPECT_EQ(step.indexRangeValue, QString::fromUtf8(uvSteps[i].second)) << i;
        EXPECT_TRUE(step.respondValue.startsWith(QStringLiteral("\uF8FF "))) << i;
    }
    for (const char *pollen : {"oakPollen", "pinePollen", "weedsPollen"}) {
        const auto button = view.findChild<QToolButton *>(QLatin1String(pollen) + QStringLiteral("InfoButton"));
        ASSERT_TRUE(button) << pollen;
        press(button);
        infos = topLevel<IndexDetailDialog>();
        ASSERT_EQ(infos.size(), 1) << pollen;
        EXPECT_TRUE(infos[0]->ui().titleLabel->text().startsWith(QStringLiteral("꽃가루농도위험지수 ("))) << pollen;
        const auto &items = infos[0]->addtionData().items();
        ASSERT_EQ(items.size(), 4) << pollen;
        for (const auto &step : items) {
            const auto [name, dot] = sections::pollenLevel(step.indexRangeValue.toLongLong());
            EXPECT_EQ(step.stepValue, name) << pollen;
            EXPECT_EQ(step.stepImage, DotImage(dot)) << pollen;
        }
    }
    EXPECT_TRUE(infos[0]->ui().informationLabel->text().contains(QStringLiteral("8월부터 10월까지")));

    press(ui.airMetalChartButton);
    auto charts = topLevel<ChartDialog>();
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts[0]->ui().titleLabel->text(), QStringLiteral("중금속 대기정보 - 납 [Lead, Pb]"));
    EXPECT_EQ(charts[0]->ui().topChartBox->title(), QStringLiteral("납 (Pb) · ng/㎥ · ") + MetalTableModel::getMeasureStation(3));
    ASSERT_EQ(charts[0]->drawnValues(false).size(), 2);
    EXPECT_EQ(charts[0]->drawnValues(false)[0].y(), 5.0); // station 3 only, reversed
    EXPECT_EQ(charts[0]->drawnValues(false)[1].y(), 7.0);
    EXPECT_FALSE(charts[0]->ui().bottomChartBox->isVisible()); // the lower box is left alone
    EXPECT_TRUE(charts[0]->ui().bottomChartBox->title().isEmpty());

    press(ui.airDustChartButton);
    charts = topLevel<ChartDialog>();
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts[0]->ui().titleLabel->text(), QStringLiteral("대기오염 측정정보"));
    // Its window is named after it, and a close button sits in its corner.
    EXPECT_EQ(charts[0]->windowTitle(), QStringLiteral("대기오염 측정정보"));
    ASSERT_TRUE(charts[0]->closeButton());
    EXPECT_TRUE(charts[0]->closeButton()->isVisible());
    EXPECT_GT(charts[0]->closeButton()->x(), charts[0]->width() / 2);
    EXPECT_TRUE(charts[0]->ui().bottomChartBox->isVisible());
    EXPECT_EQ(charts[0]->drawnValues(false), dashboard.airTable().getTodayMeasureValues(true));
    EXPECT_EQ(charts[0]->drawnValues(true), dashboard.airTable().getTodayMeasureValues(false));
    EXPECT_EQ(charts[0]->drawnValues(false).first().y(), 24.0);
    EXPECT_EQ(charts[0]->ui().bottomChartView->chart()->series().size(), 3);
    EXPECT_EQ(charts[0]->ui().topChartBox->title(), QStringLiteral("미세먼지 (PM10) · ㎍/㎥"));
    EXPECT_EQ(charts[0]->ui().bottomChartBox->title(), QStringLiteral("초미세먼지 (PM2.5) · ㎍/㎥"));
    // Hovering a point says its time and value (scripts/screens-e2e.sh moves a real pointer).
    const QPointF first = charts[0]->drawnValues(false).first();
    charts[0]->hoverPoint(first, true, false);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), transformTimeInterval(first.x()) + QStringLiteral(" · 24 ㎍/㎥"));
    charts[0]->hoverPoint(first, false, false);
    EXPECT_EQ(ChartDialog::hoverText(QPointF(first.x(), 5.25), QStringLiteral("ng/m3")),
              transformTimeInterval(first.x()) + QStringLiteral(" · 5.250 ng/m3"));

    // Any other tag: one line, nothing opens.
    closeTopLevels();
    log->clear();
    QPushButton stray;
    view.showAdditionInfoAction(&stray);
    QCoreApplication::processEvents();
    EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[PopOverViewController] Error, Invaild NSButton Tag.")});
    EXPECT_TRUE(topLevel<IndexDetailDialog>().isEmpty());
    EXPECT_TRUE(topLevel<ChartDialog>().isEmpty());
}

TEST_F(GuiTest, ChartAxisShowsTimesOfDay)
{
    const QDateTime start(QDate(2021, 3, 5), QTime(0, 0));
    const auto ticks = ChartDialog::timeAxisTicks(double(start.toSecsSinceEpoch()), double(start.addSecs(18 * 3600).toSecsSinceEpoch()));
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.first().second, QStringLiteral("00:00"));
    EXPECT_EQ(ticks.last().second, QStringLiteral("18:00"));
    // 08:00 UTC is 17:00 in Korea.
    const double eight = double(QDateTime(QDate(2021, 3, 5), QTime(8, 0), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(ChartDialog::timeAxisTicks(eight, eight + 3600).first().second, QStringLiteral("17:00"));

}

// A chart reads on its own: its title, values on the left in the unit, straight segments
// through the measurements (never below them), the standard as a dashed line named in the
// legend, and "자료 없음" when there is nothing to draw.
TEST_F(GuiTest, ChartsShowValuesUnitsAndTheStandard)
{
    const double t0 = double(QDateTime(QDate(2026, 12, 14), QTime(9, 0)).toSecsSinceEpoch());
    sections::ChartLine pm25{QStringLiteral("pm25"), QStringLiteral("초미세먼지 [PM2.5]"),
                             {{t0 + 7200, 30}, {t0, 12}, {t0 + 3600, 48}}, QStringLiteral("초미세먼지 (PM2.5) · ㎍/㎥"),
                             {35.0, QStringLiteral("24시간 기준 35 ㎍/㎥")}, {}};
    ChartDialog chart;
    chart.setChartInformation(true);
    chart.setLineChart(pm25, pm25.title, Qt::blue, false);
    EXPECT_EQ(chart.ui().topChartBox->title(), QStringLiteral("초미세먼지 (PM2.5) · ㎍/㎥"));
    QChart *drawn = chart.ui().topChartView->chart();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->title().isEmpty());
    const auto *area = qobject_cast<QAreaSeries *>(drawn->series().value(0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->name(), QStringLiteral("초미세먼지 [PM2.5]"));
    // Exactly the measurements, in time order: no point of the line lies below them.
    EXPECT_EQ(area->upperSeries()->points(), (QList<QPointF>{{t0, 12}, {t0 + 3600, 48}, {t0 + 7200, 30}}));
    const auto *standard = qobject_cast<QLineSeries *>(drawn->series().value(1));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->name(), QStringLiteral("24시간 기준 35 ㎍/㎥"));
    EXPECT_EQ(standard->pen().style(), Qt::DashLine);
    EXPECT_EQ(standard->points().first().y(), 35.0);
    const auto axes = drawn->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const auto *values = qobject_cast<QValueAxis *>(axes.first());
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->labelsVisible());
    EXPECT_EQ(values->titleText(), QStringLiteral("㎍/㎥"));
    EXPECT_GE(values->max(), 48.0);

    sections::ChartLine empty = pm25;
    empty.points.clear();
    chart.setLineChart(empty, empty.title, Qt::blue, true);
    EXPECT_EQ(chart.ui().bottomChartView->chart()->title(), QStringLiteral("자료 없음"));
}

// The facility list is slow without a facility code: the list waits and says so, then shows
// what came, or why nothing came, and offers the reload again.
TEST_F(GuiTest, FacilityListWaitsAndSaysWhyItFailed)
{
    const QString path = QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist");
    const QByteArray list = test::fixture(QStringLiteral("portal/fcltylist.json"));
    server.setReply(path, Reply::json(list).delayedBy(400));
    SettingsDialog screen;
    auto &ui = screen.ui();
    EXPECT_TRUE(screen.isLoadingWaterFacilities());
    EXPECT_FALSE(ui.waterFacilityButton->isEnabled());
    EXPECT_FALSE(ui.reloadWaterButton->isEnabled());
    EXPECT_FALSE(ui.waterFacilityStatusLabel->isHidden());
    EXPECT_TRUE(ui.waterFacilityStatusLabel->text().contains(QStringLiteral("불러오는 중")));
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isLoadingWaterFacilities(); }));
    EXPECT_TRUE(ui.waterFacilityButton->isEnabled());
    EXPECT_TRUE(ui.reloadWaterButton->isEnabled());
    EXPECT_TRUE(ui.waterFacilityStatusLabel->isHidden());
    EXPECT_EQ(ui.waterFacilityButton->count(), 2);

    struct Case {
        const char *name;
        Reply reply;
        const char *reason;
    };
    const Case cases[] = {
        {"daily limit", Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), "오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다"},
        {"provider down", Reply::empty(503), nullptr},
        {"an empty list", Reply::json(test::fixture(QStringLiteral("portal/waterquality-empty.json"))), nullptr},
    };
    for (const Case &c : cases) {
        services::quota::reset(); // each case on a day of its own: the daily limit holds until midnight
        server.setReply(path, c.reply);
        ui.reloadWaterButton->click();
        EXPECT_FALSE(ui.reloadWaterButton->isEnabled()) << c.name;
        ASSERT_TRUE(test::waitUntil([&] { return !screen.isLoadingWaterFacilities(); })) << c.name;
        EXPECT_TRUE(ui.reloadWaterButton->isEnabled()) << c.name;
        EXPECT_FALSE(ui.waterFacilityStatusLabel->isHidden()) << c.name;
        if (c.reason)
            EXPECT_TRUE(ui.waterFacilityStatusLabel->text().contains(QString::fromUtf8(c.reason))) << c.name;
        if (std::string_view(c.name) != "an empty list")
            EXPECT_EQ(ui.waterFacilityButton->count(), 2) << c.name << ": a failed reload keeps the list";
    }

    // Without a key nothing is sent, and the screen says what is missing at once.
    ServiceConfig config = ServiceConfig::current();
    config.portalServiceKey.clear();
    ServiceConfig::setCurrent(config);
    ui.reloadWaterButton->click();
    EXPECT_FALSE(screen.isLoadingWaterFacilities());
    EXPECT_FALSE(ui.waterFacilityStatusLabel->text().isEmpty());
    EXPECT_FALSE(ui.waterFacilityStatusLabel->text().contains(QStringLiteral("불러오는 중")));
}

// The key check in the settings: the button waits while it runs, then a list with a dot and
// the reason per service.
TEST_F(GuiTest, SettingsKeyCheckListsEachService)
{
    server.setReply(QStringLiteral("/data/2.5/weather"), Reply::json(test::fixture(QStringLiteral("openweather/error-401.json")), 401));
    server.setReply(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    SettingsDialog screen;
    auto &ui = screen.ui();
    EXPECT_TRUE(ui.keyCheckHintLabel->text().contains(QStringLiteral("서비스마다 요청 1건을 보냅니다")));
    EXPECT_TRUE(ui.keyCheckTableView->isHidden());
    ui.checkKeysButton->click();
    EXPECT_TRUE(screen.isCheckingKeys());
    EXPECT_FALSE(ui.checkKeysButton->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isCheckingKeys(); }));
    EXPECT_TRUE(ui.checkKeysButton->isEnabled());
    EXPECT_FALSE(ui.keyCheckTableView->isHidden());
    const auto &results = screen.keyCheckResults();
    ASSERT_EQ(results.rowCount(), 12);
    QStringList failing;
    for (int row = 0; row < results.rowCount(); ++row) {
        const Cell dot = *results.cell(QStringLiteral("COL_KEY_STATUS"), row);
        if (dot.dot == StatusDot::Unavailable)
            failing << results.cell(QStringLiteral("COL_KEY_RESULT"), row)->text;
        else
            EXPECT_EQ(dot.dot, StatusDot::Available);
    }
    EXPECT_EQ(failing, (QStringList{QStringLiteral("서비스 키가 올바르지 않습니다 (401)"), QStringLiteral("오늘 호출 한도를 넘었습니다 (22)")}));
    const QAbstractItemModel *shown = ui.keyCheckTableView->model();
    EXPECT_EQ(shown->data(shown->index(0, 0), Qt::DecorationRole).typeId(), QMetaType::QIcon);

    // A key typed and not saved is the one checked, and the screen says it is not saved.
    ui.portalKeyEdit->setText(QStringLiteral("TYPED-PORTAL-KEY"));
    server.clearRequests();
    ui.checkKeysButton->click();
    EXPECT_TRUE(ui.keysMessageLabel->text().contains(QStringLiteral("아직 저장하지 않았습니다")));
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isCheckingKeys(); }));
    const auto metal = server.requestsTo(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"));
    ASSERT_EQ(metal.size(), 1);
    EXPECT_TRUE(metal.front().query.contains("serviceKey=TYPED-PORTAL-KEY"));
    EXPECT_EQ(ServiceConfig::current().portalServiceKey, QString::fromLatin1(test::kPortalKey));

    // The demo's made-up keys are not checked.
    ServiceConfig demo = ServiceConfig::current();
    demo.demo = true;
    ServiceConfig::setCurrent(demo);
    SettingsDialog demoScreen;
    EXPECT_FALSE(demoScreen.ui().checkKeysButton->isEnabled());
}

TEST_F(GuiTest, SettingsStoreTheChoicesAndSelectThemAgain)
{
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist"), Reply::json(test::fixture(QStringLiteral("portal/fcltylist.json"))));
    SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, 60.0);
    {
        SettingsDialog screen;
        auto &ui = screen.ui();
        ASSERT_TRUE(test::settle());
        EXPECT_EQ(ui.refreshTimeButton->currentText(), QStringLiteral("1시간 주기로 정보를 갱신합니다."));
        EXPECT_EQ(ui.airFacilityButton->count(), 11);
        EXPECT_EQ(ui.airFacilityButton->itemText(10), QStringLiteral("충북권측정소"));
        EXPECT_EQ(ui.airFacilityButton->itemData(10).toInt(), 11);
        // Nothing stored: the station the dashboard's chart draws (7), not the first of the list.
        EXPECT_EQ(ui.airFacilityButton->currentData().toInt(), MetalMeasuring::rawValue(getMeasureMetalStationCode()));
        EXPECT_EQ(ui.airFacilityButton->currentData().toInt(), 7);
        ASSERT_EQ(ui.waterFacilityButton->count(), 2);

        log->clear();
        ui.airFacilityButton->setCurrentIndex(ui.airFacilityButton->findText(QStringLiteral("호남권측정소")));
        emit ui.airFacilityButton->activated(ui.airFacilityButton->currentIndex());
        ui.refreshTimeButton->setCurrentIndex(ui.refreshTimeButton->findText(QStringLiteral("6시간 주기로 정보를 갱신합니다.")));
        emit ui.refreshTimeButton->activated(ui.refreshTimeButton->currentIndex());
        ui.waterFacilityButton->setCurrentIndex(1);
        emit ui.waterFacilityButton->activated(1);
        EXPECT_EQ(SettingsStore::shared().integerValue(SV_STATION_AIR_DEFAULT_KEY), 3);
        EXPECT_EQ(SettingsStore::shared().doubleValue(SV_REFRESH_TIME_KEY), 360.0);
        EXPECT_EQ(SettingsStore::shared().integerValue(SV_STATION_WATER_DEFAULT_KEY), 334);
        EXPECT_EQ(log->messages(), (QStringList{QStringLiteral("[SettingViewController] Action, Save Default Air Facility. - 호남권측정소"),
                                                QStringLiteral("[SettingViewController] Action, Save Default Refresh Time. - 6시간 주기로 정보를 갱신합니다."),
                                                QStringLiteral("[SettingViewController] Action, Save Default Water Facility. - 구의정수장")}));

        // A reload brings the list back without selecting the stored choice.
        ui.reloadWaterButton->click();
        ASSERT_TRUE(test::settle());
        EXPECT_EQ(ui.waterFacilityButton->currentIndex(), 0);

        // Other tags are refused.
        QComboBox stray;
        stray.addItem(QStringLiteral("x"));
        log->clear();
        screen.selectPopUpButtonItem(&stray);
        EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[SettingViewController] Error, Invaild NSPopUpButton Tag.")});
    }
    SettingsDialog again;
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(again.ui().airFacilityButton->currentText(), QStringLiteral("호남권측정소"));
    EXPECT_EQ(again.ui().refreshTimeButton->currentText(), QStringLiteral("6시간 주기로 정보를 갱신합니다."));
    EXPECT_EQ(again.ui().waterFacilityButton->currentText(), QStringLiteral("구의정수장"));
    EXPECT_EQ(again.ui().licenseTableView->model()->rowCount(), 4);
    EXPECT_FALSE(again.ui().donateButton->isVisible() && ServiceConfig::current().donationUrl.isEmpty());
}

TEST_F(GuiTest, SettingsValidateTheFixedPositionAndSaveKeysPrivately)
{
    SettingsDialog screen;
    auto &ui = screen.ui();
    ui.fixedLocationRadio->setChecked(true);
    for (const auto &[lat, lon, stored] : {std::tuple{"north", "127", false}, std::tuple{"91", "127", false}, std::tuple{"0", "0", false},
                                           std::tuple{"35.1796", "129.0756", true}}) {
        ui.latitudeEdit->setText(QString::fromLatin1(lat));
        ui.longitudeEdit->setText(QString::fromLatin1(lon));
        screen.applyLocation();
        EXPECT_EQ(PositionService::fixedPosition().has_value(), stored) << lat;
        EXPECT_FALSE(ui.locationMessageLabel->text().isEmpty());
        if (QLatin1String(lat) == QLatin1String("0"))
            EXPECT_TRUE(ui.locationMessageLabel->text().startsWith(QStringLiteral("0, 0은 위치가 없다는 뜻"))) << ui.locationMessageLabel->text().toStdString();
    }
    EXPECT_EQ(PositionService::fixedPosition(), (Coordinate{35.1796, 129.0756}));
    // A position abroad is taken, with a warning.
    QSignalSpy applied(&screen, &SettingsDialog::positionApplied);
    ui.latitudeEdit->setText(QStringLiteral("48.8566"));
    ui.longitudeEdit->setText(QStringLiteral("2.3522"));
    screen.applyLocation();
    EXPECT_EQ(PositionService::fixedPosition(), (Coordinate{48.8566, 2.3522}));
    EXPECT_TRUE(ui.locationMessageLabel->text().contains(QStringLiteral("대한민국 밖")));
    EXPECT_EQ(applied.size(), 1);
    ui.automaticLocationRadio->setChecked(true);
    screen.applyLocation();
    EXPECT_FALSE(PositionService::fixedPosition());

    // Keys go to the owner-only configuration file and nowhere else; then they are put to work:
    // the facility list reloads and the dashboard is told.
    const QString path = ServiceConfig::defaultFilePath();
    ASSERT_TRUE(ServiceConfig::saveValues(path, {{QStringLiteral("portal_base_url"), server.baseUrl()},
                                                 {QStringLiteral("kakao_base_url"), server.baseUrl()},
                                                 {QStringLiteral("portal_service_key"), QString::fromLatin1(test::kPortalKey)}}));
    ASSERT_TRUE(test::settle());
    server.clearRequests();
    QSignalSpy saved(&screen, &SettingsDialog::keysSaved);
    log->clear();
    ui.kakaoKeyEdit->setText(QStringLiteral(" made-up-kakao-key-0001\n"));
    screen.saveKeys();
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(ui.keysMessageLabel->text().contains(QStringLiteral("공백은 지웠습니다")));
    EXPECT_TRUE(screen.isLoadingWaterFacilities());
    ASSERT_TRUE(test::settle());
    // The message is shown whole: as tall as its lines at the width it has.
    screen.show();
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(ui.keysMessageLabel->isVisible());
    EXPECT_GE(ui.keysMessageLabel->height(), ui.keysMessageLabel->heightForWidth(ui.keysMessageLabel->width()));
    EXPECT_GE(ui.keysMessageLabel->width(), ui.keysMessageLabel->fontMetrics().horizontalAdvance(QStringLiteral("저장했습니다.")));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist")).size(), 1);
    EXPECT_EQ(ServiceConfig::load(path).kakaoRestKey, QStringLiteral("made-up-kakao-key-0001"));
    EXPECT_EQ(QFile::permissions(path) & 0x0077, 0);
    EXPECT_TRUE(ui.kakaoKeyEdit->text().isEmpty());
    for (const QString &line : log->messages())
        EXPECT_FALSE(line.contains(QStringLiteral("made-up-kakao-key")));
    ui.portalKeyEdit->setText(QStringLiteral("has a blank"));
    screen.saveKeys();
    EXPECT_EQ(ServiceConfig::load(path).portalServiceKey, QString::fromLatin1(test::kPortalKey)); // unchanged
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(GuiTest, DownloadImage)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    server.setReply(QStringLiteral("/icon.png"), Reply::text(png, "image/png"));
    server.setReply(QStringLiteral("/page"), Reply::text("<html>not found</html>", "text/html", 404));
    server.setReply(QStringLiteral("/empty"), Reply::empty(200));

    CircleImageView view;
    Screen::downloadImage(server.baseUrl() + QStringLiteral("/icon.png"), &view);
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(view.pixmap().isNull());
    log->clear();
    Screen::downloadImage(server.baseUrl() + QStringLiteral("/empty"), &view);
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(view.pixmap().isNull()); // kept
    EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[BaseViewController] Error, Empty Download NSImage Data.")});
    // What is not a picture clears the picture, and says why: an error page, garbage.
    server.setReply(QStringLiteral("/garbage"), Reply::text("\x89PNG\r\n\x1a\nnot really", "image/png"));
    for (const char *path : {"/page", "/garbage"}) {
        Screen::downloadImage(server.baseUrl() + QLatin1String(path), &view);
        ASSERT_TRUE(test::settle());
        EXPECT_TRUE(view.pixmap().isNull()) << path;
        view.setPixmap(QPixmap::fromImage(image));
    }
    EXPECT_EQ(log->errors(), (QStringList{QStringLiteral("[BaseViewController] Error, Empty Download NSImage Data."),
                                          QStringLiteral("[BaseViewController] Error, Invalid Download NSImage Data."),
                                          QStringLiteral("[BaseViewController] Error, Invalid Download NSImage Data.")}));
    QStringList kinds;
    for (const services::Failure &failure : failures)
        kinds << services::Failure::kindName(failure.kind);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("decoding"), QStringLiteral("httpStatus"), QStringLiteral("decoding")}));

    CircleImageView fresh;
    EXPECT_EQ(fresh.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(fresh.borderColor().alpha(), 0);
    EXPECT_EQ(fresh.cornerRadius(), 8.0);
}

// Without an OpenWeatherMap key the current weather is the weather service's observation and
// says so; under it the next hours' strip and the three days; the chart button opens their chart.
TEST_F(GuiTest, WeatherFromTheObservationWithTheNextHoursAndDays)
{
    const QString kma = QStringLiteral("/1360000/VilageFcstInfoService_2.0/");
    server.setReply(kma + QStringLiteral("getUltraSrtNcst"), Reply::json(test::fixture(QStringLiteral("kma/ultra-srt-ncst.json"))));
    server.setReply(kma + QStringLiteral("getUltraSrtFcst"), Reply::json(test::fixture(QStringLiteral("kma/ultra-srt-fcst.json"))));
    server.setReply(kma + QStringLiteral("getVilageFcst"), Reply::json(test::fixture(QStringLiteral("kma/vilage-fcst.json"))));
    ServiceConfig config = ServiceConfig::current();
    config.openWeatherAppId.clear();
    ServiceConfig::setCurrent(config);
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul")));
    Dashboard dashboard;
    DashboardWindow view(dashboard);
    view.resize(720, 560);
    view.show();
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(view.ui().weatherTemperatureLabel->text(), QStringLiteral("-3.4 ℃"));
    EXPECT_EQ(view.ui().weatherSourceLabel->text(), QStringLiteral("기상청 관측 · 06시"));
    EXPECT_FALSE(view.ui().weatherStateImageView->pixmap().isNull()) << "our own icon, drawn without a download";
    EXPECT_TRUE(view.sectionLineLabel(QStringLiteral("weather"))->isHidden());
    WeatherStrip *strip = view.weatherStrip();
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isHidden());
    EXPECT_GE(strip->shownColumns(), 6);
    EXPECT_EQ(sections::hourText(strip->hours().first(), QDate(2026, 12, 13)), QStringLiteral("08시 구름많음 -1° 20%"));
    QStringList days;
    for (const QLabel *label : view.weatherForecastPanel()->findChildren<QLabel *>())
        days << label->text();
    EXPECT_TRUE(days.contains(QStringLiteral("내일"))) << days.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(days.contains(QStringLiteral("-7° / 5°"))) << days.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(view.weatherForecastReasons()->isHidden());

    // A forecast that fails says why under the strip, naming itself.
    server.setReply(kma + QStringLiteral("getVilageFcst"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(8, 15), QTimeZone("Asia/Seoul")));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(view.weatherForecastReasons()->isHidden());
    EXPECT_EQ(view.weatherForecastReasons()->text(), QStringLiteral("날씨 예보 (단기예보): 오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다 · 1시간 전 자료"));
    view.hide();
}
