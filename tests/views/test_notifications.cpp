// The desktop's notifications over the session bus (each test runs under a bus of its own): the
// alerts' throttling, the shell's advisories, and the dunst check run by scripts/notify-e2e.sh.
#include "location/PositionService.h"
#include "core/Paths.h"

#include <QDir>
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/Places.h"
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
#include <QUrlQuery>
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
    EXPECT_EQ(fake.service.calls[0].summary, QStringLiteral("미세먼지 나쁨"));
    EXPECT_EQ(fake.service.calls[1].summary, QStringLiteral("미세먼지 매우나쁨"));
    EXPECT_EQ(fake.service.calls[1].hints.value(QStringLiteral("urgency")).toInt(), 2);
    // The pollutant's notification replaces its last one.
    EXPECT_EQ(fake.service.calls[0].replacesId, 0u);
    EXPECT_EQ(fake.service.calls[1].replacesId, 40u);

    // Each pollutant and index on its own; the live indices from 매우높음.
    const auto alerts = policy.evaluate({{QStringLiteral("pm25"), 3, 3}, {QStringLiteral("uvIndex"), 2, 3}, {QStringLiteral("oakPollen"), 3, 3}},
                                        t0.addSecs(800 * 60), false);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].title, QStringLiteral("초미세먼지 나쁨"));
    EXPECT_EQ(alerts[1].title, QStringLiteral("꽃가루 (참나무) 오늘 매우높음"));
    EXPECT_EQ(AlertPolicy::healthLevel(QStringLiteral("[오늘] 위험")), 4);
    EXPECT_EQ(AlertPolicy::healthLevel(QStringLiteral("[오늘] -")), -1);
}

