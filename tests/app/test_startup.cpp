#include "core/SettingsStore.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct ProcessRun {
    QString stdOut;
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
};

// Starts sorvel with its XDG folders in `home`, waits for the start-up lines, then ends it with
// the given signal the way a desktop session would.
ProcessRun startAndStop(const QTemporaryDir &home, int signalNumber)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), home.path());
    process.setProcessEnvironment(env);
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
        "^\\x{F8FF} INFO \\[([0-9A-F-]{36})\\] \\[[0-9: -]{19}\\] \\[AppDelegate\\] Success, Initialize Logging Facility\\.$"),
        QRegularExpression::MultilineOption);
    const auto a = startLine.match(first.stdOut);
    const auto b = startLine.match(second.stdOut);
    ASSERT_TRUE(a.hasMatch()) << first.stdOut.toStdString();
    ASSERT_TRUE(b.hasMatch()) << second.stdOut.toStdString();
    EXPECT_EQ(a.captured(1), b.captured(1));

    for (const ProcessRun *run : {&first, &second}) {
        EXPECT_EQ(run->exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run->exitCode, 0);
        EXPECT_TRUE(run->stdOut.contains(QStringLiteral("[AppDelegate] Action, Quit Sorvel.")));
    }

    sorvel::SettingsStore store(home.filePath(QStringLiteral("config/sorvel/sorvel.conf")));
    EXPECT_EQ(store.textValue(SV_UUID_KEY), a.captured(1));

    const QString services = home.filePath(QStringLiteral("config/sorvel/services.conf"));
    const auto mode = QFile::permissions(services);
    EXPECT_EQ(mode & (QFileDevice::ReadOwner | QFileDevice::WriteOwner), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(mode & 0x0077, 0) << "readable by others";
    QFile logFile(home.filePath(QStringLiteral("state/sorvel/sorvel.log")));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("[AppDelegate] Success, Initialize Logging Facility."));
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
