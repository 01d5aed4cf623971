// SPDX-License-Identifier: GPL-3.0-or-later
// The running application on the session bus, as another program meets it: gdbus calling its
// methods and watching its signal, on the test's own bus.
#include "views/DBusService.h"
#include "views/NotificationTest.h"

#include <QDBusPendingReply>
#include <QJsonDocument>
#include <QProcess>

using namespace sorvel;
using sorvel::test::ShellAlerts;

namespace {

// gdbus's answer to a call (its standard output, or its error), the event loop running meanwhile.
struct Answer {
    bool ok = false;
    QString out;
};

Answer gdbusCallAt(const QString &path, const QString &method, const QStringList &arguments = {})
{
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("kr.sorvel.Sorvel"),
                                                     QStringLiteral("--object-path"), path, QStringLiteral("--method"), method}
                                             + arguments);
    test::waitUntil([&gdbus] { return gdbus.state() == QProcess::NotRunning; }, 10000);
    return {gdbus.exitStatus() == QProcess::NormalExit && gdbus.exitCode() == 0,
            QString::fromUtf8(gdbus.readAllStandardOutput() + gdbus.readAllStandardError()).trimmed()};
}

Answer gdbusCall(const QString &method, const QStringList &arguments = {})
{
    return gdbusCallAt(QStringLiteral("/kr/sorvel/Sorvel"), method, arguments);
}

// The shell with a saved place in Suwon, on the bus as the application starts it.
class BusShell : public ShellAlerts
{
protected:
    // Returns the saved place's id.
    QString savePlaceInSuwonAndLaunch()
    {
        savePlaceInSuwon(QStringLiteral("부모님 댁"));
        // Made once the test's providers are set up.
        m_shell = std::make_unique<TrayShell>(ServiceConfig::current());
        m_service = std::make_unique<DBusService>(*m_shell);
        QObject::connect(m_shell.get(), &TrayShell::launched, m_service.get(), [this] { m_service->start(); });
        EXPECT_TRUE(launchWithAdvisories(*m_shell));
        EXPECT_TRUE(test::settle());
        return places::load().saved.last().id;
    }
    void TearDown() override
    {
        m_service.reset();
        m_shell.reset();
        ShellAlerts::TearDown();
    }
    std::unique_ptr<TrayShell> m_shell;
    std::unique_ptr<DBusService> m_service;
};

} // namespace