// PM10 and PM2.5 turning bad together are one notice with their values and the station; what
// was told is remembered across starts (an advisory, the air's level, the evening notice), and
// a start with the same air and advisories tells nothing again.
TEST(Alerts, TogetherInOneNoticeAndOnceAcrossStarts)
{
    const QDateTime t0(QDate(2026, 12, 13), QTime(18, 0), QTimeZone("Asia/Seoul"));
    const QList<AlertPolicy::Reading> bad{{QStringLiteral("pm10"), 3, 3, 86, QStringLiteral("중구")},
                                          {QStringLiteral("pm25"), 3, 3, 47, QStringLiteral("중구")}};
    forecast::AlarmItem advisory;
    advisory.districtName = QStringLiteral("서울");
    advisory.itemCode = QStringLiteral("PM25");
    advisory.issueGbn = QStringLiteral("주의보");
    advisory.issueDate = QStringLiteral("2026-12-13");
    advisory.issueTime = QStringLiteral("13:00");
    advisory.dataDate = QStringLiteral("2026-12-13");
    ASSERT_TRUE(advisory.inForce());
    sections::ForecastLine tomorrow{forecast::Pollutant::PM10, QStringLiteral("미세먼지"),
                                    {{t0.date().addDays(1), QStringLiteral("내일"), QStringLiteral("나쁨"), StatusDot::PartiallyAvailable}},
                                    QStringLiteral("12-13 17시 발표"), t0.addSecs(-3600), {}};

    AlertPolicy first;
    const auto alerts = first.evaluate(bad, t0, false);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("미세먼지 나쁨 86 · 초미세먼지 나쁨 47 · 중구"));
    EXPECT_EQ(alerts[0].key, QStringLiteral("air"));
    EXPECT_EQ(first.outlookAlerts({advisory}, {tomorrow}, t0, false, true).size(), 2); // the advisory and the evening's

    // The next start (a login an hour later) with the memory the first left.
    const QJsonObject memory = QJsonDocument::fromJson(QJsonDocument(first.memory()).toJson()).object();
    AlertPolicy next;
    next.remember(memory);
    EXPECT_TRUE(next.evaluate(bad, t0.addSecs(3600), false).isEmpty());
    EXPECT_TRUE(next.outlookAlerts({advisory}, {tomorrow}, t0.addSecs(3600), false, true).isEmpty());
    // What is new is still told: a worse grade, another advisory.
    EXPECT_EQ(next.evaluate({{QStringLiteral("pm10"), 4, 3, 160, QStringLiteral("중구")}}, t0.addSecs(7200), false).size(), 1);
    forecast::AlarmItem other = advisory;
    other.moveName = QStringLiteral("동남권");
    other.issueTime = QStringLiteral("17:00");
    EXPECT_EQ(next.outlookAlerts({advisory, other}, {}, t0.addSecs(7200), false, false).size(), 1);

    // A memory that is not one is nothing: everything is told as at a first start.
    AlertPolicy fresh;
    fresh.remember(QJsonObject{{QStringLiteral("levels"), QJsonObject{{QStringLiteral("pm10"), QStringLiteral("x")}}},
                               {QStringLiteral("advisories"), QJsonArray{QStringLiteral("not hex"), 12}}});
    EXPECT_EQ(fresh.evaluate(bad, t0, false).size(), 1);
    EXPECT_EQ(fresh.outlookAlerts({advisory}, {}, t0, false, false).size(), 1);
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
        // Each test starts without the last one's dashboard, which would stand for its replies
        // (the fixed position is a place: its file is the place's).
        QFile::remove(dashboard_cache::filePath());
        QDir(cacheDir() + QStringLiteral("/places")).removeRecursively();
        QFile::remove(dashboard_cache::toldPath(false)); // what an earlier test's shell told
    }
    // Serves the address and the fixture's advisories, and starts the shell as with a tray.
    bool launchWithAdvisories(TrayShell &shell)
    {
        server.setReply(QStringLiteral("/v2/local/geo/coord2address.json"), fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("kakao/coord2address.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"),
                        fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("airkorea/advisories.json"))));
        shell.setTrayAvailability([] { return true; });
        QSignalSpy launched(&shell, &TrayShell::launched);
        shell.launch();
        return launched.count() == 1 || launched.wait(3000);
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
        // Each start without the last one's dashboard or its memory of what it told.
        QFile::remove(dashboard_cache::filePath());
        QFile::remove(dashboard_cache::toldPath(false));
        QFile::remove(PlaceSwitcher::cachePath(places::load().current, false)); // the fixed position is a place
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
    TrayShell shell;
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
    TrayShell next;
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
    TrayShell shell;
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
    places::List list = places::load();
    places::add(list, QStringLiteral("부모님 댁"), Coordinate{37.2636, 127.0286});
    list.saved.last().province = QStringLiteral("경기도");
    list.saved.last().city = QStringLiteral("수원시 팔달구");
    places::save(list);
    const QString path = QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd");
    server.setReply(path, fake::FakeProviderServer::Reply::json(test::fixture(QStringLiteral("kma/warnings.json"))));
    FakeNotificationService fake;
    ASSERT_TRUE(fake.start());
    const auto warningCalls = [&fake] {
        QList<RecordingNotifications::Call> out;
        for (const auto &call : fake.service.calls) {
            if (call.summary.startsWith(QStringLiteral("기상특보")))
                out << call;
        }
        return out;
    };
    TrayShell shell;
    ASSERT_TRUE(launchWithAdvisories(shell));
    ASSERT_TRUE(test::waitUntil([&] { return !warningCalls().isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(warningCalls().size(), 1);
    const auto told = warningCalls().front();
    EXPECT_EQ(told.summary, QStringLiteral("기상특보 4건"));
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
    TrayShell next;
    ASSERT_TRUE(launchWithAdvisories(next));
    ASSERT_TRUE(test::waitUntil([&] { return next.dashboard() && !next.dashboard()->isRefreshing() && !reads::warningsInForce(next.dashboard()->place()).isEmpty(); }, 10000));
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(warningCalls().size(), 1);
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

#include "test_notifications.moc"
