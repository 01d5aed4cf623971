// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "core/Language.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "core/TerminalText.h"
#include "core/Paths.h"
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/OneShot.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/Places.h"
#include "dashboard/SnapshotJson.h"
#include "dashboard/StatusTexts.h"
#include "dashboard/TextPanel.h"
#include "dashboard/WaybarLine.h"
#include "demo/DemoProvider.h"
#include "location/PositionService.h"
#include "services/HttpClient.h"
#include "services/KeyCheck.h"
#include "services/Quota.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

namespace sorvel::cli {
namespace {

QList<QCommandLineOption> options()
{
    return {
        {QStringLiteral("once"), QStringLiteral("Refresh once without any window, print the dashboard and exit. Only what is due is "
                                                "asked for; the rest comes from the last run's saved dashboard, with its age.")},
        {QStringLiteral("fresh"), QStringLiteral("With --once or --waybar: ask every service again, whatever is still current.")},
        {QStringLiteral("json"), QStringLiteral("With --once or --check-keys: print one JSON object.")},
        {QStringLiteral("check-keys"), QStringLiteral("Send one request to each service a configured key unlocks and say whether it works "
                                                      "(exit status 0 when all do, 1 otherwise). Counts against the daily quotas.")},
        {QStringLiteral("waybar"), QStringLiteral("Refresh once and print one line for a waybar custom module.")},
        {QStringLiteral("demo"), QStringLiteral("Use the embedded demo provider instead of the real services (no keys needed).")},
        {QStringLiteral("at"), QStringLiteral("Show the dashboard for this position instead of the stored one."), QStringLiteral("LAT,LON")},
        {QStringLiteral("timeout"), QStringLiteral("With --once or --waybar: stop waiting for replies after S seconds (default 30)."), QStringLiteral("S")},
        {QStringLiteral("place"), QStringLiteral("With --once or --waybar: show the saved place of this name instead of the current one."),
         QStringLiteral("NAME")},
        {QStringLiteral("find-place"), QStringLiteral("Search Kakao's places and addresses for TEXT and print the candidates (with --json: one "
                                                      "JSON object). Exit status 1 when there is none."),
         QStringLiteral("TEXT")},
        {QStringLiteral("add-place"), QStringLiteral("Save a place: --add-place NAME WHERE, WHERE a pair (\"37.5665, 126.978\") or a search text "
                                                     "(its first candidate)."),
         QStringLiteral("NAME")},
        {QStringLiteral("remove-place"), QStringLiteral("Remove the saved place of this name."), QStringLiteral("NAME")},
        {QStringLiteral("places"), QStringLiteral("List the places (with --json: one JSON object).")},
        {QStringLiteral("use-place"), QStringLiteral("Make the saved place of this name (or the location service's, \"현재 위치\") the "
                                                     "current one, as the place menus do."),
         QStringLiteral("NAME")},
        {QStringLiteral("verbose"), QStringLiteral("Without a window: write every log line to standard error, not only the errors.")},
    };
}

void configure(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Sorvel: weather, address, air pollution, lead in the air, health indices and tap-water\n"
                       "quality for your position in South Korea, in the system tray.\n\n"
                       "Configuration: %1 (mode 0600); each setting can be\n"
                       "overridden by its environment variable:\n").arg(ServiceConfig::defaultFilePath())
        + [] {
              // The names in lines of at most 80 columns, broken between names.
              QString text, line;
              for (const auto &field : ServiceConfig::fields()) {
                  const QString name = QLatin1String(field.environment);
                  if (!line.isEmpty() && line.size() + name.size() + 2 > 80) {
                      text += line + QStringLiteral(",\n");
                      line.clear();
                  }
                  line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + name;
              }
              return text + line;
          }()
        + QStringLiteral("."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(options());
}

} // namespace

bool startDemoIfAsked(const Options &options, std::unique_ptr<demo::DemoProvider> &provider)
{
    if (!options.demo)
        return true;
    provider = demo::DemoProvider::startAndUse();
    if (!provider)
        print(stderr, QStringLiteral("sorvel: the demo provider could not listen on 127.0.0.1\n"));
    return provider != nullptr;
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString usage()
{
    QCommandLineParser parser;
    configure(parser);
    // Without an application object Qt cannot know the program's name.
    QString text = parser.helpText();
    text.replace(QStringLiteral("Usage: <executable_name>"), QStringLiteral("Usage: sorvel"));
    return text;
}

std::variant<Coordinate, QString> parseCoordinate(const QString &text)
{
    const auto position = readCoordinate(text);
    if (const auto *coordinate = std::get_if<Coordinate>(&position))
        return *coordinate;
    switch (std::get<CoordinateProblem>(position)) {
    case CoordinateProblem::Latitude:
        return QStringLiteral("--at %1: the latitude must lie between -90 and 90").arg(text);
    case CoordinateProblem::Longitude:
        return QStringLiteral("--at %1: the longitude must lie between -180 and 180").arg(text);
    case CoordinateProblem::Unset:
        return QStringLiteral("--at %1: 0,0 is what an unset position reads as, not a place; give the place's LAT,LON").arg(text);
    case CoordinateProblem::Swapped:
        return QStringLiteral("--at %1: the latitude (33 to 39 in Korea) comes first; did you mean --at %2?")
            .arg(text, text.section(QRegularExpression(QStringLiteral("[,;\\s]+")), 1, 1) + QLatin1Char(',')
                           + text.section(QRegularExpression(QStringLiteral("[,;\\s]+")), 0, 0));
    case CoordinateProblem::NotNumbers:
        break;
    }
    return QStringLiteral("--at %1: expected LAT,LON in decimal degrees, for example --at 37.5665,126.978").arg(text);
}

std::variant<Options, QString> parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    configure(parser);
    if (!parser.parse(arguments))
        return parser.errorText();
    Options out;
    // --add-place NAME WHERE: WHERE is the one argument without an option.
    const auto valueOf = [&parser](const char *name) {
        return parser.isSet(QLatin1String(name)) ? std::optional(parser.value(QLatin1String(name))) : std::nullopt;
    };
    out.addPlace = valueOf("add-place");
    QStringList positional = parser.positionalArguments();
    if (out.addPlace) {
        if (positional.isEmpty())
            return QStringLiteral("--add-place needs a name and where: --add-place NAME \"37.5665, 126.978\" (or a place to search for)");
        out.addWhere = positional.join(QLatin1Char(' '));
        positional.clear();
    }
    if (!positional.isEmpty())
        return QStringLiteral("unexpected argument: %1").arg(positional.first());
    out.findPlace = valueOf("find-place");
    out.removePlace = valueOf("remove-place");
    out.listPlaces = parser.isSet(QStringLiteral("places"));
    out.place = valueOf("place");
    out.usePlace = valueOf("use-place");
    out.verbose = parser.isSet(QStringLiteral("verbose"));
    if (int(bool(out.findPlace)) + int(bool(out.addPlace)) + int(bool(out.removePlace)) + int(out.listPlaces) + int(bool(out.usePlace)) > 1)
        return QStringLiteral("--find-place, --add-place, --remove-place, --use-place and --places go one at a time");
    out.help = parser.isSet(QStringLiteral("help"));
    out.version = parser.isSet(QStringLiteral("version"));
    out.once = parser.isSet(QStringLiteral("once"));
    out.json = parser.isSet(QStringLiteral("json"));
    out.waybar = parser.isSet(QStringLiteral("waybar"));
    out.fresh = parser.isSet(QStringLiteral("fresh"));
    if (out.fresh && !out.once && !out.waybar)
        return QStringLiteral("--fresh needs --once or --waybar");
    out.demo = parser.isSet(QStringLiteral("demo"));
    out.checkKeys = parser.isSet(QStringLiteral("check-keys"));
    if (out.once && out.waybar)
        return QStringLiteral("--once and --waybar cannot be used together");
    if (out.checkKeys && (out.once || out.waybar || out.demo || parser.isSet(QStringLiteral("at"))))
        return QStringLiteral("--check-keys goes alone (with --json at most)");
    if (out.isPlaceCommand() && (out.once || out.waybar || out.checkKeys || out.fresh || parser.isSet(QStringLiteral("at"))))
        return QStringLiteral("a place command goes alone (with --json and --demo at most)");
    if (out.json && !out.once && !out.checkKeys && !out.findPlace && !out.listPlaces)
        return QStringLiteral("--json needs --once, --check-keys, --find-place or --places");
    if (out.place && !out.once && !out.waybar)
        return QStringLiteral("--place needs --once or --waybar");
    if (out.place && parser.isSet(QStringLiteral("at")))
        return QStringLiteral("--place and --at cannot be used together");
    if (parser.isSet(QStringLiteral("at"))) {
        auto at = parseCoordinate(parser.value(QStringLiteral("at")));
        if (auto *error = std::get_if<QString>(&at))
            return *error;
        out.at = std::get<Coordinate>(at);
    }
    if (parser.isSet(QStringLiteral("timeout"))) {
        if (!out.once && !out.waybar)
            return QStringLiteral("--timeout needs --once or --waybar");
        bool ok = false;
        const double seconds = parser.value(QStringLiteral("timeout")).toDouble(&ok);
        if (!ok || !(seconds > 0.0) || seconds > 3600.0)
            return QStringLiteral("--timeout %1: expected a number of seconds above 0 and at most 3600").arg(parser.value(QStringLiteral("timeout")));
        out.timeoutSeconds = seconds;
    }
    return out;
}

// What every mode without a window sets up once its application object exists: the names, the
// configuration (a commented template on first use), the log, on standard error, so that
// standard output carries only the result, and the texts' language.
void setUpHeadless(bool verbose)
{
    QCoreApplication::setApplicationName(QStringLiteral("sorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVEL_VERSION));
    const QString configFile = ServiceConfig::defaultFilePath();
    ServiceConfig::writeTemplateIfMissing(configFile);
    log::init({getInstallUUID(), log::Console::StandardError, true, {}, true, {}, verbose ? spdlog::level::trace : spdlog::level::err});
    SV_INFO("[Sorvel] Success, Initialize Logging Facility.");
    ServiceConfig::setCurrent(ServiceConfig::load(configFile));
    language::install(language::chosen());
}

QString keyCheckText(const QList<services::key_check::Outcome> &outcomes)
{
    int titleWidth = 0;
    for (const auto &o : outcomes)
        titleWidth = std::max(titleWidth, displayWidth(o.title));
    QString out;
    for (const auto &o : outcomes) {
        out += o.title + QString(titleWidth - displayWidth(o.title) + 2, QLatin1Char(' '));
        out += o.works ? QStringLiteral("OK    ") : QStringLiteral("FAIL  ");
        // The reason may quote the provider: nothing in it reaches the terminal as a control.
        out += terminalSafe(o.reason);
        if (const QString code = o.failure ? services::shownCode(o.failure->code) : QString(); !code.isEmpty())
            out += QStringLiteral(" (") + code + QLatin1Char(')');
        if (!o.note.isEmpty())
            out += QStringLiteral(" · ") + terminalSafe(o.note);
        out += QLatin1Char('\n');
    }
    return out;
}

int runKeyCheck(int argc, char **argv, const Options &options)
{
    QCoreApplication app(argc, argv);
    setUpHeadless(options.verbose);
    SV_INFO("[KeyCheck] Action, Check Service Keys.");

    std::optional<QList<services::key_check::Outcome>> outcomes;
    services::quota::setStateFile(services::quota::defaultStateFile());
    services::key_check::run(ServiceConfig::current(), [&outcomes](QList<services::key_check::Outcome> done) { outcomes = std::move(done); });
    // Every request ends at the transfer deadline at the latest.
    net::waitForPendingRequests(net::transferTimeout() + 5000);
    services::quota::save();
    int status = 1;
    if (outcomes) {
        if (options.json)
            print(stdout, QString::fromUtf8(QJsonDocument(services::key_check::toJson(*outcomes)).toJson(QJsonDocument::Indented)));
        else
            print(stdout, keyCheckText(*outcomes));
        status = services::key_check::allWork(*outcomes) ? 0 : 1;
    }
    net::shutdown();
    log::shutdown();
    return status;
}

int unknownPlace(const places::List &list, const char *option, const QString &name)
{
    QStringList names;
    for (const places::Place &saved : list.saved)
        names << saved.name;
    // In the reader's language, as the dashboard is.
    print(stderr, QStringLiteral("sorvel: %1 %2: ").arg(QLatin1String(option), terminalSafe(name))
                      + QCoreApplication::translate("CommandLine", "저장된 장소 중에 그런 이름이 없습니다. 저장된 장소: %1")
                            .arg(names.isEmpty() ? QCoreApplication::translate("CommandLine", "없음") : terminalSafe(names.join(QStringLiteral(", "))))
                      + QLatin1Char('\n'));
    return 2;
}

namespace {

// The dashboard on standard output: the waybar line, the JSON (with its place) or the text panel.
void printDashboard(const Options &options, const Dashboard &dashboard, const Coordinate &coordinate, const QStringList &errors,
                    bool terminal, const QJsonValue &placeName)
{
    if (options.waybar) {
        print(stdout, QString::fromUtf8(QJsonDocument(waybar::toWaybar(dashboard, placeName.toString())).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    } else if (options.json) {
        QJsonObject json = snapshot::toJson(dashboard, coordinate, errors);
        json.insert(QStringLiteral("place"), QJsonObject{{QStringLiteral("name"), placeName},
                                                         {QStringLiteral("latitude"), coordinate.latitude},
                                                         {QStringLiteral("longitude"), coordinate.longitude}});
        print(stdout, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)));
    } else {
        print(stdout, text_panel::toText(dashboard, coordinate, terminal, placeName.toString()));
    }
}

// For --place of a place that is not the current one: the run reads a private copy of the
// settings in which that place is current (its position, heavy-metal station, water facility and
// forecast region), and the resident application's current place stays as it is.
class PlaceSettingsForRun
{
public:
    PlaceSettingsForRun(const places::List &list, const places::Place *chosen)
    {
        if (!chosen || chosen->id == list.current || !m_copy.isValid())
            return;
        SettingsStore &store = SettingsStore::shared();
        m_user = store.filePath();
        const QString copy = m_copy.filePath(QStringLiteral("sorvel.conf"));
        QFile::copy(m_user, copy);
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        store.setFilePath(copy);
        places::List there = places::load();
        places::switchTo(there, chosen->id);
        places::save(there); // the copy's, for this run only
    }
    ~PlaceSettingsForRun() { restore(); }
    // Back to the user's settings.
    void restore()
    {
        if (!m_user.isEmpty())
            SettingsStore::shared().setFilePath(std::exchange(m_user, QString()));
    }

private:
    QTemporaryDir m_copy;
    QString m_user;
};

} // namespace

int runHeadless(int argc, char **argv, const Options &options)
{
    QCoreApplication app(argc, argv);
    setUpHeadless(options.verbose);

    std::unique_ptr<demo::DemoProvider> demoProvider;
    if (!startDemoIfAsked(options, demoProvider))
        return 1;

    const places::List list = places::load();
    const places::Place *chosen = options.place ? list.find(places::cleanName(*options.place)) : list.currentPlace();
    if (options.place && !chosen)
        return unknownPlace(list, "--place", *options.place);
    PlaceSettingsForRun placeSettings(list, chosen);
    // The position as the dashboard resolves it (given, the place's, fixed, stored); the demo's
    // own place when there is none. An unknown one is passed on as it is, and the dashboard says so.
    std::optional<Coordinate> position = options.place ? std::optional(chosen->position) : PositionService::resolve(options.at);
    if (!position && options.demo && !options.at)
        position = Coordinate{demo::DemoProvider::kDefaultLatitude, demo::DemoProvider::kDefaultLongitude};
    const Coordinate coordinate = position.value_or(options.at.value_or(Coordinate{}));

    // Standard output carries only the dashboard: whatever else the refresh prints there (the
    // water client's decoding reason) goes to standard error instead.
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    std::fflush(stdout);
    const int dashboardFd = ::dup(STDOUT_FILENO);
    if (dashboardFd >= 0)
        ::dup2(STDERR_FILENO, STDOUT_FILENO);

    // The last run's dashboard (the resident application's, or the last one-shot's) and its
    // requests: only what is due is asked for, and what is got is saved for the next run. Today's
    // requests add to the same per-service counts. The demo keeps a file of its own, and no count.
    Dashboard dashboard(ServiceConfig::current());
    dashboard.model().setDemo(options.demo);
    const QString cache = PlaceSwitcher::cachePath(chosen ? chosen->id : places::kHereId, options.demo);
    new dashboard_cache::Keeper(dashboard, cache); // a child of the dashboard
    dashboard_cache::restore(dashboard, cache);
    services::quota::setStateFile(options.demo ? QString() : services::quota::defaultStateFile());
    bool anyData = false;
    const QStringList errors = refreshOnce(dashboard, coordinate, int(options.timeoutSeconds * 1000.0), &anyData,
                                           options.fresh ? Dashboard::Ask::Everything : Dashboard::Ask::Due);

    // The place's region (and its name while that is the program's) from the address.
    placeSettings.restore();
    if (!options.at) {
        const QString id = chosen ? chosen->id : places::kHereId;
        places::update([&](places::List &kept) { return PlaceSwitcher::noteAddress(kept, id, dashboard); });
    }
    std::fflush(stdout);
    if (dashboardFd >= 0) {
        ::dup2(dashboardFd, STDOUT_FILENO);
        ::close(dashboardFd);
    }
    // Which place this is: its name (none for --at, "현재 위치" for the location service's).
    printDashboard(options, dashboard, coordinate, errors, terminal,
                   options.at ? QJsonValue(QJsonValue::Null) : QJsonValue(chosen ? chosen->name : list.currentName()));
    net::shutdown();
    log::shutdown();
    // What was printed still says what is missing; the status tells a script there is nothing.
    if (!anyData) {
        // No position at all: that is the reason, in the reader's words, not a failure of every service.
        if (dashboard.model().position() == DashboardModel::Position::Unknown) {
            print(stderr, QStringLiteral("sorvel: %1 (--at LAT,LON, --place NAME, or sorvel --add-place NAME WHERE)\n").arg(status::unknownPosition()));
            return 1;
        }
        print(stderr, QStringLiteral("sorvel: nothing could be shown: every section failed%1.\n")
                          .arg(errors.isEmpty() ? QString() : QStringLiteral(" (first: %1)").arg(terminalSafe(errors.first()))));
        return 1;
    }
    return 0;
}

} // namespace sorvel::cli