// Places, the snapshot (no key in it), a place shown by its id and the dashboard with it, an
// unknown place or action refused, and Changed after a refresh with news.
TEST_F(BusShell, TheApplicationAnswersOnTheSessionBus)
{
    if (!test::sessionBus() || QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty())
        GTEST_SKIP() << "no session bus or no gdbus (run under dbus-run-session, with libglib2.0-bin)";
    const QString parents = savePlaceInSuwonAndLaunch();
    TrayShell &shell = *m_shell;

    const Answer listed = gdbusCall(QStringLiteral("kr.sorvel.Sorvel1.Places"));
    ASSERT_TRUE(listed.ok) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("('%1', '부모님 댁', false)").arg(parents))) << listed.out.toStdString();

    const Answer snapshot = gdbusCall(QStringLiteral("kr.sorvel.Sorvel1.Snapshot"));
    ASSERT_TRUE(snapshot.ok) << snapshot.out.toStdString();
    for (const char *key : {test::kKakaoKey, test::kOpenWeatherAppId, test::kPortalKey})
        EXPECT_FALSE(snapshot.out.contains(QLatin1String(key))) << key;
    // The document itself, through a client connection of its own (the answer comes over the bus).
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("sorvel-test-client"));
    QDBusPendingCall pending = client.asyncCall(QDBusMessage::createMethodCall(QStringLiteral("kr.sorvel.Sorvel"), QStringLiteral("/kr/sorvel/Sorvel"),
                                                                                QStringLiteral("kr.sorvel.Sorvel1"), QStringLiteral("Snapshot")));
    ASSERT_TRUE(test::waitUntil([&pending] { return pending.isFinished(); }));
    const QJsonObject json = QJsonDocument::fromJson(QDBusPendingReply<QString>(pending).value().toUtf8()).object();
    // As --once --json prints it: the place shown, where it is, what the dashboard says.
    EXPECT_EQ(json.value(QStringLiteral("place")).toObject().value(QStringLiteral("name")).toString(), shell.places()->list().currentPlace()->name);
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("coordinate")).toObject().value(QStringLiteral("latitude")).toDouble(), 37.5665);
    EXPECT_TRUE(json.value(QStringLiteral("labels")).isObject());
    QDBusConnection::disconnectFromBus(QStringLiteral("sorvel-test-client"));

    QProcess monitor;
    monitor.start(QStringLiteral("gdbus"), {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("kr.sorvel.Sorvel")});
    ASSERT_TRUE(monitor.waitForStarted());
    QTest::qWait(300);
    ASSERT_TRUE(gdbusCall(QStringLiteral("kr.sorvel.Sorvel1.ShowPlace"), {parents}).ok);
    ASSERT_TRUE(test::waitUntil([&] { return shell.places()->list().current == parents; }));
    EXPECT_TRUE(shell.isDashboardShown());
    ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 10000));
    // The place's first refresh brought news: Changed.
    EXPECT_TRUE(test::waitUntil([&] { return monitor.readAllStandardOutput().contains("kr.sorvel.Sorvel1.Changed"); }, 5000));
    monitor.kill();
    monitor.waitForFinished();

    const Answer unknown = gdbusCall(QStringLiteral("kr.sorvel.Sorvel1.ShowPlace"), {QStringLiteral("부모님 댁")});
    EXPECT_FALSE(unknown.ok);
    EXPECT_TRUE(unknown.out.contains(QStringLiteral("kr.sorvel.Sorvel1.Error.UnknownPlace"))) << unknown.out.toStdString();
    const Answer action = gdbusCall(QStringLiteral("org.freedesktop.Application.ActivateAction"), {QStringLiteral("quit"), QStringLiteral("[]"), QStringLiteral("{}")});
    EXPECT_FALSE(action.ok);
    EXPECT_TRUE(gdbusCall(QStringLiteral("org.freedesktop.Application.ActivateAction"), {QStringLiteral("show-place"), QStringLiteral("[<'here'>]"), QStringLiteral("{}")}).ok);
    EXPECT_TRUE(test::waitUntil([&] { return shell.places()->list().current == places::kHereId; }));
}


// GNOME Shell's search provider and KRunner's runner, as the shells call them: results for
// "미세먼지" at the place shown and at a saved place (from its cache file), their metas with the
// grade's icon, and activating one shows that place.
TEST_F(BusShell, TheDesktopsSearchFindsThePlaces)
{
    if (!test::sessionBus() || QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty())
        GTEST_SKIP() << "no session bus or no gdbus (run under dbus-run-session, with libglib2.0-bin)";
    const QString parents = savePlaceInSuwonAndLaunch();
    TrayShell &shell = *m_shell;
    const QString provider = QStringLiteral("/kr/sorvel/Sorvel/SearchProvider");
    const QString shown = shell.places()->list().current;

    const Answer found = gdbusCallAt(provider, QStringLiteral("org.gnome.Shell.SearchProvider2.GetInitialResultSet"), {QStringLiteral("['미세먼지']")});
    ASSERT_TRUE(found.ok) << found.out.toStdString();
    // 부모님 댁 has shown nothing yet: no air of its own.
    EXPECT_EQ(found.out, QStringLiteral("(['%1|air'],)").arg(shown));
    const Answer metas = gdbusCallAt(provider, QStringLiteral("org.gnome.Shell.SearchProvider2.GetResultMetas"), {QStringLiteral("['%1|air']").arg(shown)});
    ASSERT_TRUE(metas.ok) << metas.out.toStdString();
    EXPECT_TRUE(metas.out.contains(QStringLiteral("· 미세먼지 보통 "))) << metas.out.toStdString();
    EXPECT_TRUE(metas.out.contains(QStringLiteral("search-grade-2.png"))) << metas.out.toStdString();
    EXPECT_TRUE(gdbusCallAt(provider, QStringLiteral("org.gnome.Shell.SearchProvider2.GetInitialResultSet"), {QStringLiteral("['hello']")}).out.contains(QStringLiteral("[]")));

    const Answer matches = gdbusCallAt(QStringLiteral("/kr/sorvel/Sorvel/KRunner"), QStringLiteral("org.kde.krunner1.Match"), {QStringLiteral("부모님")});
    ASSERT_TRUE(matches.ok) << matches.out.toStdString();
    EXPECT_TRUE(matches.out.contains(QStringLiteral("'%1|summary', '부모님 댁 · 이 장소 보기'").arg(parents))) << matches.out.toStdString();
    ASSERT_TRUE(gdbusCallAt(QStringLiteral("/kr/sorvel/Sorvel/KRunner"), QStringLiteral("org.kde.krunner1.Run"), {parents + QStringLiteral("|summary"), QString()}).ok);
    EXPECT_TRUE(test::waitUntil([&] { return shell.places()->list().current == parents; }));
    EXPECT_TRUE(shell.isDashboardShown());
    ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 10000));

    // Shown once, it has its own air: both places answer now.
    EXPECT_EQ(gdbusCallAt(provider, QStringLiteral("org.gnome.Shell.SearchProvider2.GetInitialResultSet"), {QStringLiteral("['dust']")}).out,
              QStringLiteral("(['%1|air', '%2|air'],)").arg(parents, shown));
    ASSERT_TRUE(gdbusCallAt(provider, QStringLiteral("org.gnome.Shell.SearchProvider2.ActivateResult"),
                            {shown + QStringLiteral("|air"), QStringLiteral("['미세먼지']"), QStringLiteral("0")})
                    .ok);
    EXPECT_TRUE(test::waitUntil([&] { return shell.places()->list().current == shown; }));
}

