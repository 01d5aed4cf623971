// The desktop around the dashboard: notifications over the session bus (each test runs under a
// bus of its own), the autostart entry, and the dunst check run by scripts/notify-e2e.sh.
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
#include "views/WidgetHelpers.h"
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

#include <memory>
#include <QApplication>
#include <QCheckBox>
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
#include <QTest>
#include <QToolTip>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;

namespace {

// A notification service that records what it is asked: Notify's arguments, and an id for each.
class RecordingNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Call> calls;
    uint nextId = 40;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({appName, replacesId, icon, summary, body, actions, hints});
        return replacesId ? replacesId : nextId++;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
};

// The fake service on a connection of its own, as a real daemon would be.
class FakeNotificationService
{
public:
    FakeNotificationService()
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications")))
    {
    }
    ~FakeNotificationService()
    {
        stop();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    }
    bool start()
    {
        return bus.registerObject(QString::fromLatin1(DesktopNotifier::kPath), &service, QDBusConnection::ExportAllSlots)
               && bus.registerService(QString::fromLatin1(DesktopNotifier::kService));
    }
    void stop()
    {
        bus.unregisterService(QString::fromLatin1(DesktopNotifier::kService));
        bus.unregisterObject(QString::fromLatin1(DesktopNotifier::kPath));
    }
    void click(uint id, const QString &action = QStringLiteral("default"))
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(DesktopNotifier::kPath),
                                                         QString::fromLatin1(DesktopNotifier::kService), QStringLiteral("ActionInvoked"));
        signal << id << action;
        bus.send(signal);
    }

    QDBusConnection bus;
    RecordingNotifications service;
};

bool sessionBus()
{
    return QDBusConnection::sessionBus().isConnected();
}

} // namespace

// The throttling as a table: sequences of levels at times, with the dashboard open or not, and
// the notifications that reach a recording service.
TEST(Alerts, OnePerRiseAndQuietForThreeHoursUnlessItRisesFurther)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    const QDateTime t0(QDate(2026, 12, 13), QTime(9, 0), QTimeZone("Asia/Seoul"));
    const struct Step {
        int minutes;
        int pm10;
        bool open;
        bool told;
    } steps[] = {
        {0, 2, false, false},   // 보통
        {60, 3, false, true},   // rises to 나쁨
        {120, 3, false, false}, // stays
        {180, 2, false, false}, // falls
        {200, 3, false, false}, // rises again within three hours of the last: quiet
        {210, 4, false, true},  // rises further: told
        {240, 2, false, false},
        {450, 3, false, true},  // rises, three hours after the last: told
        {460, 2, false, false},
        {700, 4, true, false},  // seen on the open dashboard
        {720, 4, false, false}, // and not told later
    };
    AlertPolicy policy;
    DesktopNotifier notifier;
    QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
    int expected = 0;
    for (const Step &step : steps) {
        const auto alerts = policy.evaluate({{QStringLiteral("pm10"), step.pm10, 3}}, t0.addSecs(step.minutes * 60), step.open);
        EXPECT_EQ(alerts.size(), step.told ? 1 : 0) << "at " << step.minutes << " min";
        for (const auto &alert : alerts)
            notifier.notify(alert.key, alert.title, alert.body, alert.level >= 4);
        if (step.told) {
            ++expected;
            ASSERT_TRUE(delivered.size() == expected || delivered.wait(3000)) << "at " << step.minutes << " min";
        }
    }
    ASSERT_EQ(fake.service.calls.size(), expected);
    EXPECT_EQ(fake.service.calls[0].summary, QStringLiteral("미세먼지 (PM10) 나쁨"));
    EXPECT_EQ(fake.service.calls[1].summary, QStringLiteral("미세먼지 (PM10) 매우나쁨"));
    EXPECT_EQ(fake.service.calls[1].hints.value(QStringLiteral("urgency")).toInt(), 2);
    // The pollutant's notification replaces its last one.
    EXPECT_EQ(fake.service.calls[0].replacesId, 0u);
    EXPECT_EQ(fake.service.calls[1].replacesId, 40u);

    // Each pollutant and index on its own; the live indices from 매우높음.
    const auto alerts = policy.evaluate({{QStringLiteral("pm25"), 3, 3}, {QStringLiteral("uvIndex"), 2, 3}, {QStringLiteral("oakPollen"), 3, 3}},
                                        t0.addSecs(800 * 60), false);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].title, QStringLiteral("초미세먼지 (PM2.5) 나쁨"));
    EXPECT_EQ(alerts[1].title, QStringLiteral("꽃가루 (참나무) 오늘 매우높음"));
    EXPECT_EQ(AlertPolicy::healthLevel(QStringLiteral("[오늘] 위험")), 4);
    EXPECT_EQ(AlertPolicy::healthLevel(QStringLiteral("[오늘] -")), -1);
}

