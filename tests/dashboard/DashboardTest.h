// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixture of the whole-refresh tests: every fixture served by the fake provider server, the
// clock at the fixtures' day, a position stored in the settings, a dashboard and its scheduler.
#include "core/Clock.h"
#include "support/DashboardTestAccess.h"
#include "dashboard/PlaceReads.h"
#include <QTimeZone>
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/SettingsStore.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/SnapshotJson.h"
#include "dashboard/TextPanel.h"
#include "dashboard/WaybarLine.h"
#include "dashboard/Dashboard.h"
#include "dashboard/Levels.h"
#include "dashboard/PlaceWords.h"
#include "dashboard/StatusTexts.h"
#include "dashboard/RefreshScheduler.h"
#include "dashboard/HealthRows.h"
#include "dashboard/StatusTexts.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "location/PositionService.h"
#include "services/Failure.h"
#include "services/HttpClient.h"
#include "services/Quota.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"

#include "support/DashboardTestSupport.h"

#include <QAbstractItemModelTester>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;
using Misbehaviour = fake::FakeProviderServer::Misbehaviour;

inline const QString kWeatherPath = QStringLiteral("/data/2.5/weather");
inline const QString kMetalPath = QStringLiteral("/1480523/MetalMeasuringResultService/MetalService");
inline const QString kAddressPath = QStringLiteral("/v2/local/geo/coord2address.json");

// The fixtures' measurement day, 5 March 2021, at 14:07 in Seoul: the clock stands there for
// every test here, so that today's series are the fixtures' rows.
inline const QDateTime kFixturesNow(QDate(2021, 3, 5), QTime(14, 7));

class DashboardTest : public test::DashboardTestBase
{
protected:
    void SetUp() override
    {
        test::DashboardTestBase::SetUp();
        dashboard.providers().setConfig(ServiceConfig::current());
        Clock::setFixed(kFixturesNow);
        serveAll();
        SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 37.5665);
        SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 126.978);
    }
    void TearDown() override
    {
        scheduler.dashboardClosed();
        test::DashboardTestBase::TearDown();
        Clock::release();
    }

    // Every fixture, each reply through `reshape` when one is given (JSON, XML); colds are
    // likelier than food poisoning (today 2, tomorrow 3).
    void serveAll(const std::function<QByteArray(const QByteArray &, bool)> &reshape = {})
    {
        const QByteArray cold = test::mutateJson(test::mutateJson(test::fixture(QStringLiteral("portal/foodpoisoning.json")),
            QStringLiteral("response.body.items.item[0].today"), QJsonValue(QStringLiteral("2"))),
            QStringLiteral("response.body.items.item[0].tomorrow"), QJsonValue(QStringLiteral("3")));
        test::serveRefresh(server, {{QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx"), Reply::json(reshape ? reshape(cold, true) : cold)}},
                           reshape);
    }
    static inline const QString kKmaPath = QStringLiteral("/1360000/VilageFcstInfoService_2.0/");

    QString text(const char *outlet) const { return dashboard.model().label(QString::fromLatin1(outlet)).text.value_or(QStringLiteral("<unset>")); }
    Cell cell(const CellTableModel &table, const char *column, int row) const
    {
        return table.cell(QString::fromLatin1(column), row).value_or(Cell{QStringLiteral("<none>"), false, std::nullopt});
    }

    Dashboard dashboard{ServiceConfig{}}; // told the fake provider's addresses in SetUp
    RefreshScheduler scheduler{dashboard};
};

