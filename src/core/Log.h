// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <memory>
#include <string>
#include <string_view>

// The process-wide logging facility.
//
// Every line carries the source file, the function and the line of the call. The message
// expression is evaluated only when the facility takes the line (after shutdown() it is never
// built). Before the first set-up only error lines are taken: they are kept, up to 32, and
// written to the destinations when init() makes them. Safe from every thread; each destination writes
// its lines in the order it received them.
//
//   SV_INFO("[PopOverViewController] Action, Reload Today Information.");
//   SV_ERROR(QStringLiteral("[CommonData] Error, %1.").arg(reason));

namespace sorvel::log {

enum class Console { StandardOutput, StandardError, None };

struct Options {
    QString installId;                       // shown in every line
    Console console = Console::StandardOutput;
    bool file = true;                        // rotating file under the XDG state folder
    QString fileDirectory;                   // empty: stateDir()
    // The systemd journal, when its socket is there (empty: the system's own socket).
    bool journal = true;
    QString journalSocket;
    // The least level the console shows (the other destinations take every line): a one-shot
    // run on a terminal is quiet unless something fails, or unless asked (--verbose).
    spdlog::level::level_enum consoleLevel = spdlog::level::trace;
};

// The line layout both destinations use: U+F8FF, the level word, the install id, the local
// time of the call and the message.
std::string linePattern(const QString &installId);

// A formatter for that layout, for a sink made outside this file (tests, collectors).
// The suffix is appended to the pattern (spdlog flags allowed), e.g. " (%s:%#)".
std::unique_ptr<spdlog::formatter> makeFormatter(const QString &installId, const std::string &suffix = {});

// Builds the destinations. Call once at start-up; calling again replaces them.
void init(const Options &options);

// Adds or removes a destination after init() (for example a collector of error lines).
// With Replay::StartLines the destination first gets the lines written since init() (the
// latest 64), unless another destination took them or forgetStartLines() was called.
enum class Replay { None, StartLines };
void addSink(const spdlog::sink_ptr &sink, Replay replay = Replay::None);
void removeSink(const spdlog::sink_ptr &sink);
// Start-up is over: the lines since init() are no longer kept for a later destination.
void forgetStartLines();

// Writes everything still buffered and drops all destinations.
void shutdown();

spdlog::logger &logger();

// Full path of the log file, empty when the file destination is off or could not be opened.
QString logFilePath();

// The secrets no line may carry (the service keys): every line is masked before any destination
// gets it, each secret and its percent-encoded and percent-decoded forms replaced by "[key]".
// Values shorter than kShortestSecret are taken for no key at all and left alone. Set by
// ServiceConfig::setCurrent(); replaces the previous ones.
inline constexpr qsizetype kShortestSecret = 8;
void setSecrets(const QStringList &secrets);

namespace detail {
inline std::string_view text(std::string_view s) { return s; }
inline std::string text(const QString &s) { return s.toStdString(); }
inline std::string_view text(const char *s) { return s; }
} // namespace detail

} // namespace sorvel::log

#define SV_LOG_AT(level_, ...)                                                                   \
    do {                                                                                         \
        auto &sv_logger_ = ::sorvel::log::logger();                                              \
        if (sv_logger_.should_log(level_))                                                       \
            sv_logger_.log(::spdlog::source_loc{__FILE__, __LINE__, static_cast<const char *>(__func__)}, \
                           level_, ::sorvel::log::detail::text(__VA_ARGS__));                    \
    } while (false)

// A line with an explicit call site (file, line, function), for code that logs on behalf of an
// operation, such as a reply handled after the operation returned.
#define SV_LOG_SITE(level_, file_, line_, function_, ...)                                        \
    do {                                                                                         \
        auto &sv_logger_ = ::sorvel::log::logger();                                              \
        if (sv_logger_.should_log(level_))                                                       \
            sv_logger_.log(::spdlog::source_loc{file_, line_, function_}, level_,                 \
                           ::sorvel::log::detail::text(__VA_ARGS__));                            \
    } while (false)

#define SV_INFO(...) SV_LOG_AT(::spdlog::level::info, __VA_ARGS__)
#define SV_WARN(...) SV_LOG_AT(::spdlog::level::warn, __VA_ARGS__)
#define SV_ERROR(...) SV_LOG_AT(::spdlog::level::err, __VA_ARGS__)
