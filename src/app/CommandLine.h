#pragma once

#include "core/Coordinate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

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
    std::optional<Coordinate> at;
    double timeoutSeconds = 30.0;
};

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

} // namespace sorvel::cli
