// SPDX-License-Identifier: GPL-3.0-or-later
// The places from the command line: --find-place, --add-place, --remove-place, --places.
#include "app/CommandLine.h"

#include "core/Log.h"
#include "core/TerminalText.h"
#include "dashboard/PlaceSwitcher.h"
#include "location/PositionService.h"
#include "dashboard/Places.h"
#include "demo/DemoProvider.h"
#include "services/HttpClient.h"
#include "services/PlaceSearch.h"
#include "services/Quota.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sorvel::cli {
namespace {

// Both searches to their end (each ends at the transfer deadline at the latest).
std::optional<place_search::Found> search(const QString &text)
{
    std::optional<place_search::Found> found;
    if (!place_search::find(ServiceConfig::current(), text, places::load().currentPosition(), [&found](place_search::Found result) { found = std::move(result); }))
        return std::nullopt;
    net::waitForPendingRequests(net::transferTimeout() + 5000);
    return found;
}

// The candidates, or the reason there are none (on standard error, status 1).
std::variant<QList<place_search::Candidate>, QString> candidates(const QString &text)
{
    if (const QString problem = place_search::queryProblem(text); !problem.isEmpty())
        return problem;
    const auto found = search(text);
    if (!found)
        return QStringLiteral("the search could not be sent");
    if (found->candidates.isEmpty()) {
        return found->failure ? QStringLiteral("the search failed: ") + found->failure->reason
                              : place_search::nothingFound();
    }
    return found->candidates;
}

int findPlace(const Options &options)
{
    const auto found = candidates(*options.findPlace);
    if (const auto *why = std::get_if<QString>(&found)) {
        print(stderr, QStringLiteral("sorvel: --find-place %1: %2\n").arg(terminalSafe(*options.findPlace), terminalSafe(*why)));
        return 1;
    }
    const auto &list = std::get<QList<place_search::Candidate>>(found);
    if (options.json) {
        QJsonArray out;
        for (const place_search::Candidate &c : list) {
            out.append(QJsonObject{{QStringLiteral("name"), c.name},
                                   {QStringLiteral("address"), c.address},
                                   {QStringLiteral("latitude"), c.position.latitude},
                                   {QStringLiteral("longitude"), c.position.longitude},
                                   {QStringLiteral("kind"), place_search::kindName(c.kind)}});
        }
        print(stdout, QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("candidates"), out}}).toJson(QJsonDocument::Indented)));
        return 0;
    }
    QString text;
    for (const place_search::Candidate &c : list)
        text += fieldSafe(c.name) + QLatin1Char('\t') + fieldSafe(c.address) + QLatin1Char('\t') + coordinateText(c.position) + QLatin1Char('\n');
    print(stdout, text);
    return 0;
}

int addPlace(const Options &options)
{
    Coordinate at;
    QString where;
    const auto pair = readCoordinate(options.addWhere);
    if (const auto *position = std::get_if<Coordinate>(&pair)) {
        at = *position;
    } else {
        const auto found = candidates(options.addWhere);
        if (const auto *why = std::get_if<QString>(&found)) {
            print(stderr, QStringLiteral("sorvel: --add-place: %1\n").arg(terminalSafe(*why)));
            return 1;
        }
        const place_search::Candidate &first = std::get<QList<place_search::Candidate>>(found).first();
        at = first.position;
        where = first.name + (first.address.isEmpty() ? QString() : QStringLiteral(", ") + first.address);
    }
    std::variant<places::Place, QString> added;
    places::update([&](places::List &list) {
        added = places::add(list, *options.addPlace, at);
        if (std::holds_alternative<places::Place>(added))
            places::useFirstWhenNowhere(list);
        return std::holds_alternative<places::Place>(added);
    });
    if (const auto *why = std::get_if<QString>(&added)) {
        print(stderr, QStringLiteral("sorvel: --add-place %1: %2\n").arg(terminalSafe(*options.addPlace), terminalSafe(*why)));
        return 1;
    }
    const places::Place &place = std::get<places::Place>(added);
    print(stdout, QStringLiteral("%1: %2%3\n").arg(terminalSafe(place.name), coordinateText(place.position),
                                                  where.isEmpty() ? QString() : QStringLiteral(" (") + fieldSafe(where) + QLatin1Char(')')));
    if (!isInSouthKorea(place.position))
        print(stderr, QStringLiteral("sorvel: %1 lies outside South Korea; the services cover South Korea only.\n").arg(terminalSafe(place.name)));
    return 0;
}

int removePlace(const Options &options)
{
    QString id;
    places::update([&](places::List &list) {
        const places::Place *place = list.find(places::cleanName(*options.removePlace));
        if (!place)
            return false;
        id = place->id;
        return !places::remove(list, id);
    });
    if (id.isEmpty()) {
        print(stderr, QStringLiteral("sorvel: --remove-place %1: no saved place of that name\n").arg(terminalSafe(*options.removePlace)));
        return 1;
    }
    PlaceSwitcher::forgetCache(id);
    return 0;
}

// The place the dashboard is about from now on, as the place menus make it: a saved one by its
// name, or "현재 위치". The running application follows when its place menu opens.
int usePlace(const Options &options)
{
    const QString wanted = places::cleanName(*options.usePlace);
    const bool here = wanted.compare(places::hereName(), Qt::CaseInsensitive) == 0 || wanted == QLatin1String("현재 위치");
    bool known = here;
    const places::List list = places::update([&](places::List &kept) {
        const places::Place *place = here ? nullptr : kept.find(wanted);
        known = here || place;
        const QString id = place ? place->id : places::kHereId;
        return known && kept.current != id && places::switchTo(kept, id);
    });
    return known ? 0 : unknownPlace(list, "--use-place", *options.usePlace);
}

int listPlaces(const Options &options)
{
    const places::List list = places::load();
    if (options.json) {
        print(stdout, QString::fromUtf8(QJsonDocument(places::toJson(list, PositionService::storedPosition())).toJson(QJsonDocument::Indented)));
        return 0;
    }
    const auto line = [&list](const QString &id, const QString &name, std::optional<Coordinate> at) {
        return (list.current == id ? QStringLiteral("* ") : QStringLiteral("  ")) + fieldSafe(name) + QLatin1Char('\t')
               + (at ? coordinateText(*at) : QStringLiteral("-")) + QLatin1Char('\n');
    };
    QString text = line(places::kHereId, places::hereName(), PositionService::storedPosition());
    for (const places::Place &place : list.saved)
        text += line(place.id, place.name, place.position);
    print(stdout, text);
    return 0;
}

} // namespace

int runPlaceCommand(int argc, char **argv, const Options &options)
{
    QCoreApplication app(argc, argv);
    setUpHeadless(options.verbose);
    std::unique_ptr<demo::DemoProvider> demoProvider;
    if (!startDemoIfAsked(options, demoProvider))
        return 1;
    services::quota::setStateFile(options.demo ? QString() : services::quota::defaultStateFile());
    int status = 1;
    if (options.findPlace)
        status = findPlace(options);
    else if (options.addPlace)
        status = addPlace(options);
    else if (options.removePlace)
        status = removePlace(options);
    else if (options.usePlace)
        status = usePlace(options);
    else
        status = listPlaces(options);
    services::quota::save();
    net::shutdown();
    log::shutdown();
    return status;
}

} // namespace sorvel::cli
