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
#include "dashboard/RecordWriters.h"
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

    // Every fixture, each reply through `reshape` when one is given (JSON, XML).
    void serveAll(const std::function<QByteArray(const QByteArray &, bool)> &reshape = {})
    {
        const auto json = [&](const QByteArray &body) { return Reply::json(reshape ? reshape(body, true) : body); };
        const auto xml = [&](const QByteArray &body) { return Reply::xml(reshape ? reshape(body, false) : body); };
        server.setReply(QStringLiteral("/v2/local/geo/transcoord.json"), json(test::fixture(QStringLiteral("kakao/transcoord.json"))));
        server.setReply(QStringLiteral("/v2/local/geo/coord2regioncode.json"), json(test::fixture(QStringLiteral("kakao/coord2regioncode.json"))));
        server.setReply(kAddressPath, json(test::fixture(QStringLiteral("kakao/coord2address.json"))));
        server.setReply(kWeatherPath, json(test::fixture(QStringLiteral("openweather/seoul.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList"), xml(test::fixture(QStringLiteral("airkorea/nearby.xml"))));
        server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty"), xml(test::fixture(QStringLiteral("airkorea/realtime.xml"))));
        server.setReply(kMetalPath, json(test::fixture(QStringLiteral("portal/metal.json"))));
        server.setReply(QStringLiteral("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"), json(test::fixture(QStringLiteral("portal/foodpoisoning.json"))));
        const QByteArray cold = test::mutateJson(test::mutateJson(test::fixture(QStringLiteral("portal/foodpoisoning.json")),
            QStringLiteral("response.body.items.item[0].today"), QJsonValue(QStringLiteral("2"))),
            QStringLiteral("response.body.items.item[0].tomorrow"), QJsonValue(QStringLiteral("3")));
        server.setReply(QStringLiteral("/1360000/HealthWthrIdxService/getColdIdx"), json(cold));
        server.setReply(QStringLiteral("/B500001/rwis/waterQuality/list"), json(test::fixture(QStringLiteral("portal/waterquality.json"))));
        server.setReply(QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5"), json(test::fixture(QStringLiteral("portal/uv.json"))));
        for (const char *pollen : {"getOakPollenRiskIdxV3", "getPinePollenRiskIdxV3", "getWeedsPollenRiskndxV3"})
            server.setReply(QStringLiteral("/1360000/HealthWthrIdxServiceV3/") + QLatin1String(pollen), json(test::fixture(QStringLiteral("portal/pollen-oak.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth"), json(test::fixture(QStringLiteral("airkorea/forecast-daily.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth"), json(test::fixture(QStringLiteral("airkorea/forecast-weekly.json"))));
        server.setReply(QStringLiteral("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"), json(test::fixture(QStringLiteral("airkorea/advisories.json"))));
        // No weather warning announced (code 03): the tests that need one set it.
        server.setReply(QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd"), json(test::fixture(QStringLiteral("kma/no-data.json"))));
        server.setReply(kKmaPath + QStringLiteral("getUltraSrtNcst"), json(test::fixture(QStringLiteral("kma/ultra-srt-ncst.json"))));
        server.setReply(kKmaPath + QStringLiteral("getUltraSrtFcst"), json(test::fixture(QStringLiteral("kma/ultra-srt-fcst.json"))));
        server.setReply(kKmaPath + QStringLiteral("getVilageFcst"), json(test::fixture(QStringLiteral("kma/vilage-fcst.json"))));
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

