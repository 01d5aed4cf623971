// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/TrayShell.h"
#include "app/CommandLine.h"
#include "app/SignalWatcher.h"
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "demo/DemoProvider.h"
#include "location/PositionService.h"
#include "services/HttpClient.h"
#include "remotelog/LogCollector.h"
#include "views/Screen.h"
#include "views/DBusService.h"
#include "views/SingleInstance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QIcon>

#include <cstdio>

namespace {

void printTo(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// One resident Sorvel per user and display: true when a running one took the start over (its
// dashboard opens); else `instance` listens for later starts where it can.
bool handedOverToRunning(sorvel::SingleInstance &instance)
{
    const QString socket = sorvel::SingleInstance::socketPath();
    const auto handedOver = [&socket] {
        switch (sorvel::SingleInstance::handOver(socket)) {
        case sorvel::SingleInstance::HandOver::NoInstance:
            return false;
        case sorvel::SingleInstance::HandOver::Opened:
            printTo(stderr, QStringLiteral("sorvel: already running; its dashboard was opened.\n"));
            return true;
        case sorvel::SingleInstance::HandOver::Asked:
            printTo(stderr, QStringLiteral("sorvel: already running; it is busy and opens its dashboard when it can.\n"));
            return true;
        }
        return false;
    };
    if (!socket.isEmpty() && handedOver())
        return true;
    QString instanceError;
    if (socket.isEmpty()) {
        printTo(stderr, QStringLiteral("sorvel: no private runtime folder; a second start will not find this one.\n"));
    } else if (!instance.listen(socket, &instanceError)) {
        if (instanceError.isEmpty() && handedOver())
            return true;
        // Without the socket Sorvel still runs; only the hand-over of a later start is lost.
        printTo(stderr, QStringLiteral("sorvel: cannot listen on %1 (%2); a second start will not find this one.\n")
                            .arg(socket, instanceError));
    }

    return false;
}

// The remote log collector, when one is configured; it sends the lines since the log's set-up first.
void startLogCollector(const sorvel::ServiceConfig &config)
{
    sorvel::log_collector::Options collector;
    collector.address = config.logCollector;
    collector.caFile = config.logCollectorCa;
    collector.certFile = config.logCollectorCert;
    collector.keyFile = config.logCollectorKey;
    collector.installId = sorvel::getInstallUUID();
    collector.applicationId = config.applicationId;
    sorvel::log_collector::start(collector);
    sorvel::log::forgetStartLines();
}

// A start in this one's place, once its socket and bus name are free (the dashboard's cache
// carries what it showed); it is told so, and does not hand over again.
void startInThisOnesPlace(sorvel::SingleInstance &instance)
{
    instance.close();
    QDBusConnection::sessionBus().unregisterService(sorvel::DBusService::busName(sorvel::ServiceConfig::current().applicationId));
    QProcess next;
    next.setProgram(QCoreApplication::applicationFilePath());
    next.setArguments(QCoreApplication::arguments().mid(1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SORVEL_REPLACED_FOR_TRAY"), QStringLiteral("1"));
    next.setProcessEnvironment(environment);
    if (next.startDetached())
        QCoreApplication::quit();
}

// The resident application: the tray icon and the dashboard, until the user quits or the
// session ends it.
int runResident(int argc, char **argv, const sorvel::cli::Options &options)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvel"));
    QApplication::setApplicationVersion(QStringLiteral(SORVEL_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    sorvel::initResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/sorvel.svg")));
    // Sorvel's texts and Qt's own in the chosen language (the desktop's unless the settings say).
    sorvel::language::install(sorvel::language::chosen());

    // SIGTERM and SIGINT are caught from the start: one that comes while Sorvel is still
    // starting ends it cleanly as soon as the event loop runs.
    sorvel::SignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &sorvel::SignalWatcher::terminationRequested, &app, [](int) {
        SV_INFO("[Sorvel] Action, Quit Sorvel.");
        QCoreApplication::quit();
    });

    // One resident Sorvel per user and display: a later start opens the running one's dashboard.
    sorvel::SingleInstance instance;
    if (handedOverToRunning(instance))
        return 0;

    const QString configFile = sorvel::ServiceConfig::defaultFilePath();
    sorvel::ServiceConfig::writeTemplateIfMissing(configFile);

    sorvel::TrayShell shell(sorvel::ServiceConfig{}, options.demo);
    QObject::connect(&instance, &sorvel::SingleInstance::showRequested, &shell, &sorvel::TrayShell::openDashboard);
    QObject::connect(&shell, &sorvel::TrayShell::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&shell, &sorvel::TrayShell::restartRequested, &app, [&instance] { startInThisOnesPlace(instance); }, Qt::QueuedConnection);
    std::unique_ptr<sorvel::demo::DemoProvider> demoProvider;
    bool demoFailed = false;
    shell.setAfterLogging([&] {
        const sorvel::ServiceConfig config = sorvel::ServiceConfig::load(configFile);
        QGuiApplication::setDesktopFileName(config.applicationId);
        sorvel::ServiceConfig::setCurrent(config);
        startLogCollector(config);
        if (!options.demo)
            return config;
        demoProvider = sorvel::demo::DemoProvider::startAndUse();
        if (!demoProvider) {
            demoFailed = true;
            return config;
        }
        // A first start has no position yet: the demo begins in Seoul.
        sorvel::SettingsStore &store = sorvel::SettingsStore::shared();
        if (store.doubleValue(SV_COORDINATE_LATITUDE_KEY) == 0.0 && store.doubleValue(SV_COORDINATE_LONGITUDE_KEY) == 0.0
            && !sorvel::PositionService::fixedPosition()) {
            store.setDouble(SV_COORDINATE_LATITUDE_KEY, sorvel::demo::DemoProvider::kDefaultLatitude);
            store.setDouble(SV_COORDINATE_LONGITUDE_KEY, sorvel::demo::DemoProvider::kDefaultLongitude);
        }
        return demoProvider->configuration();
    });
    // The running application on the session bus, once the shell is up.
    sorvel::DBusService dbus(shell);
    QObject::connect(&shell, &sorvel::TrayShell::launched, &dbus, [&dbus] { dbus.start(); });
    shell.launch();
    if (demoFailed) {
        printTo(stderr, QStringLiteral("sorvel: the demo provider could not listen on 127.0.0.1\n"));
        return 1;
    }

    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { sorvel::PositionService::shared().stop(); });

    const int code = app.exec();
    sorvel::log_collector::stop(1000); // what is queued, for at most a second
    sorvel::net::shutdown();
    sorvel::log::shutdown();
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto parsed = sorvel::cli::parse(arguments);
    if (const auto *error = std::get_if<QString>(&parsed)) {
        printTo(stderr, QStringLiteral("sorvel: %1\nTry 'sorvel --help' for more information.\n").arg(*error));
        return 2;
    }
    const auto &options = std::get<sorvel::cli::Options>(parsed);
    if (options.help) {
        printTo(stdout, sorvel::cli::usage());
        return 0;
    }
    if (options.version) {
        printTo(stdout, QStringLiteral("sorvel %1\n").arg(QStringLiteral(SORVEL_VERSION)));
        return 0;
    }
    if (options.checkKeys)
        return sorvel::cli::runKeyCheck(argc, argv, options);
    if (options.isPlaceCommand())
        return sorvel::cli::runPlaceCommand(argc, argv, options);
    if (options.once || options.waybar)
        return sorvel::cli::runHeadless(argc, argv, options);
    if (!hasDisplay()) {
        printTo(stderr, QStringLiteral("sorvel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                                       "showing the dashboard once in the terminal instead.\n"));
        sorvel::cli::Options once = options;
        once.once = true;
        return sorvel::cli::runHeadless(argc, argv, once);
    }
    return runResident(argc, argv, options);
}
