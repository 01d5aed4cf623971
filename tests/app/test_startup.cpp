// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

struct ProcessRun {
    QString stdOut;
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
};

// The runtime folder of a test's home (mode 0700, as a session's is): never the session's own,
// where a running Sorvel would answer.
QString runtimeDir(const QTemporaryDir &home)
{
    const QString path = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QProcessEnvironment environmentIn(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir(home));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Starts a resident sorvel on the demo provider and waits for its first line.
bool startResident(QProcess &process, const QTemporaryDir &home)
{
    process.setProcessEnvironment(environmentIn(home));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(SORVEL_BINARY), {QStringLiteral("--demo")});
    if (!process.waitForStarted(10000))
        return false;
    QByteArray out;
    while (!out.contains("Initialize Logging Facility.") && process.waitForReadyRead(10000))
        out += process.peek(1 << 20);
    return out.contains("Initialize Logging Facility.");
}

// Starts sorvel with its XDG folders in `home`, waits for the start-up lines, then ends it with
// the given signal the way a desktop session would.
ProcessRun startAndStop(const QTemporaryDir &home, int signalNumber)
{
    QProcess process;
    process.setProcessEnvironment(environmentIn(home));
    process.start(QStringLiteral(SORVEL_BINARY), {});
    ProcessRun run;
    if (!process.waitForStarted(10000))
        return run;
    QByteArray out;
    while (!out.contains("Initialize Logging Facility.") && process.waitForReadyRead(10000))
        out += process.readAllStandardOutput();
    process.waitForReadyRead(300);
    // A process that has already ended has no id: kill(0) would signal this whole process group.
    const qint64 pid = process.processId();
    if (pid <= 0)
        return run;
    ::kill(static_cast<pid_t>(pid), signalNumber);
    process.waitForFinished(10000);
    out += process.readAllStandardOutput();
    run.stdOut = QString::fromUtf8(out);
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    return run;
}

} // namespace

TEST(Startup, SameInstallIdAcrossRunsAndCleanExitOnSignals)
{
    QTemporaryDir home;
    const ProcessRun first = startAndStop(home, SIGTERM);
    const ProcessRun second = startAndStop(home, SIGINT);

    static const QRegularExpression startLine(QStringLiteral(
        "^\\x{F8FF} INFO \\[([0-9A-F-]{36})\\] \\[[0-9: -]{19}\\] \\[Sorvel\\] Success, Initialize Logging Facility\\.$"),
        QRegularExpression::MultilineOption);
    const auto a = startLine.match(first.stdOut);
    const auto b = startLine.match(second.stdOut);
    ASSERT_TRUE(a.hasMatch()) << first.stdOut.toStdString();
    ASSERT_TRUE(b.hasMatch()) << second.stdOut.toStdString();
    EXPECT_EQ(a.captured(1), b.captured(1));

    for (const ProcessRun *run : {&first, &second}) {
        EXPECT_EQ(run->exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run->exitCode, 0);
        EXPECT_TRUE(run->stdOut.contains(QStringLiteral("[Sorvel] Action, Quit Sorvel.")));
    }

    sorvel::SettingsStore store(home.filePath(QStringLiteral("config/sorvel/sorvel.conf")));
    EXPECT_EQ(store.textValue(SV_UUID_KEY), a.captured(1));

    const QString services = home.filePath(QStringLiteral("config/sorvel/services.conf"));
    const auto mode = QFile::permissions(services);
    EXPECT_EQ(mode & (QFileDevice::ReadOwner | QFileDevice::WriteOwner), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(mode & 0x0077, 0) << "readable by others";
    QFile logFile(home.filePath(QStringLiteral("state/sorvel/sorvel.log")));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("[Sorvel] Success, Initialize Logging Facility."));
}

