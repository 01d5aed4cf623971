#include "app/CommandLine.h"
#include "app/SignalWatcher.h"
#include "core/CommonData.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void printTo(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// The resident application: settings, logging, and the event loop until the session ends it.
int runResident(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVEL_VERSION));

    const QString configFile = sorvel::ServiceConfig::defaultFilePath();
    sorvel::ServiceConfig::writeTemplateIfMissing(configFile);

    // Start-up order: the install id first, then logging that carries it.
    const QString installId = sorvel::getInstallUUID();
    sorvel::log::init({installId, sorvel::log::Console::StandardOutput, true, {}});
    SV_INFO("[AppDelegate] Success, Initialize Logging Facility.");

    sorvel::ServiceConfig::setCurrent(sorvel::ServiceConfig::load(configFile));

    sorvel::SettingsStore &store = sorvel::SettingsStore::shared();
    if (store.doubleValue(SV_REFRESH_TIME_KEY) == 0.0)
        store.setDouble(SV_REFRESH_TIME_KEY, 60.0);

    sorvel::SignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &sorvel::SignalWatcher::terminationRequested, &app, [](int) {
        SV_INFO("[AppDelegate] Action, Quit Sorvel.");
        QCoreApplication::quit();
    });

    const int code = app.exec();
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
        printTo(stderr, QStringLiteral("sorvel: %1\n\n").arg(*error) + sorvel::cli::usage());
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
    if (options.once || options.waybar)
        return sorvel::cli::runHeadless(argc, argv, options);
    return runResident(argc, argv);
}
