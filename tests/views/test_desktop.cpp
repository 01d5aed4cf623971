// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop around the dashboard: the autostart entry, one instance per user and display, the
// real pointer over a chart, the windows on a small screen, and Wayland.
#include "location/PositionService.h"
#include "core/Clock.h"
#include "dashboard/PlaceReads.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "core/SettingsStore.h"
#include "dashboard/AlertPolicy.h"
#include "dashboard/WaybarLine.h"
#include "dashboard/TextPanel.h"
#include "views/AboutDialog.h"
#include "views/ChartDialog.h"
#include "views/IndexDetailDialog.h"
#include "views/TrayShell.h"
#include "dashboard/DashboardCache.h"
#include "views/Screen.h"
#include "views/Autostart.h"
#include "views/DashboardWindow.h"
#include "views/DesktopNotifier.h"
#include "views/SettingsDialog.h"
#include "views/SingleInstance.h"
#include "core/Paths.h"

#include "support/DashboardTestSupport.h"
#include "support/TestSupport.h"

#include "ui_ChartDialog.h"
#include "ui_DashboardWindow.h"
#include "ui_IndexDetailDialog.h"

#include <algorithm>
#include <memory>
#include <QApplication>
#include <QScopeGuard>
#include <QTimeZone>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QChart>
#include <QChartView>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;

// The autostart entry: written with this binary's path (quoted as the format asks), removed,
// and what the settings' box says follows the disk; a folder that cannot be written is said
// under the box.
TEST(Autostart, EntryWrittenRemovedAndUnwritableFolderSaid)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    test::TemporarySettings settings;
    const QString binary = QStringLiteral("/opt/my apps/so$rvel");
    EXPECT_FALSE(autostart::isEnabled());
    ASSERT_TRUE(autostart::setEnabled(true, binary));
    EXPECT_EQ(autostart::filePath(), home.filePath(QStringLiteral("autostart/kr.sorvel.Sorvel.desktop")));
    QFile entry(autostart::filePath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/my apps/so\\\\$rvel\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=kr.sorvel.Sorvel\n")));
    EXPECT_TRUE(autostart::isEnabled());
    ASSERT_TRUE(autostart::setEnabled(false, binary));
    EXPECT_FALSE(QFile::exists(autostart::filePath()));

    // Every path is written as the format reads it back (desktop-file-validate agrees, where it
    // is installed); a path with a line break, which would add keys, is refused.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const std::pair<const char *, const char *> paths[] = {
        {"/opt/100%/sorvel", "Exec=\"/opt/100%%/sorvel\""},
        {"/opt/back\\slash/sorvel", "Exec=\"/opt/back\\\\\\\\slash/sorvel\""},
        {"/opt/q\"uote/`x`/sorvel", "Exec=\"/opt/q\\\\\"uote/\\\\`x\\\\`/sorvel\""},
    };
    for (const auto &[path, exec] : paths) {
        const auto entryText = autostart::entryText(QString::fromUtf8(path));
        ASSERT_TRUE(entryText) << path;
        EXPECT_TRUE(entryText->split(QLatin1Char('\n')).contains(QString::fromUtf8(exec))) << path << "\n" << entryText->toStdString();
        EXPECT_FALSE(entryText->contains(QStringLiteral("DBusActivatable"))) << path; // the login runs this binary
        if (!validator.isEmpty()) {
            ASSERT_TRUE(autostart::setEnabled(true, QString::fromUtf8(path))) << path;
            QProcess validate;
            validate.start(validator, {autostart::filePath()});
            ASSERT_TRUE(validate.waitForFinished(10000));
            EXPECT_EQ(validate.exitCode(), 0) << path << ": " << validate.readAllStandardOutput().toStdString();
        }
    }
    for (const char *path : {"/opt/x\nHidden=true\n/sorvel", "/opt/\x1b[2J/sorvel"}) {
        EXPECT_FALSE(autostart::entryText(QString::fromUtf8(path))) << path;
        QString error;
        EXPECT_FALSE(autostart::setEnabled(true, QString::fromUtf8(path), &error)) << path;
        EXPECT_FALSE(error.isEmpty());
    }
    ASSERT_TRUE(autostart::setEnabled(false, binary));

    {
        SettingsDialog screen(test::providers());
        auto *box = screen.findChild<QCheckBox *>(QStringLiteral("autostartCheck"));
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(autostart::isEnabled());
        box->click();
        EXPECT_FALSE(autostart::isEnabled());

        // The folder is a file: nothing can be written there.
        ASSERT_TRUE(QDir(home.filePath(QStringLiteral("autostart"))).removeRecursively());
        QFile blocker(home.filePath(QStringLiteral("autostart")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        test::LogCapture log;
        box->click();
        EXPECT_FALSE(box->isChecked());
        auto *message = screen.findChild<QLabel *>(QStringLiteral("autostartMessageLabel"));
        EXPECT_FALSE(message->isHidden());
        EXPECT_TRUE(message->text().contains(home.filePath(QStringLiteral("autostart")))) << message->text().toStdString();
        EXPECT_EQ(log.errors().size(), 1);
    }
    qputenv("XDG_CONFIG_HOME", previous);
}

// The instance socket is trusted only in a folder nobody else can write to: the session's
// runtime folder when it is this user's and mode 0700, else a private folder of Sorvel's own
// (with one line when the session's was not fit).
TEST(SingleInstance, SocketOnlyInAPrivateFolder)
{
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::link(runtime, link));
    const auto mode = [](const QString &path, QFileDevice::Permissions permissions) { QFile::setPermissions(path, permissions); };
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions everyone = owner | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
    const struct {
        const char *name;
        QString folder;
        QFileDevice::Permissions permissions;
        bool used;
        int lines;
    } cases[] = {
        {"private", runtime, owner, true, 0},
        {"world-writable", runtime, everyone, false, 1},
        {"a link to a private folder", link, owner, false, 1},
        {"none", QString(), owner, false, 0},
    };
    for (const auto &c : cases) {
        mode(runtime, c.permissions);
        qputenv("XDG_RUNTIME_DIR", c.folder.toLocal8Bit());
        test::LogCapture log;
        const QString path = SingleInstance::socketPath();
        EXPECT_EQ(path.startsWith(c.folder + QLatin1Char('/')) && !c.folder.isEmpty(), c.used) << c.name << ": " << path.toStdString();
        ASSERT_FALSE(path.isEmpty()) << c.name;
        EXPECT_TRUE(isPrivateFolder(QFileInfo(path).absolutePath())) << c.name;
        EXPECT_EQ(log.errors().size(), c.lines) << c.name;
    }
    qputenv("XDG_RUNTIME_DIR", previous);
}

