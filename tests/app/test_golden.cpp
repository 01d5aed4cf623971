// SPDX-License-Identifier: GPL-3.0-or-later
// The whole dashboard of the demo provider for one position at one moment, as `sorvel --once
// --json --demo` prints it, against the stored file tests/fixtures/dashboard/demo-golden.json.
//
// When the dashboard changes on purpose, regenerate the file and read its diff before
// committing it:
//     SORVEL_REGENERATE_GOLDEN=1 ctest --test-dir build -R Golden
#include "core/Clock.h"
#include "core/ServiceConfig.h"
#include "dashboard/OneShot.h"
#include "dashboard/SnapshotJson.h"
#include "dashboard/Dashboard.h"
#include "demo/DemoProvider.h"
#include "location/PositionService.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sorvel;

namespace {

const QString kGolden = QStringLiteral(SORVEL_FIXTURES_DIR "/dashboard/demo-golden.json");

// A unified diff of the two texts (diff(1) is part of every Debian system).
QString readableDiff(const QByteArray &expected, const QByteArray &actual)
{
    QTemporaryDir dir;
    QFile a(dir.filePath(QStringLiteral("expected.json"))), b(dir.filePath(QStringLiteral("actual.json")));
    if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
        return {};
    a.write(expected);
    b.write(actual);
    a.close();
    b.close();
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), a.fileName(), b.fileName()});
    diff.waitForFinished(10000);
    return QString::fromUtf8(diff.readAllStandardOutput()).left(8000);
}

} // namespace

TEST(GoldenDashboard, DemoAtAFixedMomentAndPlace)
{
    test::TemporarySettings settings;
    const ServiceConfig previous = ServiceConfig::current();
    PositionService::shared().setSourceFactory([](QObject *) { return nullptr; });
    // 15 June 2026, 14:07 in Seoul.
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(14, 7)));

    demo::DemoProvider provider;
    ASSERT_TRUE(provider.start());
    ServiceConfig::setCurrent(provider.configuration());
    const Coordinate seoul{demo::DemoProvider::kDefaultLatitude, demo::DemoProvider::kDefaultLongitude};
    Dashboard dashboard{ServiceConfig::current()};
    dashboard.model().setDemo(true);
    const QStringList errors = refreshOnce(dashboard, seoul, 10000);
    QByteArray actual = QJsonDocument(snapshot::toJson(dashboard, seoul, errors)).toJson(QJsonDocument::Indented);
    // The newest hour first, one hour apart, midnight (the service's "24:00") in its place.
    const auto &dust = dashboard.airTable();
    ASSERT_GT(dust.rowCount(), 2);
    EXPECT_EQ(dust.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text, QStringLiteral("06-15 14:00"));
    for (int row = 1; row < dust.rowCount(); ++row)
        EXPECT_LT(dust.cell(QStringLiteral("COL_MEASURE_DATE"), row)->text, dust.cell(QStringLiteral("COL_MEASURE_DATE"), row - 1)->text) << row;
    EXPECT_EQ(dust.cell(QStringLiteral("COL_MEASURE_DATE"), 14)->text, QStringLiteral("06-15 00:00"));
    // The demo runs for days: its server keeps none of the requests it answered.
    EXPECT_TRUE(provider.server().requests().isEmpty());
    // The demo server's port changes from run to run.
    actual.replace(provider.baseUrl().toUtf8(), "http://demo.invalid");

    Clock::release();
    ServiceConfig::setCurrent(previous);

    if (qEnvironmentVariableIsSet("SORVEL_REGENERATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(kGolden).absolutePath());
        QFile out(kGolden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
        GTEST_SKIP() << "wrote " << kGolden.toStdString();
    }
    QFile file(kGolden);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kGolden.toStdString()
                                                << " is missing; SORVEL_REGENERATE_GOLDEN=1 writes it";
    const QByteArray expected = file.readAll();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Compared whole but reported as a diff: the file has thousands of lines.
    EXPECT_TRUE(expected == actual) << "The dashboard differs from " << kGolden.toStdString() << ":\n"
                                << readableDiff(expected, actual).toStdString()
                                << "\nIf the change is meant, run the test with SORVEL_REGENERATE_GOLDEN=1 and "
                                   "commit the new file after reading its diff.";
}
