// SPDX-License-Identifier: GPL-3.0-or-later
// What the notification tests share: a recording notification service on a bus connection of its
// own, as a real daemon would be, and a shell with the providers' replies for its alerts.
#pragma once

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
#include <gtest/gtest.h>

#include <gtest/gtest.h>

namespace sorvel::test {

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
    bool markup = true; // reads body markup, as GNOME Shell, KDE, dunst and xfce4-notifyd do

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({appName, replacesId, icon, summary, body, actions, hints});
        return replacesId ? replacesId : nextId++;
    }
    QStringList GetCapabilities()
    {
        QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
        if (markup)
            capabilities << QStringLiteral("body-markup");
        return capabilities;
    }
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
    // The notifications asked whose title begins so ("기상특보").
    QList<RecordingNotifications::Call> callsTitled(const QString &start) const
    {
        QList<RecordingNotifications::Call> out;
        for (const auto &call : service.calls) {
            if (call.summary.startsWith(start))
                out << call;
        }
        return out;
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

inline bool sessionBus()
{
    return QDBusConnection::sessionBus().isConnected();
}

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
    // A saved place in Suwon (Gyeonggi's warning zone), its region known.
    static void savePlaceInSuwon(const QString &name)
    {
        places::update([&name](places::List &list) {
            places::add(list, name, Coordinate{37.2636, 127.0286});
            list.saved.last().province = QStringLiteral("경기도");
            list.saved.last().city = QStringLiteral("수원시 팔달구");
            return true;
        });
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


} // namespace sorvel::test
