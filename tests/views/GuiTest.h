// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the widget tests share: the fixture (a temporary settings store, the fake provider, a
// captured log), and helpers to find and close top-level windows, make an air row and start
// the shell as with a tray.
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

inline void closeTopLevels()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<Screen *>(w) && w->isVisible())
            w->close();
    }
    QCoreApplication::processEvents();
}

// One hour of the air table: PM10 40 and PM2.5 20 with the given grades.
inline AirTableModel::Item airRow(qint64 pm10Grade, qint64 pm25Grade, bool pm10Measured, bool pm25Measured)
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

// Starts the shell as with no tray host at all (the dashboard is a window); whether it finished
// starting.
inline bool launchWithoutTray(TrayShell &shell)
{
    shell.setTrayAvailability([] { return false; });
    shell.setTrayRetry(1, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    return launched.size() == 1 || launched.wait(2000);
}

// Starts the shell as with a tray host there; whether it finished starting.
inline bool launchWithTray(TrayShell &shell)
{
    shell.setTrayAvailability([] { return true; });
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    return launched.wait(2000);
}

} // namespace

// One fixture for every widget test file (a class of one name must be one class).
class GuiTest : public test::DashboardTestBase
{
protected:
    void SetUp() override
    {
        test::DashboardTestBase::SetUp();
        // Nothing answers unless a test says so: the dashboard's own refreshes stay quiet.
        server.setHandler([](const auto &) { return Reply::empty(204); });
        // Not the first start: the guide has opened by itself once (the tests of the first start
        // say otherwise).
        SettingsStore::shared().setBoolean(SV_GUIDE_OPENED_KEY, true);
    }
    void TearDown() override
    {
        closeTopLevels();
        test::DashboardTestBase::TearDown();
    }
};