// A FIFO where a file of Sorvel's should be (its settings, its service configuration, its
// cache) neither holds the start nor keeps a SIGTERM from ending it.
TEST(Startup, AFifoAtAFileOfOursHoldsNothing)
{
    for (const char *file : {"config/sorvel/sorvel.conf", "config/sorvel/services.conf", "cache/sorvel/dashboard.json"}) {
        QTemporaryDir home;
        const QString path = home.filePath(QString::fromLatin1(file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << file;
        const ProcessRun run = startAndStop(home, SIGTERM);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << file << ": " << run.stdOut.toStdString();
        EXPECT_EQ(run.exitCode, 0) << file;
        EXPECT_TRUE(run.stdOut.contains(QStringLiteral("[Sorvel] Action, Quit Sorvel."))) << file << ": " << run.stdOut.toStdString();
    }
}

// A second start hands over to the running one (which opens its dashboard) and ends with 0;
// one that finds only a socket left by a crash starts in its place. The one-shot modes are
// never held back by a running instance.
TEST(Startup, SecondStartHandsOverAndAStaleSocketIsTakenOver)
{
    QTemporaryDir home;
    QProcess first;
    ASSERT_TRUE(startResident(first, home));
    // A later start in the same home: it must end at once, with 0, saying it handed over.
    const auto startAgain = [&home] {
        QProcess again;
        again.setProcessEnvironment(environmentIn(home));
        again.start(QStringLiteral(SORVEL_BINARY), {QStringLiteral("--demo")});
        if (!again.waitForFinished(15000))
            return ::testing::AssertionFailure() << "still running";
        const QByteArray err = again.readAllStandardError();
        if (again.exitStatus() != QProcess::NormalExit || again.exitCode() != 0 || !err.contains("already running"))
            return ::testing::AssertionFailure() << "status " << again.exitCode() << ": " << err.toStdString();
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(startAgain());
    ASSERT_TRUE(first.waitForReadyRead(5000) || first.bytesAvailable() > 0);
    QByteArray out;
    for (int i = 0; i < 50 && !out.contains("Another Start Asked For The Dashboard."); ++i) {
        first.waitForReadyRead(100);
        out = first.peek(1 << 20);
    }
    EXPECT_TRUE(out.contains("[SingleInstance] Action, Another Start Asked For The Dashboard.")) << out.toStdString();

    QProcess once;
    once.setProcessEnvironment(environmentIn(home));
    once.start(QStringLiteral(SORVEL_BINARY), {QStringLiteral("--demo"), QStringLiteral("--waybar"), QStringLiteral("--at"), QStringLiteral("37.5665,126.978")});
    ASSERT_TRUE(once.waitForFinished(30000));
    EXPECT_EQ(once.exitCode(), 0);
    EXPECT_TRUE(once.readAllStandardOutput().startsWith("{"));

    // A crash leaves the socket behind; the next start takes it over.
    first.kill();
    first.waitForFinished(5000);
    const QString socket = runtimeDir(home) + QStringLiteral("/sorvel-") + qEnvironmentVariable("DISPLAY", QStringLiteral("none")).replace(QLatin1Char(':'), QLatin1Char('_')) + QStringLiteral(".socket");
    ASSERT_TRUE(QFile::exists(socket)) << socket.toStdString();
    QProcess third;
    ASSERT_TRUE(startResident(third, home));
    EXPECT_TRUE(startAgain());
    ::kill(static_cast<pid_t>(third.processId()), SIGTERM);
    ASSERT_TRUE(third.waitForFinished(10000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(socket)); // a clean end removes it
}

TEST(Startup, VersionAndHelp)
{
    QProcess process;
    process.start(QStringLiteral(SORVEL_BINARY), {QStringLiteral("--version")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("sorvel "));

    process.start(QStringLiteral(SORVEL_BINARY), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray help = process.readAllStandardOutput();
    EXPECT_TRUE(help.startsWith("Usage: sorvel [options]\n")) << help.left(80).constData();
    EXPECT_TRUE(help.contains("SORVEL_PORTAL_SERVICE_KEY"));
    EXPECT_TRUE(help.contains("--version"));
}
