// SPDX-License-Identifier: GPL-3.0-or-later
// The one-shot modes while they wait for slow providers: sorvel --once --json, --waybar and
// --check-keys run as child processes against the demo provider, every reply of which is held
// DELAY_MS (default 3000) before it is sent. Prints each run's wall time and the child's CPU
// time (user + system, from wait4), which should stay far below the wall time: the waiting
// process sleeps in its event loop. Goal: --once --json under 0.5 s of CPU.
#include "core/ServiceConfig.h"
#include "demo/DemoProvider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Reply = sorvel::fake::FakeProviderServer::Reply;

struct Run {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int exitCode = -1;
};

// The environment of the child: ours, its own XDG folders, Seoul's zone, and every setting of
// the demo's configuration (made-up keys, the server's address) as its SORVEL_* variable.
std::vector<std::string> childEnvironment(const QTemporaryDir &home, const sorvel::ServiceConfig &config)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("SORVEL_", 0) != 0 && entry.rfind("XDG_", 0) != 0 && entry.rfind("TZ=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + home.filePath(QStringLiteral("config")).toStdString());
    env.push_back("XDG_STATE_HOME=" + home.filePath(QStringLiteral("state")).toStdString());
    env.push_back("XDG_CACHE_HOME=" + home.filePath(QStringLiteral("cache")).toStdString());
    env.push_back("TZ=Asia/Seoul");
    for (const auto &field : sorvel::ServiceConfig::fields()) {
        const QString value = config.*field.member;
        if (!value.isEmpty())
            env.push_back(std::string(field.environment) + '=' + value.toStdString());
    }
    return env;
}

// Runs the binary with the arguments; the event loop turns meanwhile, so the provider in this
// process answers it.
Run runChild(const char *binary, const std::vector<std::string> &arguments, const std::vector<std::string> &env)
{
    std::vector<char *> argv{const_cast<char *>(binary)};
    for (const auto &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    Run run;
    const int spawned = posix_spawn(&pid, binary, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            run.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
            run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                             + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return run;
        }
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int delayMs = qEnvironmentVariableIsSet("DELAY_MS") ? qEnvironmentVariableIntValue("DELAY_MS") : 3000;
    sorvel::demo::DemoProvider provider;
    if (!provider.start()) {
        std::fprintf(stderr, "the demo provider could not listen\n");
        return 1;
    }
    provider.server().setHandler([&provider, delayMs](const sorvel::fake::FakeProviderServer::Request &request) -> std::optional<Reply> {
        if (auto reply = provider.reply(request))
            return reply->delayedBy(delayMs);
        return std::nullopt;
    });
    std::printf("One-shot modes, every reply held %d ms (child CPU = user + system).\n", delayMs);
    const std::pair<const char *, std::vector<std::string>> modes[] = {
        {"--once --json", {"--once", "--json", "--at", "37.5665,126.978"}},
        {"--waybar", {"--waybar", "--at", "37.5665,126.978"}},
        {"--check-keys", {"--check-keys"}},
    };
    for (const auto &[name, arguments] : modes) {
        QTemporaryDir home; // a first run: nothing saved, every data set is due
        const Run run = runChild(SORVEL_BINARY, arguments, childEnvironment(home, provider.configuration()));
        std::printf("%-14s wall %5.2f s  cpu %4.2f s  (%.0f %% of wall)  exit %d\n", name, run.wallSeconds, run.cpuSeconds,
                    run.wallSeconds > 0 ? 100.0 * run.cpuSeconds / run.wallSeconds : 0.0, run.exitCode);
        std::fflush(stdout);
    }
    return 0;
}