// Without a runtime folder the socket goes to a private folder of ours in the temporary folder.
// What stands there already is used only when it is that folder: a link (another user's, to a
// folder of theirs) is neither followed nor has its target's mode changed; a folder with other
// rights is left as it is.
TEST(SingleInstance, TheTemporaryFallbackFollowsNothing)
{
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray previousTmp = qgetenv("TMPDIR");
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const QString target = dir.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(tmp) && QDir().mkpath(target));
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(target, open));
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", tmp.toLocal8Bit());
    const QString fallback = tmp + QStringLiteral("/sorvel-runtime-") + QString::number(::getuid());

    ASSERT_TRUE(QFile::link(target, fallback));
    EXPECT_TRUE(SingleInstance::socketPath().isEmpty());
    EXPECT_EQ(QFileInfo(target).permissions() & open, open) << "the link's target keeps its mode";
    EXPECT_TRUE(QFileInfo(fallback).isSymLink());

    ASSERT_TRUE(QFile::remove(fallback));
    ASSERT_TRUE(QDir().mkdir(fallback));
    ASSERT_TRUE(QFile::setPermissions(fallback, open));
    EXPECT_TRUE(SingleInstance::socketPath().isEmpty());
    EXPECT_EQ(QFileInfo(fallback).permissions() & open, open);

    ASSERT_TRUE(QDir().rmdir(fallback));
    const QString path = SingleInstance::socketPath();
    EXPECT_TRUE(path.startsWith(fallback + QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(isPrivateFolder(fallback));

    qputenv("XDG_RUNTIME_DIR", previousRuntime);
    if (previousTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTmp);
}

// A live instance keeps its socket even while it is too busy to answer: a later start neither
// takes the socket over nor runs beside it, and its request is served once the first gets to it.
TEST(SingleInstance, ABusyInstanceIsAskedNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorvel-test.socket"));
    auto first = std::make_unique<SingleInstance>();
    ASSERT_TRUE(first->listen(path));
    int shown = 0;
    QObject::connect(first.get(), &SingleInstance::showRequested, [&shown] { ++shown; });

    // No event loop runs here, so the first one cannot answer: it is busy.
    EXPECT_EQ(SingleInstance::handOver(path, 300), SingleInstance::HandOver::Asked);
    SingleInstance second;
    QString error;
    EXPECT_FALSE(second.listen(path, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(first->isListening());
    QTRY_COMPARE(shown, 1);

    // Once it is gone, the next start takes the socket (a crash's leftover file included).
    first.reset();
    EXPECT_EQ(SingleInstance::handOver(path, 300), SingleInstance::HandOver::NoInstance);
    EXPECT_TRUE(second.listen(path, &error)) << error.toStdString();
}

// A real pointer on a chart point (xdotool on Xvfb, from scripts/screens-e2e.sh): the point's
// time and value in a tooltip; moved away, the tooltip goes.
TEST(Pointer, ChartPointShowsItsTimeAndValue)
{
    if (qEnvironmentVariable("SORVEL_TEST_SCREENS") != QLatin1String("1") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "run by scripts/screens-e2e.sh, on Xvfb with xdotool";
    const double t0 = double(QDateTime(QDate(2026, 12, 14), QTime(9, 0)).toSecsSinceEpoch());
    charts::ChartLine pm10{QStringLiteral("pm10"), QStringLiteral("미세먼지 [PM10]"), {{t0, 38}, {t0 + 3600, 64}, {t0 + 7200, 51}},
                             QStringLiteral("미세먼지 (PM10) · ㎍/㎥"), {100.0, QStringLiteral("24시간 기준 100 ㎍/㎥")}, {}};
    ChartDialog chart;
    chart.setInformation(charts::ChartKind::AirPollution);
    chart.setLineChart(pm10, pm10.title, Qt::blue, false);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QTest::qWait(300);
    QChartView *view = chart.ui().topChartView;
    const QPointF point(t0 + 3600, 64);
    const QPoint at = view->viewport()->mapToGlobal(view->mapFromScene(view->chart()->mapToPosition(point, view->chart()->series().first())));
    const auto moveTo = [](const QPoint &p) {
        return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}) == 0;
    };
    ASSERT_TRUE(moveTo(at + QPoint(2, 1)));
    ASSERT_TRUE(test::waitUntil([] { return QToolTip::isVisible(); }, 3000)) << "no tooltip at " << at.x() << "," << at.y();
    EXPECT_EQ(QToolTip::text(), transformTimeInterval(point.x()) + QStringLiteral(" · 64 ㎍/㎥"));
    // Resting on the point: the readout stays (Qt's own tooltip request at rest once hid it).
    QTest::qWait(3000);
    EXPECT_TRUE(QToolTip::isVisible()) << "the readout went while the pointer rested on its point";
    EXPECT_EQ(QToolTip::text(), transformTimeInterval(point.x()) + QStringLiteral(" · 64 ㎍/㎥"));
    if (const QString shots = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QTest::qWait(300);
        const QRect frame = chart.frameGeometry().united(QRect(at, QSize(220, 60)));
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(shots + QStringLiteral("/chart-air-pointer.png"));
    }
    ASSERT_TRUE(moveTo(at + QPoint(0, 60)));
    EXPECT_TRUE(test::waitUntil([] { return !QToolTip::isVisible(); }, 3000));
}

namespace {

bool movePointer(const QPoint &p)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}) == 0;
}

