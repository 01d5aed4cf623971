// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/SettingsStore.h"
#include "core/UserSettings.h"
#include "core/ServiceConfig.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>
#include <vector>

using namespace sorvel;

TEST(SettingsStore, AbsentValuesReadAsZeroOrNothing)
{
    test::TemporarySettings settings;
    SettingsStore &store = SettingsStore::shared();
    for (const char *key : {SV_REFRESH_TIME_KEY, SV_COORDINATE_LATITUDE_KEY, SV_COORDINATE_LONGITUDE_KEY})
        EXPECT_EQ(store.doubleValue(key), 0.0) << key;
    for (const char *key : {SV_STATION_AIR_DEFAULT_KEY, SV_STATION_WATER_DEFAULT_KEY})
        EXPECT_EQ(store.integerValue(key), 0) << key;
    EXPECT_EQ(store.textValue(SV_UUID_KEY), std::nullopt);
}

TEST(SettingsStore, TypedValuesSurviveAReopen)
{
    test::TemporarySettings settings;
    {
        SettingsStore store(settings.filePath());
        store.setDouble(SV_REFRESH_TIME_KEY, 360.0);
        store.setDouble(SV_COORDINATE_LATITUDE_KEY, 37.5665);
        store.setDouble(SV_COORDINATE_LONGITUDE_KEY, -0.5);
        store.setInteger(SV_STATION_AIR_DEFAULT_KEY, 3);
        store.setInteger(SV_STATION_WATER_DEFAULT_KEY, 333);
        store.setText(SV_UUID_KEY, QStringLiteral("ABC"));
    }
    SettingsStore reopened(settings.filePath());
    EXPECT_EQ(reopened.doubleValue(SV_REFRESH_TIME_KEY), 360.0);
    EXPECT_EQ(reopened.doubleValue(SV_COORDINATE_LATITUDE_KEY), 37.5665);
    EXPECT_EQ(reopened.doubleValue(SV_COORDINATE_LONGITUDE_KEY), -0.5);
    EXPECT_EQ(reopened.integerValue(SV_STATION_AIR_DEFAULT_KEY), 3);
    EXPECT_EQ(reopened.integerValue(SV_STATION_WATER_DEFAULT_KEY), 333);
    EXPECT_EQ(reopened.textValue(SV_UUID_KEY), QStringLiteral("ABC"));
    // A boxed number reads back through either typed getter.
    EXPECT_EQ(reopened.integerValue(SV_REFRESH_TIME_KEY), 360);
    EXPECT_EQ(reopened.doubleValue(SV_STATION_AIR_DEFAULT_KEY), 3.0);
}

TEST(SettingsStore, UnreadableValuesReadAsZero)
{
    test::TemporarySettings settings;
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nSV_REFRESH_TIME_KEY=soon\nSV_STATION_AIR_DEFAULT_KEY=3.9\n"
               "SV_COORDINATE_LATITUDE_KEY=nan\nSV_STATION_WATER_DEFAULT_KEY=\n");
    file.close();
    SettingsStore store(settings.filePath());
    EXPECT_EQ(store.doubleValue(SV_REFRESH_TIME_KEY), 0.0);
    EXPECT_EQ(store.integerValue(SV_STATION_AIR_DEFAULT_KEY), 3);
    EXPECT_EQ(store.doubleValue(SV_COORDINATE_LATITUDE_KEY), 0.0);
    EXPECT_EQ(store.integerValue(SV_STATION_WATER_DEFAULT_KEY), 0);
}

