// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Log.h"

#include "core/JournalSink.h"
#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cstdio>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>

namespace sorvel::log {
namespace {

constexpr const char *kLogFileName = "sorvel.log";
constexpr std::size_t kLogFileBytes = 1024 * 1024;
constexpr std::size_t kLogFileCount = 3;

// The level as an upper-case word ("INFO", "ERROR"); spdlog's own names are lower case.
class LevelWordFlag final : public spdlog::custom_flag_formatter
{
public:
    void format(const spdlog::details::log_msg &msg, const std::tm &, spdlog::memory_buf_t &dest) override
    {
        const std::string_view word = levelWord(msg.level);
        dest.append(word.data(), word.data() + word.size());
    }

    std::unique_ptr<custom_flag_formatter> clone() const override
    {
        return std::make_unique<LevelWordFlag>();
    }

private:
    static std::string_view levelWord(spdlog::level::level_enum level)
    {
        switch (level) {
        case spdlog::level::trace: return "VERBOSE";
        case spdlog::level::debug: return "DEBUG";
        case spdlog::level::info: return "INFO";
        case spdlog::level::warn: return "WARNING";
        case spdlog::level::err:
        case spdlog::level::critical: return "ERROR";
        case spdlog::level::off:
        case spdlog::level::n_levels: break;
        }
        return "";
    }
};

// Any run of this many characters of a secret's forms is taken for the secret: a key cut short
// (a prefix of 16 characters or more), or a piece of it.
constexpr qsizetype kSecretRun = 16;

// The secrets as the masking looks for them: each form with the characters that can hide it
// (controls, format characters) left out and in lower case. A form of kSecretRun characters or
// more is found by any run of kSecretRun of its characters; a shorter one whole.
struct Secrets {
    QStringList forms;          // what the runs below point into
    QSet<QStringView> runs;     // every kSecretRun-character run of the long forms
    QStringList shortForms;     // the forms shorter than kSecretRun
};
std::shared_ptr<const Secrets> &secretsStorage()
{
    static std::shared_ptr<const Secrets> secrets = std::make_shared<const Secrets>();
    return secrets;
}

// What a reader of the line does not see, and what may be put inside a key to hide it from a
// plain search: controls (a line feed splitting it) and format characters (U+200B, U+2060, the
// bidirectional controls, a soft hyphen).
bool hides(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString skeletonOf(const QString &text, QList<qsizetype> *positions = nullptr)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (hides(text.at(i)))
            continue;
        out += text.at(i).toLower();
        if (positions)
            positions->append(i);
    }
    return out;
}

// A line's control characters written out ("\n", "\r", "\x1b"), so that a value from a
// provider, a file or the cache can neither end the line nor start another that looks like ours.
void appendEscaped(QString &out, QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\n')
        out += QLatin1String("\\n");
    else if (u == u'\r')
        out += QLatin1String("\\r");
    else if ((u < 0x20 && u != u'\t') || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
        out += (u < 0x100 ? QStringLiteral("\\x%1") : QStringLiteral("\\u%1")).arg(unsigned(u), u < 0x100 ? 2 : 4, 16, QLatin1Char('0'));
    else
        out += c;
}

bool needsEscape(std::string_view message)
{
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto b = static_cast<unsigned char>(message[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7f)
            return true;
        if (b == 0xc2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) <= 0x9f)
            return true; // C1
        if (b == 0xe2 && i + 2 < message.size() && static_cast<unsigned char>(message[i + 1]) == 0x80
            && (static_cast<unsigned char>(message[i + 2]) == 0xa8 || static_cast<unsigned char>(message[i + 2]) == 0xa9))
            return true; // the line and paragraph separators
    }
    return false;
}

// The message with every secret replaced by "[key]" (found in any case, through controls and
// format characters put inside it, and by any run of kSecretRun of its characters) and its
// controls escaped; false (and `out` untouched) when it needs neither.
bool masked(std::string_view message, std::string &out)
{
    const std::shared_ptr<const Secrets> secrets = std::atomic_load(&secretsStorage());
    const bool anySecret = !secrets->forms.isEmpty();
    if (!anySecret && !needsEscape(message))
        return false;
    const QString text = QString::fromUtf8(message.data(), qsizetype(message.size()));
    QList<bool> covered;
    bool found = false;
    if (anySecret) {
        QList<qsizetype> positions;
        const QString skeleton = skeletonOf(text, &positions);
        covered.resize(text.size(), false);
        const auto cover = [&](qsizetype from, qsizetype length) {
            std::fill(covered.begin() + positions.at(from), covered.begin() + positions.at(from + length - 1) + 1, true);
            found = true;
        };
        if (!secrets->runs.isEmpty()) {
            for (qsizetype i = 0; i + kSecretRun <= skeleton.size(); ++i) {
                if (secrets->runs.contains(QStringView(skeleton).mid(i, kSecretRun)))
                    cover(i, kSecretRun);
            }
        }
        for (const QString &form : secrets->shortForms) {
            for (qsizetype at = skeleton.indexOf(form); at >= 0; at = skeleton.indexOf(form, at + 1))
                cover(at, form.size());
        }
    }
    if (!found && !needsEscape(message))
        return false;
    QString result;
    result.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size();) {
        if (found && covered.at(i)) {
            result += QLatin1String("[key]");
            while (i < text.size() && covered.at(i))
                ++i;
            continue;
        }
        appendEscaped(result, text.at(i++));
    }
    out = result.toStdString();
    return true;
}