bool clickAt(QWidget *widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return movePointer(centre) && QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

// The button of a tab not shown: its tab first; and scrolled to, where the screen is too small
// for the whole dashboard.
void bringIntoView(DashboardWindow &view, QAbstractButton *button)
{
    if (auto *tabs = view.findChild<QTabWidget *>(); tabs && !button->isVisible()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(button))
                tabs->setCurrentIndex(i);
        }
        QTest::qWait(200);
    }
    if (auto *sections = view.findChild<QScrollArea *>(QStringLiteral("dashboardSections")))
        sections->ensureWidgetVisible(button);
    QTest::qWait(100);
}

// The shell with a tray or without, on the demo's data once its first refresh is over (a loaded
// machine takes its time).
bool launchOnTheDemo(TrayShell &shell, bool tray)
{
    shell.setTrayAvailability([tray] { return tray; });
    shell.setTrayRetry(1, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    return (launched.count() == 1 || launched.wait(3000)) && shell.startDemo()
           && test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 20000);
}

ChartDialog *shownChart()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *chart = qobject_cast<ChartDialog *>(w); chart && chart->isVisible())
            return chart;
    }
    return nullptr;
}

} // namespace

// The path a person takes: the dashboard opened (the tray's popup, and the window without a
// tray), a chart button clicked with the real pointer, and the pointer on a point of each of
// the three charts: the point's time and value in a tooltip.
TEST(Pointer, ChartPointsFromTheDashboardShowTheirTimeAndValue)
{
    if (qEnvironmentVariable("SORVEL_TEST_SCREENS") != QLatin1String("1") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "run by scripts/screens-e2e.sh, on Xvfb with xdotool";
    test::TemporarySettings settings;
    const QString shots = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR");
    // One fixed morning of the demo, whatever the hour the test runs at: its advisories come in
    // at 10:00 on some days, and their banner would make the dashboard taller than 1024×600.
    Clock::setFixed(QDateTime(QDate(2026, 12, 20), QTime(9, 20), QTimeZone("Asia/Seoul")));
    const auto realClock = qScopeGuard([] { Clock::release(); });
    for (const bool tray : {true, false}) {
        TrayShell shell(ServiceConfig::current());
        ASSERT_TRUE(launchOnTheDemo(shell, tray));
        // Under a tray host, the icon clicked as a person does.
        if (tray && shell.trayIcon() && shell.trayIcon()->geometry().isValid() && !shell.isDashboardShown()) {
            const QRect icon = shell.trayIcon()->geometry();
            movePointer(icon.center());
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
            test::waitUntil([&] { return shell.isDashboardShown(); }, 3000);
        }
        if (!shell.isDashboardShown())
            shell.toggleDashboard();
        DashboardWindow &view = *shell.dashboardWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(300);
        QList<QAbstractButton *> buttons = view.detailCharts().keys();
        std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->objectName() < b->objectName(); });
        for (QAbstractButton *button : buttons) {
            const std::string name = button->objectName().toStdString() + (tray ? " (popup)" : " (window)");
            bringIntoView(view, button);
            ASSERT_TRUE(button->isVisible()) << name;
            ASSERT_TRUE(clickAt(button)) << name;
            ASSERT_TRUE(test::waitUntil([] { return shownChart() != nullptr; }, 3000)) << name;
            ChartDialog *chart = shownChart();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(chart)) << name;
            QTest::qWait(400);
            QChartView *chartView = chart->ui().topChartView;
            const QList<QPointF> &values = chart->drawnValues(false);
            ASSERT_GE(values.size(), 2) << name;
            const QPointF point = values[values.size() / 2];
            const QPoint at = chartView->viewport()->mapToGlobal(
                chartView->mapFromScene(chartView->chart()->mapToPosition(point, chartView->chart()->series().first())));
            ASSERT_TRUE(movePointer(at + QPoint(1, 1))) << name;
            EXPECT_TRUE(test::waitUntil([] { return QToolTip::isVisible(); }, 3000)) << name << ": no tooltip at " << at.x() << "," << at.y();
            EXPECT_TRUE(QToolTip::text().contains(QStringLiteral(" · "))) << name << ": " << QToolTip::text().toStdString();
            // Resting there, it stays (on the first chart of each way of opening the dashboard).
            if (button == buttons.first()) {
                const QString readout = QToolTip::text();
                QTest::qWait(3000);
                EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == readout) << name << ": the readout went while the pointer rested";
            }
            if (!shots.isEmpty() && tray) {
                QTest::qWait(300);
                const QRect frame = chart->frameGeometry().united(QRect(at, QSize(220, 60)));
                QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .save(shots + QStringLiteral("/hover-") + button->objectName() + QStringLiteral(".png"));
            }
            chart->close();
            QTest::qWait(200);
            if (tray && !shell.isDashboardShown())
                shell.toggleDashboard();
            QTest::qWait(200);
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QTest::qWait(100);
    }
}