// The health rows' switches: on until written; what a hand-edited file may hold reads as the
// switch means it, and anything else as the default.
TEST(SettingsStore, SwitchesReadTheirDefaultUntilWritten)
{
    test::TemporarySettings settings;
    {
        SettingsStore store(settings.filePath());
        EXPECT_TRUE(store.booleanValue(SV_HEALTH_FOOD_POISONING_SHOWN_KEY));
        store.setBoolean(SV_HEALTH_FOOD_POISONING_SHOWN_KEY, false);
        store.setBoolean(SV_HEALTH_UV_INDEX_SHOWN_KEY, true);
    }
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("SV_HEALTH_COMMON_COLD_SHOWN_KEY=0\nSV_HEALTH_OAK_POLLEN_SHOWN_KEY=maybe\nSV_HEALTH_PINE_POLLEN_SHOWN_KEY= FALSE\n");
    file.close();
    SettingsStore reopened(settings.filePath());
    EXPECT_FALSE(reopened.booleanValue(SV_HEALTH_FOOD_POISONING_SHOWN_KEY));
    EXPECT_TRUE(reopened.booleanValue(SV_HEALTH_UV_INDEX_SHOWN_KEY));
    EXPECT_FALSE(reopened.booleanValue(SV_HEALTH_COMMON_COLD_SHOWN_KEY));
    EXPECT_TRUE(reopened.booleanValue(SV_HEALTH_OAK_POLLEN_SHOWN_KEY));
    EXPECT_FALSE(reopened.booleanValue(SV_HEALTH_PINE_POLLEN_SHOWN_KEY));
    EXPECT_TRUE(reopened.booleanValue(SV_HEALTH_WEEDS_POLLEN_SHOWN_KEY));
}

