// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

#include <optional>
#include <variant>

namespace sorvel::demo {
class DemoProvider;
}
namespace sorvel::places {
struct List;
}

namespace sorvel::cli {

struct Options {
    bool once = false;
    bool checkKeys = false;
    bool json = false;
    bool waybar = false;
    bool demo = false;
    bool fresh = false;
    bool help = false;
    bool version = false;
    bool verbose = false; // every log line on standard error, not only errors
    std::optional<Coordinate> at;
    double timeoutSeconds = 30.0;
    // The places: --find-place TEXT, --add-place NAME WHERE, --remove-place NAME, --places, and
    // --place NAME for --once and --waybar.
    std::optional<QString> findPlace;
    std::optional<QString> addPlace;
    QString addWhere;
    std::optional<QString> removePlace;
    bool listPlaces = false;
    std::optional<QString> place;
    std::optional<QString> usePlace; // --use-place NAME: make it the current place
    bool isPlaceCommand() const { return findPlace || addPlace || removePlace || listPlaces || usePlace; }
};

// A saved place asked for (by `option`, "--place") by a name there is not: said on standard error
// with the names there are, in the reader's language; returns the exit status, 2.
int unknownPlace(const places::List &list, const char *option, const QString &name);

// The parsed options, or a one-line error.
std::variant<Options, QString> parse(const QStringList &arguments);
QString usage();

// "37.5665,126.978" -> a coordinate, or a one-line reason.
std::variant<Coordinate, QString> parseCoordinate(const QString &text);

// One refresh without any window, then the dashboard on standard output (--once, --waybar).
int runHeadless(int argc, char **argv, const Options &options);

// --check-keys [--json]: one request to each service a key unlocks; exit status 0 when every
// service works, 1 otherwise.
int runKeyCheck(int argc, char **argv, const Options &options);

// --find-place, --add-place, --remove-place, --places: exit status 0, 1 when nothing was found or
// the change was refused (the reason on standard error).
int runPlaceCommand(int argc, char **argv, const Options &options);

// What every mode without a window sets up once its application object exists (names,
// configuration, the log on standard error, the language).
void setUpHeadless(bool verbose);
// With --demo: the embedded demo provider started and in use (false, with the reason on standard
// error, when it could not listen).
bool startDemoIfAsked(const Options &options, std::unique_ptr<demo::DemoProvider> &provider);
// Writes the text to the stream as UTF-8, at once.
void print(std::FILE *stream, const QString &text);

} // namespace sorvel::cli