// Every window and popup inside the screen it opens on (scripts/screens-e2e.sh runs this on
// Xvfb at 1024×600 and at 1920×1080 with QT_SCALE_FACTOR=2, where the screen is 960×540).
TEST(Screens, EveryWindowFitsTheScreen)
{
    if (qEnvironmentVariable("SORVEL_TEST_SCREENS") != QLatin1String("1"))
        GTEST_SKIP() << "run by scripts/screens-e2e.sh, on Xvfb";
    test::TemporarySettings settings;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const auto inside = [&](QWidget *window) {
        QTest::qWait(200);
        const QRect frame = window->frameGeometry();
        return available.contains(frame) ? ::testing::AssertionSuccess()
                                         : ::testing::AssertionFailure() << window->objectName().toStdString() << " at " << frame.x() << ","
                                                                         << frame.y() << " " << frame.width() << "x" << frame.height()
                                                                         << " outside " << available.width() << "x" << available.height();
    };
    const QString shots = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR");

    // The dashboard opened from an icon at the top right, and the same without a tray.
    {
        TrayShell shell(ServiceConfig::current());
        shell.setTrayAvailability([] { return true; });
        QSignalSpy launched(&shell, &TrayShell::launched);
        shell.launch();
        ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
        if (!shell.isDashboardShown()) // a first start without keys opens it by itself
            shell.toggleDashboard();
        ASSERT_TRUE(shell.isDashboardShown());
        EXPECT_TRUE(inside(shell.dashboardWindow()));
        EXPECT_GT(shell.dashboardWindow()->frameGeometry().top(), available.top()); // below the icon's strip

        DashboardWindow &view = *shell.dashboardWindow();
        // Each health row's "설명" screen, and the two chart screens.
        QList<QAbstractButton *> detailButtons = view.detailRows().keys();
        ASSERT_EQ(detailButtons.size(), 6);
        detailButtons << view.ui().airDustChartButton << view.ui().airMetalChartButton;
        for (QAbstractButton *button : detailButtons) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<IndexDetailDialog *>(w) || qobject_cast<ChartDialog *>(w))
                    w->close();
            }
            view.showAdditionInfoAction(button);
            QTest::qWait(300);
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !(qobject_cast<IndexDetailDialog *>(w) || qobject_cast<ChartDialog *>(w)))
                    continue;
                EXPECT_TRUE(inside(w)) << button->objectName().toStdString();
                if (auto *info = qobject_cast<IndexDetailDialog *>(w)) {
                    EXPECT_FALSE(info->ui().stepInformationTableView->horizontalScrollBar()->isVisible()) << button->objectName().toStdString();
                    if (!shots.isEmpty() && view.detailRows().value(button) == HealthRowId::FoodPoisoning)
                        info->grab().save(shots + QStringLiteral("/detail-food-poisoning-small-screen.png"));
                }
            }
        }
        shell.openSettings();
        QTest::qWait(300);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qobject_cast<SettingsDialog *>(w))
                EXPECT_TRUE(inside(w));
        }
        shell.openAbout();
        QTest::qWait(300);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qobject_cast<AboutDialog *>(w)) {
                EXPECT_TRUE(inside(w));
                if (!shots.isEmpty())
                    w->grab().save(shots + QStringLiteral("/about.png"));
            }
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QTest::qWait(100);
    }
    TrayShell windowed(ServiceConfig::current());
    windowed.setTrayAvailability([] { return false; });
    windowed.setTrayRetry(1, 10);
    QSignalSpy launched(&windowed, &TrayShell::launched);
    windowed.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
    EXPECT_TRUE(inside(windowed.dashboardWindow()));
}