// A folder that cannot be made (its parent is a file, so not even root can): one error line
// naming the file, no crash, and the values read as absent.
TEST(SettingsStore, UnwritableFolderIsReportedOnce)
{
    test::TemporarySettings settings;
    QFile blocker(settings.dir() + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = blocker.fileName() + QStringLiteral("/sorvel.conf");
    test::LogCapture log;
    SettingsStore store(path);
    store.setDouble(SV_REFRESH_TIME_KEY, 60.0);
    store.setDouble(SV_REFRESH_TIME_KEY, 60.0);
    ASSERT_EQ(log.errors().size(), 1);
    EXPECT_TRUE(log.errors().front().contains(path));
}

TEST(SettingsStore, MalformedFileIsKeptAndReported)
{
    test::TemporarySettings settings;
    const QByteArray original = "[General]\nSV_STATION_AIR_DEFAULT_KEY=5\n[broken\n\"=\n";
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(original);
    file.close();
    test::LogCapture log;
    SettingsStore store(settings.filePath());
    EXPECT_EQ(store.integerValue(SV_STATION_AIR_DEFAULT_KEY), 5);
    store.setInteger(SV_STATION_AIR_DEFAULT_KEY, 2);
    EXPECT_EQ(log.errors().size(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
}

TEST(SettingsStore, ConcurrentReadersAndWriters)
{
    test::TemporarySettings settings;
    SettingsStore store(settings.filePath());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 200; ++i) {
                store.setDouble(SV_COORDINATE_LATITUDE_KEY, 37.0 + t);
                const double lat = store.doubleValue(SV_COORDINATE_LATITUDE_KEY);
                EXPECT_TRUE(lat >= 37.0 && lat <= 40.0) << lat;
                store.setInteger(SV_STATION_AIR_DEFAULT_KEY, t + 1);
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    const double lat = store.doubleValue(SV_COORDINATE_LATITUDE_KEY);
    EXPECT_TRUE(lat == 37.0 || lat == 38.0 || lat == 39.0 || lat == 40.0);
}

// A file the store did not write (junk, or far too large) is never rewritten: the first change
// leaves it byte for byte, and one line says so.
TEST(SettingsStore, ForeignFilesAreLeftAlone)
{
    const QByteArray junk = QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(64 * 1024, '\xfe');
    const QByteArray prose = "These are my notes, not settings.\nSV_REFRESH_TIME_KEY=5\n";
    const QByteArray huge = "[General]\nSV_STATION_AIR_DEFAULT_KEY=5\n" + QByteArray(2 * 1024 * 1024, '#');
    for (const QByteArray &original : {junk, prose, huge}) {
        test::TemporarySettings settings;
        QFile file(settings.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();
        test::LogCapture log;
        SettingsStore store(settings.filePath());
        store.setInteger(SV_STATION_AIR_DEFAULT_KEY, 2);
        store.setDouble(SV_REFRESH_TIME_KEY, 120.0);
        EXPECT_EQ(log.errors().size(), 1) << original.left(20).toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == original) << original.left(20).toStdString();
        file.close();
    }
    // Too large to be read at all: the defaults.
    test::TemporarySettings settings;
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(huge);
    file.close();
    SettingsStore store(settings.filePath());
    EXPECT_EQ(store.integerValue(SV_STATION_AIR_DEFAULT_KEY), 0);
}

// Neither the settings file nor the service configuration is read unless it is a regular file:
// a FIFO would block the start in open(), a link to a device would never end, a directory is
// no file. Each is left as it is, with one line, and the defaults are used.
TEST(SettingsStore, OnlyRegularFilesAreRead)
{
    const std::pair<const char *, std::function<bool(const QString &)>> cases[] = {
        {"FIFO", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"link to a device", [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"directory", [](const QString &path) { return QDir().mkpath(path); }},
    };
    for (const auto &[name, make] : cases) {
        test::TemporarySettings settings;
        ASSERT_TRUE(make(settings.filePath())) << name;
        test::LogCapture log;
        SettingsStore store(settings.filePath());
        EXPECT_EQ(store.integerValue(SV_STATION_AIR_DEFAULT_KEY), 0) << name;
        store.setInteger(SV_STATION_AIR_DEFAULT_KEY, 3);
        EXPECT_EQ(log.errors().size(), 1) << name;
        EXPECT_FALSE(QFileInfo(settings.filePath()).isFile()) << name << ": left as it was";

        const QString services = settings.dir() + QStringLiteral("/services.conf");
        ASSERT_TRUE(make(services)) << name;
        log.clear();
        const ServiceConfig config = ServiceConfig::load(services);
        EXPECT_EQ(config.portalBaseUrl, ServiceConfig().portalBaseUrl) << name;
        EXPECT_EQ(log.errors().size(), 1) << name;
    }
}

// When nothing can be stored, the install id is still one id for the whole run.
TEST(SettingsStore, InstallIdIsStableWhenNothingCanBeStored)
{
    test::TemporarySettings settings;
    QFile blocker(settings.dir() + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString previous = SettingsStore::shared().filePath();
    SettingsStore::shared().setFilePath(blocker.fileName() + QStringLiteral("/sorvel.conf"));
    test::LogCapture log;
    const QString first = getInstallUUID();
    EXPECT_EQ(getInstallUUID(), first);
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(log.errors().size(), 1);
    SettingsStore::shared().setFilePath(previous);
}

// The settings screen's value: a change is stored, and what it did not change stays as the store
// held it (an odd period, a key never written).
TEST(UserSettings, SavesOnlyWhatChanged)
{
    test::TemporarySettings settings;
    SettingsStore &store = SettingsStore::shared();
    store.setDouble(SV_REFRESH_TIME_KEY, 0.002);
    store.setInteger(SV_STATION_AIR_DEFAULT_KEY, 3);
    UserSettings edited = UserSettings::load();
    EXPECT_EQ(edited.metalStation, 3);
    edited.metalStation = 5;
    edited.shown.insert(QString::fromLatin1(SV_HEALTH_UV_INDEX_SHOWN_KEY), false);
    edited.rainNotice = !edited.rainNotice;
    edited.forecastRegion = QStringLiteral("제주");
    const bool evening = store.booleanValue(SV_EVENING_FORECAST_KEY);
    edited.save();
    EXPECT_EQ(store.integerValue(SV_STATION_AIR_DEFAULT_KEY), 5);
    EXPECT_EQ(store.booleanValue(SV_RAIN_NOTICE_KEY), edited.rainNotice);
    EXPECT_EQ(store.textValue(SV_FORECAST_REGION_KEY), QStringLiteral("제주"));
    EXPECT_EQ(store.booleanValue(SV_EVENING_FORECAST_KEY), evening);
    EXPECT_FALSE(store.textValue(SV_LANGUAGE_KEY).has_value()); // never written
    EXPECT_FALSE(store.booleanValue(SV_HEALTH_UV_INDEX_SHOWN_KEY));
    EXPECT_EQ(store.doubleValue(SV_REFRESH_TIME_KEY), 0.002);
    EXPECT_FALSE(store.textValue(SV_LOCATION_FIXED_KEY).has_value());
    EXPECT_EQ(UserSettings::load(), edited);
}

TEST(InstallUUID, MadeOnceUpperCaseAndKept)
{
    test::TemporarySettings settings;
    const QString first = getInstallUUID();
    static const QRegularExpression shape(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(getInstallUUID(), first);
}