// What is coming, as notifications: an advisory once (again only for another one), none for
// one seen in the open dashboard's banner; the evening notice once a day, only from the 17
// o'clock issue, only at 나쁨 or worse, only with its switch on.
TEST(Alerts, AdvisoriesOnceAndTheEveningNotice)
{
    const QTimeZone seoul("Asia/Seoul");
    const QDate day(2026, 12, 13);
    forecast::AlarmItem pm25;
    pm25.districtName = QStringLiteral("서울");
    pm25.itemCode = QStringLiteral("PM25");
    pm25.issueGbn = QStringLiteral("주의보");
    pm25.issueDate = QStringLiteral("2026-12-13");
    pm25.issueTime = QStringLiteral("13:00");
    forecast::AlarmItem pm10 = pm25;
    pm10.itemCode = QStringLiteral("PM10");
    pm10.issueGbn = QStringLiteral("경보");
    forecast::AlarmItem seen = pm25;
    seen.issueTime = QStringLiteral("15:00");
    const auto line = [&](int issueHour, const char *tomorrow) {
        sections::ForecastLine l{forecast::Pollutant::PM10, QStringLiteral("미세먼지"), {}, {}, QDateTime(day, QTime(issueHour, 0), seoul), {}};
        l.days = {{day, QStringLiteral("오늘"), QStringLiteral("보통"), std::nullopt},
                  {day.addDays(1), QStringLiteral("내일"), QString::fromUtf8(tomorrow), sections::forecastGradeDot(QString::fromUtf8(tomorrow))}};
        return QList<sections::ForecastLine>{l};
    };
    AlertPolicy policy;
    const auto at = [&](int hour, int minute) { return QDateTime(day, QTime(hour, minute), seoul).toUTC(); };

    auto alerts = policy.outlookAlerts({pm25}, line(11, "나쁨"), at(14, 0), false, true);
    ASSERT_EQ(alerts.size(), 1); // the advisory; the 11 o'clock issue is no evening notice
    EXPECT_EQ(alerts[0].title, QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · 13:00부터"));
    EXPECT_EQ(alerts[0].level, 3);
    EXPECT_TRUE(policy.outlookAlerts({pm25}, {}, at(15, 0), false, true).isEmpty()); // told already
    EXPECT_TRUE(policy.outlookAlerts({pm25, seen}, {}, at(15, 10), true, true).isEmpty()); // in the open banner
    EXPECT_TRUE(policy.outlookAlerts({seen}, {}, at(15, 20), false, true).isEmpty());      // and not told later
    alerts = policy.outlookAlerts({pm25, pm10}, {}, at(16, 0), false, true);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].level, 4); // 경보: urgent

    const struct {
        int hour, minute, issue;
        const char *tomorrow;
        bool on;
        bool told;
    } evenings[] = {
        {16, 50, 11, "매우나쁨", true, false}, // before 17 o'clock
        {17, 20, 11, "나쁨", true, false},     // still the morning's issue
        {17, 20, 17, "보통", true, false},     // not bad
        {17, 20, 17, "나쁨", false, false},    // switched off
        {17, 20, 17, "나쁨", true, true},
        {21, 0, 17, "매우나쁨", true, false},  // once a day
    };
    for (const auto &e : evenings) {
        alerts = policy.outlookAlerts({}, line(e.issue, e.tomorrow), at(e.hour, e.minute), false, e.on);
        EXPECT_EQ(alerts.size(), e.told ? 1 : 0) << e.hour << ":" << e.minute << " " << e.tomorrow;
    }
    AlertPolicy fresh;
    alerts = fresh.outlookAlerts({}, line(17, "나쁨"), at(17, 30), false, true);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("내일 미세먼지 나쁨 예보"));
}

namespace {

class ShellAlerts : public test::DashboardTestBase
{
protected:
    void SetUp() override
    {
        test::DashboardTestBase::SetUp();
        server.setHandler([](const auto &) { return fake::FakeProviderServer::Reply::empty(204); });
        server.setReply(QStringLiteral("/v2/local/geo/transcoord.json"), fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("kakao/transcoord.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList"),
                        fake::FakeProviderServer::Reply::xml(test::fixture(QStringLiteral("airkorea/nearby.xml"))));
        setPm10Grade(2);
        SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
        SettingsStore::shared().setBoolean(SV_NOTIFICATIONS_KEY, true);
        // Each test starts without the last one's dashboard, which would stand for its replies.
        QFile::remove(dashboard_cache::filePath());
    }
    void setPm10Grade(int grade)
    {
        QByteArray xml = test::fixture(QStringLiteral("airkorea/realtime.xml"));
        for (const QByteArray tag : {QByteArray("pm10Grade"), QByteArray("pm10Grade1h")})
            xml.replace("<" + tag + ">2</" + tag + ">", "<" + tag + ">" + QByteArray::number(grade) + "</" + tag + ">");
        server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty"), fake::FakeProviderServer::Reply::xml(xml));
    }
};

} // namespace