// The whole dashboard, not the first-start guide: the demo at a moment with a weather warning
// and an advisory in force in Seoul (both in the banner), as the tray's popup and as the window
// without a tray. It fits the screen, its sections scroll under the header and the banner, and
// it can be made smaller than a 540-pixel screen.
TEST(Screens, TheFullDashboardFitsTheScreen)
{
    if (qEnvironmentVariable("SORVEL_TEST_SCREENS") != QLatin1String("1"))
        GTEST_SKIP() << "run by scripts/screens-e2e.sh, on Xvfb";
    test::TemporarySettings settings;
    Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(12, 0), QTimeZone("Asia/Seoul")));
    const auto realClock = qScopeGuard([] { Clock::release(); });
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QString shots = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR");
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "the tray's popup" : "the window without a tray");
        TrayShell shell(ServiceConfig::current());
        ASSERT_TRUE(launchOnTheDemo(shell, tray));
        if (!shell.isDashboardShown())
            shell.toggleDashboard();
        DashboardWindow &view = *shell.dashboardWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(400);
        ASSERT_FALSE(view.isGuideShown());
        const auto *banner = view.findChild<QLabel *>(QStringLiteral("advisoryBanner"));
        ASSERT_TRUE(banner && banner->isVisible());
        EXPECT_GE(banner->text().count(QStringLiteral("⚠")), 2) << banner->text().toStdString();
        const QRect frame = view.frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
                                               << available.width() << "x" << available.height();
        EXPECT_LT(view.minimumSizeHint().height(), 540);
        EXPECT_LT(view.minimumHeight(), 540);
        // The last of it (the tables' tabs and the chart button) is reached by scrolling.
        auto *sections = view.findChild<QScrollArea *>(QStringLiteral("dashboardSections"));
        ASSERT_TRUE(sections);
        sections->ensureWidgetVisible(view.ui().airDustChartButton);
        QTest::qWait(100);
        const QPoint button = view.ui().airDustChartButton->mapTo(&view, QPoint(0, view.ui().airDustChartButton->height()));
        EXPECT_LE(button.y(), view.height()) << "the chart button lies below the window's edge";
        if (!shots.isEmpty()) {
            sections->verticalScrollBar()->setValue(0);
            QTest::qWait(200);
            const QString language = qEnvironmentVariable("SORVEL_TEST_LANGUAGE", QStringLiteral("ko"));
            QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(shots + QStringLiteral("/dashboard-%1-%2-%3.png").arg(tray ? QStringLiteral("popup") : QStringLiteral("window"), language)
                                  .arg(available.height()));
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QTest::qWait(100);
    }
}