// Every line passes here once, before any destination: the file, the console, the journal, the
// collector and a test's capture all get it masked.
class MaskingLogger final : public spdlog::logger
{
public:
    using spdlog::logger::logger;

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        std::string text;
        if (!masked(std::string_view(msg.payload.data(), msg.payload.size()), text)) {
            spdlog::logger::sink_it_(msg);
            return;
        }
        spdlog::details::log_msg copy = msg;
        copy.payload = spdlog::string_view_t(text.data(), text.size());
        spdlog::logger::sink_it_(copy);
    }
};

// Error lines written before the first set-up (the settings store is read to learn the install
// id that the set-up needs): kept here and handed to the destinations once they exist.
constexpr std::size_t kEarlyLines = 32;
constexpr std::size_t kStartLines = 64;

// A logger writing to `sinks`, at the level of `like` (or every level).
std::shared_ptr<spdlog::logger> makeLogger(const std::vector<spdlog::sink_ptr> &sinks, const spdlog::logger *like = nullptr)
{
    auto logger = std::make_shared<MaskingLogger>("sorvel", sinks.begin(), sinks.end());
    logger->set_level(like ? like->level() : spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    return logger;
}

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> early = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kEarlyLines);
    std::shared_ptr<spdlog::logger> logger = [this] {
        auto l = std::make_shared<MaskingLogger>("sorvel", early);
        // Only error lines are taken before set-up, so no other message is built either.
        l->set_level(spdlog::level::err);
        return l;
    }();
    // The lines since init(), for a destination that starts later (the remote collector).
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> startLines;
    QString filePath;
    // Destinations added with addSink(); they survive a later init().
    std::vector<spdlog::sink_ptr> extra;
};

State &state()
{
    static State s;
    return s;
}

std::string escapePattern(const std::string &text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

} // namespace

std::string linePattern(const QString &installId)
{
    // U+F8FF, blank, level word, " [", id, "] [", local date and time, "] ", message.
    return "\xEF\xA3\xBF %* [" + escapePattern(installId.toStdString()) + "] [%Y-%m-%d %H:%M:%S] %v";
}

std::unique_ptr<spdlog::formatter> makeFormatter(const QString &installId, const std::string &suffix)
{
    auto formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local,
                                                                 std::string("\n"));
    formatter->add_flag<LevelWordFlag>('*').set_pattern(linePattern(installId) + suffix);
    return formatter;
}

void init(const Options &options)
{
    State &s = state();
    std::lock_guard lock(s.mutex);

    std::vector<spdlog::sink_ptr> sinks;
    QString fileError;
    s.filePath.clear();
    if (options.file) {
        const QString dir = options.fileDirectory.isEmpty() ? stateDir() : options.fileDirectory;
        const QString path = dir + QLatin1Char('/') + QLatin1String(kLogFileName);
        // The log names the position's address and the keys' settings: owner-only, in an
        // owner-only folder, every file the rotation opens as well.
        if (!makePrivateFolder(dir)) {
            fileError = QStringLiteral("[Log] Error, Could not create the log folder %1.").arg(dir);
        } else {
            spdlog::file_event_handlers privateFiles;
            privateFiles.after_open = [](const spdlog::filename_t &, std::FILE *stream) { ::fchmod(::fileno(stream), 0600); };
            try {
                auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                    path.toStdString(), kLogFileBytes, kLogFileCount, false, privateFiles);
                // The file also names the call site, which helps when a log comes with a bug report.
                file->set_formatter(makeFormatter(options.installId, " (%s:%# %!)"));
                sinks.push_back(file);
                s.filePath = path;
            } catch (const spdlog::spdlog_ex &e) {
                fileError = QStringLiteral("[Log] Error, Could not open the log file %1: %2.")
                                .arg(path, QString::fromLocal8Bit(e.what()));
            }
        }
    }
    spdlog::sink_ptr console;
    switch (options.console) {
    case Console::StandardOutput:
        console = std::make_shared<spdlog::sinks::stdout_sink_mt>();
        break;
    case Console::StandardError:
        console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        break;
    case Console::None:
        break;
    }
    if (console) {
        console->set_level(options.consoleLevel);
        console->set_formatter(makeFormatter(options.installId));
        sinks.push_back(console);
    }

    // The journal, where there is one: `journalctl --user -t sorvel` shows the lines there.
    if (options.journal) {
        const QString socket = options.journalSocket.isEmpty() ? QString::fromLatin1(JournalSink::kDefaultSocket) : options.journalSocket;
        if (QFileInfo(socket).exists())
            sinks.push_back(std::make_shared<JournalSink>(socket.toStdString(), options.installId.toStdString()));
    }

    sinks.insert(sinks.end(), s.extra.begin(), s.extra.end());
    s.startLines = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kStartLines);
    sinks.push_back(s.startLines);
    auto logger = makeLogger(sinks);
    if (s.early) {
        for (const auto &line : s.early->last_raw()) {
            for (const auto &sink : logger->sinks())
                sink->log(line);
        }
        s.early.reset();
    }
    std::atomic_store(&s.logger, logger);

    if (!fileError.isEmpty())
        logger->log(spdlog::source_loc{__FILE__, __LINE__, static_cast<const char *>(__func__)},
                    spdlog::level::err, fileError.toStdString());
}

