#include "app/SignalWatcher.h"
#include "core/CommonData.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QString environmentHelp()
{
    QString text = QStringLiteral("Configuration (file %1, each line overridable by the environment):\n")
                       .arg(sorvel::ServiceConfig::defaultFilePath());
    for (const auto &field : sorvel::ServiceConfig::fields())
        text += QStringLiteral("  %1  (%2)\n").arg(QLatin1String(field.environment), QLatin1String(field.fileName));
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sorvel: weather, address, air pollution, lead in the air, health indices and tap-water\n"
                       "quality for your position in South Korea, in the system tray.\n\n")
        + environmentHelp());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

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