// Under Wayland (scripts/wayland-e2e.sh, on weston): the dashboard without a tray is an
// ordinary window, and a detail screen is a dialog of it, not a parentless popup.
TEST(Wayland, DashboardIsAWindowAndItsScreensAreItsDialogs)
{
    if (qEnvironmentVariable("SORVEL_TEST_WAYLAND") != QLatin1String("1"))
        GTEST_SKIP() << "run by scripts/wayland-e2e.sh, on weston";
    ASSERT_TRUE(Screen::isWayland()) << QGuiApplication::platformName().toStdString();
    test::TemporarySettings settings;
    TrayShell shell(ServiceConfig::current());
    shell.setTrayRetry(1, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
    DashboardWindow *view = shell.dashboardWindow();
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_EQ(view->windowType(), Qt::Window);
    view->showAdditionInfoAction(view->findChild<QToolButton *>(QStringLiteral("uvIndexInfoButton")));
    QTest::qWait(500);
    IndexDetailDialog *info = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<IndexDetailDialog *>(w); candidate && candidate->isVisible())
            info = candidate;
    }
    ASSERT_TRUE(info);
    EXPECT_EQ(info->windowType(), Qt::Dialog);
    EXPECT_EQ(info->parentWidget(), view);
    info->close();
    if (const QString folder = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        ASSERT_TRUE(shell.startDemo());
        QTest::qWait(2500); // the demo's replies
        EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/wayland-dashboard.png")));
    }
    view->close();
}