void addSink(const spdlog::sink_ptr &sink, Replay replay)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    auto sinks = s.logger->sinks();
    if (replay == Replay::StartLines && s.startLines) {
        for (const auto &line : s.startLines->last_raw())
            sink->log(line);
        // Handed over once: a destination started again later does not get them twice.
        std::erase(sinks, spdlog::sink_ptr(s.startLines));
        s.startLines.reset();
    }
    // spdlog's sink list is not guarded against concurrent logging: swap in a new logger.
    s.extra.push_back(sink);
    sinks.push_back(sink);
    std::atomic_store(&s.logger, makeLogger(sinks, s.logger.get()));
}

void removeSink(const spdlog::sink_ptr &sink)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.extra, sink);
    auto sinks = s.logger->sinks();
    std::erase(sinks, sink);
    std::atomic_store(&s.logger, makeLogger(sinks, s.logger.get()));
}

void forgetStartLines()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (!s.startLines)
        return;
    auto sinks = s.logger->sinks();
    std::erase(sinks, spdlog::sink_ptr(s.startLines));
    s.startLines.reset();
    std::atomic_store(&s.logger, makeLogger(sinks, s.logger.get()));
}

void shutdown()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.logger->flush();
    s.extra.clear();
    s.startLines.reset();
    auto logger = std::make_shared<spdlog::logger>("sorvel");
    logger->set_level(spdlog::level::off);
    std::atomic_store(&s.logger, logger);
    s.filePath.clear();
}

spdlog::logger &logger()
{
    // Loggers replaced by addSink()/removeSink() are kept alive for the rest of the run, so a
    // reference handed to a thread that is still writing never dangles.
    static thread_local std::shared_ptr<spdlog::logger> holder;
    holder = std::atomic_load(&state().logger);
    return *holder;
}

void setSecrets(const QStringList &secrets)
{
    QStringList forms;
    const auto add = [&forms](const QString &form) {
        const QString skeleton = skeletonOf(form);
        if (skeleton.size() >= kShortestSecret && !forms.contains(skeleton))
            forms.append(skeleton);
    };
    // The escapes' hex digits in lower case ("%2b"), as some encoders write them.
    const auto lowerEscapes = [](QString text) {
        for (qsizetype i = 0; i + 2 < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('%')) {
                text[i + 1] = text.at(i + 1).toLower();
                text[i + 2] = text.at(i + 2).toLower();
            }
        }
        return text;
    };
    for (const QString &secret : secrets) {
        if (secret.size() < kShortestSecret)
            continue;
        // A key may be configured in either of the portal's forms, and a URL carries it encoded.
        const QString decoded = QUrl::fromPercentEncoding(secret.toUtf8());
        for (const QString &form : {secret, decoded, QString::fromLatin1(QUrl::toPercentEncoding(secret)),
                                    QString::fromLatin1(QUrl::toPercentEncoding(decoded))}) {
            add(form);
            add(lowerEscapes(form));
        }
    }
    auto made = std::make_shared<Secrets>();
    made->forms = std::move(forms);
    for (const QString &form : std::as_const(made->forms)) {
        if (form.size() < kSecretRun) {
            made->shortForms.append(form);
            continue;
        }
        for (qsizetype i = 0; i + kSecretRun <= form.size(); ++i)
            made->runs.insert(QStringView(form).mid(i, kSecretRun));
    }
    std::atomic_store(&secretsStorage(), std::shared_ptr<const Secrets>(std::move(made)));
}

QString logFilePath()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.filePath;
}

} // namespace sorvel::log