// The alerts come with a tray and without one: when the air turns bad while the dashboard is
// out of sight (the popup closed, the window minimized), one notification says so, and
// clicking it brings the dashboard back.
TEST_F(ShellAlerts, WithATrayOrWithout)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    for (const bool tray : {true, false}) {
        // Each start without the last one's dashboard (a start an hour later).
        QFile::remove(dashboard_cache::filePath());
        FakeNotificationService fake;
        ASSERT_TRUE(fake.start());
        setPm10Grade(2);
        TrayShell shell;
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
        EXPECT_EQ(fake.service.calls[0].summary, QStringLiteral("미세먼지 (PM10) 나쁨")) << tray;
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
    server.setReply(QStringLiteral("/v2/local/geo/coord2address.json"), fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("kakao/coord2address.json"))));
    server.setReply(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"),
                    fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("airkorea/advisories.json"))));
    TrayShell shell;
    shell.setTrayAvailability([] { return true; });
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
    ASSERT_TRUE(test::waitUntil([&] { return !fake.service.calls.isEmpty(); }, 10000));
    ASSERT_EQ(fake.service.calls.size(), 1);
    EXPECT_TRUE(fake.service.calls[0].summary.startsWith(QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · ")));
    EXPECT_TRUE(fake.service.calls[0].summary.endsWith(QStringLiteral("13:00부터")));
    ASSERT_TRUE(shell.dashboard()->refresh(PositionService::resolve(), Dashboard::Ask::Everything));
    ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(fake.service.calls.size(), 1);
}

// A thousand advisories in force are one notification ("… 외 999건 · 서울"), a few lines and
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
                                 {QStringLiteral("itemCode"), i == 500 ? QStringLiteral("PM25") : QStringLiteral("PM10")},
                                 {QStringLiteral("issueGbn"), i == 500 ? QStringLiteral("경보") : QStringLiteral("주의보")},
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
    TrayShell shell;
    shell.setTrayAvailability([] { return true; });
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
    ASSERT_TRUE(test::waitUntil([&] { return !fake.service.calls.isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(fake.service.calls.size(), 1);
    EXPECT_EQ(fake.service.calls[0].summary, QStringLiteral("초미세먼지 경보 외 999건 · 서울"));
    EXPECT_EQ(fake.service.calls[0].hints.value(QStringLiteral("urgency")).toInt(), 2);

    Dashboard &dashboard = *shell.dashboard();
    ASSERT_EQ(reads::advisoriesInForce(dashboard.place()).size(), 1000);
    // Three advisories and the line that counts the rest.
    const auto advisoryLines = [](const QString &text) { return text.count(QStringLiteral(" 발령 중")) + text.count(QStringLiteral("⚠ 외 ")); };
    const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, false);
    EXPECT_EQ(advisoryLines(panel), 4) << panel.toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("⚠ 외 997건")));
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

// What goes over the bus, a click on ours (and not on another's), and a service that goes away
// mid-run and comes back: one line each way, nothing fails.
TEST(Notifications, NotifyClickAndAServiceThatComesAndGoes)
{
    if (!sessionBus())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    test::LogCapture log;
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    DesktopNotifier notifier;
    QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
    QSignalSpy activated(&notifier, &DesktopNotifier::activated);
    QSignalSpy failed(&notifier, &DesktopNotifier::failed);
    notifier.notify(QStringLiteral("uvIndex"), QStringLiteral("자외선지수 오늘 매우높음"), QStringLiteral("본문"), false);
    ASSERT_TRUE(delivered.wait(3000));
    ASSERT_EQ(fake.service.calls.size(), 1);
    const auto &call = fake.service.calls[0];
    EXPECT_EQ(call.appName, QStringLiteral("Sorvel"));
    EXPECT_EQ(call.icon, QStringLiteral("kr.sorvel.Sorvel"));
    EXPECT_EQ(call.actions, (QStringList{QStringLiteral("default"), QStringLiteral("대시보드 열기")}));
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("kr.sorvel.Sorvel"));
    EXPECT_EQ(call.hints.value(QStringLiteral("urgency")).toInt(), 1);

    fake.click(999); // someone else's
    fake.click(40, QStringLiteral("other"));
    fake.click(40);
    ASSERT_TRUE(activated.wait(3000));
    QTest::qWait(100);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0].toString(), QStringLiteral("uvIndex"));

    fake.stop();
    for (int i = 0; i < 2; ++i) {
        notifier.notify(QStringLiteral("pm10"), QStringLiteral("t"), QStringLiteral("b"), false);
        ASSERT_TRUE(failed.wait(6000));
    }
    EXPECT_TRUE(notifier.isUnavailable());
    EXPECT_EQ(log.errors().filter(QStringLiteral("No Desktop Notification Service")).size(), 1);
    ASSERT_TRUE(fake.start());
    notifier.notify(QStringLiteral("pm10"), QStringLiteral("t"), QStringLiteral("b"), false);
    ASSERT_TRUE(delivered.wait(3000));
    EXPECT_FALSE(notifier.isUnavailable());
    EXPECT_TRUE(log.messages().contains(QStringLiteral("[AppDelegate] Success, Desktop Notification Service Is Back.")));
}

