// SPDX-License-Identifier: GPL-3.0-or-later
// The location service's updates, as the dashboard gets them.
#include "dashboard/Dashboard.h"
#include "support/DashboardTestAccess.h"
#include "dashboard/AirOutlook.h"
#include "dashboard/ForecastRegion.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Levels.h"
#include "dashboard/PlaceWords.h"
#include "dashboard/StatusTexts.h"
#include "dashboard/AirSummary.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "location/PositionService.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "core/TerminalText.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"

#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;

// The location service turns each update into one positionUpdated() with the newest coordinate.
TEST(Location, UpdatesBecomeOnePositionEach)
{
    test::TemporarySettings settings;
    test::LogCapture log;
    QList<std::optional<Coordinate>> received;
    auto &location = PositionService::shared();
    const auto connection = QObject::connect(&location, &PositionService::positionUpdated,
                                             [&](const std::optional<Coordinate> &position) { received << position; });
    location.receivePositions({{1, 2}, {3, 4}, {37.5, 127.0}});
    location.receivePositions({});
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], (Coordinate{37.5, 127.0}));
    EXPECT_FALSE(received[1].has_value());

    log.clear();
    location.receiveFailure(QStringLiteral("Location services are off."));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.errors(), QStringList{QStringLiteral("Location services are off.")});
    EXPECT_EQ(received.size(), 2);

    // No source at all: one error line, and the stored coordinate stays.
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 36.0);
    location.setSourceFactory([](QObject *) { return nullptr; });
    log.clear();
    location.start();
    EXPECT_EQ(log.errors().size(), 1);
    EXPECT_EQ(SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY), 36.0);

    // A fixed position is delivered at once.
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("35.1796, 129.0756"));
    location.start();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[2], (Coordinate{35.1796, 129.0756}));
    location.stop();
    QObject::disconnect(connection);

    const std::pair<const char *, bool> fixed[] = {{"37.5,127", true}, {"91,0", false}, {"north", false}, {"37.5", false}, {"0,181", false}};
    for (const auto &[text, ok] : fixed)
        EXPECT_EQ(PositionService::parseFixedPosition(QString::fromLatin1(text)).has_value(), ok) << text;
}
