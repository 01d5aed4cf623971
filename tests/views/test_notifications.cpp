// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's notifications over the session bus (each test runs under a bus of its own): the
// alerts' throttling, the notifier itself, and the dunst check run by scripts/notify-e2e.sh (the
// shell's alerts are in test_shellalerts.cpp).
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

#include "views/NotificationTest.h"

#include <gtest/gtest.h>

using namespace sorvel;

using sorvel::test::FakeNotificationService;
using sorvel::test::RecordingNotifications;
using sorvel::test::sessionBus;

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
    outlook::ForecastLine tomorrow{forecast::Pollutant::PM10, QStringLiteral("미세먼지"),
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
        outlook::ForecastLine l{forecast::Pollutant::PM10, QStringLiteral("미세먼지"), {}, {}, QDateTime(day, QTime(issueHour, 0), seoul), {}};
        l.days = {{day, QStringLiteral("오늘"), QStringLiteral("보통"), std::nullopt},
                  {day.addDays(1), QStringLiteral("내일"), QString::fromUtf8(tomorrow), outlook::forecastGradeDot(QString::fromUtf8(tomorrow))}};
        return QList<outlook::ForecastLine>{l};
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
    EXPECT_EQ(call.hints.value(QStringLiteral("category")).toString(), QStringLiteral("x-sorvel.weather")); // not a contact's presence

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
    EXPECT_TRUE(log.messages().contains(QStringLiteral("[DesktopNotifier] Success, Desktop Notification Service Is Back.")));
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