TEST(Notifications, WithoutABusNothingFails)
{
    test::LogCapture log;
    DesktopNotifier notifier(QDBusConnection(QStringLiteral("not-connected")));
    QSignalSpy failed(&notifier, &DesktopNotifier::failed);
    notifier.notify(QStringLiteral("pm10"), QStringLiteral("t"), QStringLiteral("b"), false);
    notifier.notify(QStringLiteral("pm25"), QStringLiteral("t"), QStringLiteral("b"), false);
    EXPECT_EQ(failed.size(), 2);
    EXPECT_EQ(log.errors().size(), 1);
}

// A real notification service (dunst on Xvfb, started by scripts/notify-e2e.sh): the
// notification is on screen and clicking it is reported as ours.
TEST(Dunst, NotificationIsShownAndItsClickOpensTheDashboard)
{
    if (qEnvironmentVariable("SORVEL_TEST_DUNST") != QLatin1String("1"))
        GTEST_SKIP() << "run by scripts/notify-e2e.sh, with dunst";
    DesktopNotifier notifier;
    QSignalSpy delivered(&notifier, &DesktopNotifier::delivered);
    QSignalSpy activated(&notifier, &DesktopNotifier::activated);
    notifier.notify(QStringLiteral("pm10"), QStringLiteral("미세먼지 (PM10) 나쁨"),
                    QStringLiteral("바깥 활동을 줄이고, 나갈 때는 보건용 마스크를 쓰세요."), false);
    ASSERT_TRUE(delivered.wait(5000));
    const auto dunstctl = [](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral("dunstctl"), arguments);
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    for (int i = 0; i < 50 && dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}) != QLatin1String("1"); ++i)
        QTest::qWait(100);
    ASSERT_EQ(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}), QStringLiteral("1"));
    if (const QString folder = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QTest::qWait(300);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        // The corner dunst draws in.
        EXPECT_TRUE(screen.copy(screen.width() - 640, 0, 640, 120).save(folder + QStringLiteral("/notification.png")));
    }
    dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(activated.wait(5000));
    EXPECT_EQ(activated[0][0].toString(), QStringLiteral("pm10"));
}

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
        SettingsDialog screen;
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
    sections::ChartLine pm10{QStringLiteral("pm10"), QStringLiteral("미세먼지 [PM10]"), {{t0, 38}, {t0 + 3600, 64}, {t0 + 7200, 51}},
                             QStringLiteral("미세먼지 (PM10) · ㎍/㎥"), {100.0, QStringLiteral("24시간 기준 100 ㎍/㎥")}, {}};
    ChartDialog chart;
    chart.setChartInformation(true);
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
    if (const QString shots = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        QTest::qWait(300);
        const QRect frame = chart.frameGeometry().united(QRect(at, QSize(220, 60)));
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(shots + QStringLiteral("/chart-air-pointer.png"));
    }
    ASSERT_TRUE(moveTo(at + QPoint(0, 60)));
    EXPECT_TRUE(test::waitUntil([] { return !QToolTip::isVisible(); }, 3000));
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
        TrayShell shell;
        shell.setTrayAvailability([] { return true; });
        QSignalSpy launched(&shell, &TrayShell::launched);
        shell.launch();
        ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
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
    TrayShell windowed;
    windowed.setTrayAvailability([] { return false; });
    windowed.setTrayRetry(1, 10);
    QSignalSpy launched(&windowed, &TrayShell::launched);
    windowed.launch();
    ASSERT_TRUE(launched.count() == 1 || launched.wait(3000));
    EXPECT_TRUE(inside(windowed.dashboardWindow()));
}

// Under Wayland (scripts/wayland-e2e.sh, on weston): the dashboard without a tray is an
// ordinary window, and a detail screen is a dialog of it, not a parentless popup.
TEST(Wayland, DashboardIsAWindowAndItsScreensAreItsDialogs)
{
    if (qEnvironmentVariable("SORVEL_TEST_WAYLAND") != QLatin1String("1"))
        GTEST_SKIP() << "run by scripts/wayland-e2e.sh, on weston";
    ASSERT_TRUE(Screen::isWayland()) << QGuiApplication::platformName().toStdString();
    test::TemporarySettings settings;
    TrayShell shell;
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

#include "test_desktop.moc"