// Without a tray on GNOME: the window says how to get the icon (the command, where the extension
// is not installed), offers to keep running for the notifications (closing then does not quit),
// and a tray host that comes later takes the icon without a restart.
TEST_F(ShellAlerts, WithoutATrayOnGnomeTheWindowSaysHowAndTheIconFollowsLater)
{
    if (!test::sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    QTemporaryDir noExtensions;
    qputenv("XDG_DATA_DIRS", noExtensions.path().toUtf8());
    bool trayThere = false;
    TrayShell shell(ServiceConfig::current());
    shell.setTrayAvailability([&trayThere] { return trayThere; });
    shell.setTrayRetry(2, 10);
    QSignalSpy quit(&shell, &TrayShell::quitRequested);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
    ASSERT_FALSE(shell.hasTray());
    DashboardWindow *window = shell.dashboardWindow();
    ASSERT_TRUE(window);
    const auto *hint = window->findChild<QLabel *>(QStringLiteral("gnomeHintLabel"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->text().contains(QStringLiteral("AppIndicator 확장")));
    const auto *command = window->findChild<QLabel *>(QStringLiteral("appIndicatorCommandLabel"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->text(), QStringLiteral("sudo apt install gnome-shell-extension-appindicator"));
    auto *keep = window->findChild<QCheckBox *>(QStringLiteral("keepRunningCheck"));
    ASSERT_TRUE(keep);
    EXPECT_FALSE(keep->isChecked()); // off by default
    keep->setChecked(true);
    EXPECT_TRUE(SettingsStore::shared().booleanValue(SV_KEEP_RUNNING_KEY));
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("closingQuitsLabel"))->text().contains(QStringLiteral("계속 실행됩니다")));
    window->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(log->messages().contains(QStringLiteral("[TrayShell] Action, Keep Running, The Dashboard Window Was Closed.")));

    // The extension switched on: its watcher appears on the bus, and the icon with it.
    trayThere = true;
    QDBusConnection watcher = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("sorvel-test-watcher"));
    ASSERT_TRUE(watcher.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    EXPECT_TRUE(test::waitUntil([&shell] { return shell.hasTray(); }, 5000));
    EXPECT_TRUE(log->messages().contains(QStringLiteral("[AppDelegate] Success, A Tray Appeared, Show The Status Item.")));
    QDBusConnection::disconnectFromBus(QStringLiteral("sorvel-test-watcher"));
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    qputenv("XDG_DATA_DIRS", dataDirs);
}
