// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <spdlog/details/log_msg.h>

#include <QTemporaryDir>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace sorvel;

namespace {

std::string render(const QString &id, spdlog::level::level_enum level, const QDateTime &when, const char *message)
{
    auto formatter = log::makeFormatter(id);
    spdlog::details::log_msg msg(spdlog::source_loc{"f.cpp", 1, "fn"}, "sorvel", level, message);
    msg.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(when.toMSecsSinceEpoch()));
    spdlog::memory_buf_t buf;
    formatter->format(msg, buf);
    return std::string(buf.data(), buf.size());
}

// A datagram socket bound at `path`, standing in for the journal's, that waits at most 2 s for a
// line; -1 when it could not be made.
int journalSocket(const std::string &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    const timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    return fd;
}

} // namespace

TEST(LogLayout, ExactConsoleLine)
{
    const QString id = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
    struct Case {
        spdlog::level::level_enum level;
        QDateTime when; // UTC; the line shows Seoul time
        const char *message;
        const char *expected;
    } cases[] = {
        {spdlog::level::info, QDateTime(QDate(2020, 6, 15), QTime(5, 3, 7), Qt::UTC),
         "[PopOverViewController] Action, Reload Today Information.",
         "\xEF\xA3\xBF INFO [3F2504E0-4F89-41D3-9A0C-0305E82C3301] [2020-06-15 14:03:07] "
         "[PopOverViewController] Action, Reload Today Information.\n"},
        {spdlog::level::err, QDateTime(QDate(2021, 3, 1), QTime(0, 5, 3), Qt::UTC),
         "[CommonData] Error, Could't Encode URL Parameters.",
         "\xEF\xA3\xBF ERROR [3F2504E0-4F89-41D3-9A0C-0305E82C3301] [2021-03-01 09:05:03] "
         "[CommonData] Error, Could't Encode URL Parameters.\n"},
        // A message outside the scheme (the platform's own description) keeps the same layout.
        {spdlog::level::err, QDateTime(QDate(2021, 12, 31), QTime(15, 0, 0), Qt::UTC), "100% done",
         "\xEF\xA3\xBF ERROR [3F2504E0-4F89-41D3-9A0C-0305E82C3301] [2022-01-01 00:00:00] 100% done\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(render(id, c.level, c.when, c.message), c.expected);
}

TEST(Log, MessageBuiltOnlyWhenTaken)
{
    int built = 0;
    auto message = [&built] {
        ++built;
        return QStringLiteral("[Test] Action, Built.");
    };
    log::shutdown(); // no destinations, as before start-up
    SV_INFO(message());
    EXPECT_EQ(built, 0);
    log::init({QStringLiteral("ID"), log::Console::None, false, {}, false, {}});
    test::LogCapture capture;
    SV_INFO(message());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(capture.messages(), QStringList{QStringLiteral("[Test] Action, Built.")});
}

// The log and the settings name the position: both are owner-only files in owner-only folders,
// whatever the umask, the log's rotated files included.
TEST(PrivateFiles, LogAndSettingsAreOwnerOnly)
{
    QTemporaryDir dir;
    const QString logFolder = dir.filePath(QStringLiteral("state"));
    const mode_t previous = ::umask(022);
    log::init({QStringLiteral("ID"), log::Console::None, true, logFolder, false, {}});
    for (int i = 0; i < 3000; ++i) // past the 1 MB of one file: rotated
        SV_INFO(QStringLiteral("[Test] Action, A Line Long Enough To Fill The Log File Soon. %1").arg(QString(300, QLatin1Char('x'))));
    log::init({QStringLiteral("ID"), log::Console::None, false, {}, false, {}});
    {
        test::TemporarySettings settings;
        SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 3);
        struct stat file{}, folder{};
        ASSERT_EQ(::stat(QFile::encodeName(settings.filePath()).constData(), &file), 0);
        ASSERT_EQ(::stat(QFile::encodeName(settings.dir()).constData(), &folder), 0);
        EXPECT_EQ(file.st_mode & 0777, 0600u);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
    }
    ::umask(previous);
    const QStringList logs = QDir(logFolder).entryList(QDir::Files);
    ASSERT_GE(logs.size(), 2) << "the log rotated";
    for (const QString &name : logs) {
        struct stat file{};
        ASSERT_EQ(::stat(QFile::encodeName(logFolder + QLatin1Char('/') + name).constData(), &file), 0);
        EXPECT_EQ(file.st_mode & 0777, 0600u) << name.toStdString();
    }
    struct stat folder{};
    ASSERT_EQ(::stat(QFile::encodeName(logFolder).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST(Log, CarriesCallSite)
{
    struct Sink final : spdlog::sinks::base_sink<std::mutex> {
        spdlog::source_loc where;
        void sink_it_(const spdlog::details::log_msg &msg) override { where = msg.source; }
        void flush_() override {}
    };
    auto sink = std::make_shared<Sink>();
    log::addSink(sink);
    const int line = __LINE__ + 1;
    SV_ERROR("[Test] Error, Where.");
    log::removeSink(sink);
    EXPECT_STREQ(sink->where.funcname, "TestBody");
    EXPECT_EQ(sink->where.line, line);
    EXPECT_TRUE(std::string_view(sink->where.filename).ends_with("test_log.cpp"));
}

// Lines from several threads arrive whole, and each thread's lines in its own order.
TEST(Log, ConcurrentLinesAreNeverTorn)
{
    test::LogCapture capture;
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                SV_INFO(QStringLiteral("[Thread%1] Action, Line %2 of a longer message to make tearing visible.").arg(t).arg(i));
        });
    }
    for (auto &thread : threads)
        thread.join();

    static const QRegularExpression shape(QStringLiteral(
        "^\\x{F8FF} INFO \\[[0-9A-F-]{36}\\] \\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] "
        "\\[Thread(\\d)\\] Action, Line (\\d+) of a longer message to make tearing visible\\.$"));
    int next[kThreads] = {};
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), std::size_t(kThreads * kLines));
    for (const auto &line : lines) {
        const auto match = shape.match(line.formatted);
        ASSERT_TRUE(match.hasMatch()) << line.formatted.toStdString();
        const int t = match.captured(1).toInt();
        EXPECT_EQ(match.captured(2).toInt(), next[t]++);
    }
}

// The journal destination: one datagram per line to the journal's socket, in its native
// protocol, with the call site, the install id and the identifier; a message's line break
// written out, so that it stays one entry of one line.
TEST(Log, JournalGetsStructuredFields)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("journal.socket")).toStdString();
    const int fd = journalSocket(path);
    ASSERT_GE(fd, 0);

    log::init({QStringLiteral("ID-1"), log::Console::None, false, {}, true, QString::fromStdString(path)});
    SV_ERROR("[Test] Error, To The Journal.");
    SV_INFO("two\nlines");
    char buffer[4096];
    const ssize_t first = ::recv(fd, buffer, sizeof(buffer), 0);
    ASSERT_GT(first, 0);
    const std::string one(buffer, std::size_t(first));
    EXPECT_NE(one.find("MESSAGE=[Test] Error, To The Journal.\n"), std::string::npos) << one;
    EXPECT_NE(one.find("\nPRIORITY=3\n"), std::string::npos);
    EXPECT_NE(one.find("\nCODE_FILE=" __FILE__ "\n"), std::string::npos);
    EXPECT_NE(one.find("\nCODE_LINE="), std::string::npos);
    EXPECT_NE(one.find("\nCODE_FUNC=TestBody\n"), std::string::npos) << one;
    EXPECT_NE(one.find("\nSYSLOG_IDENTIFIER=sorvel\n"), std::string::npos);
    EXPECT_NE(one.find("\nSORVEL_INSTALL_ID=ID-1\n"), std::string::npos);
    const ssize_t second = ::recv(fd, buffer, sizeof(buffer), 0);
    ASSERT_GT(second, 0);
    const std::string two(buffer, std::size_t(second));
    // A line break in a message is written out, as in every destination: one line.
    EXPECT_EQ(two.substr(0, 19), std::string("MESSAGE=two\\nlines\n")) << two;
    EXPECT_NE(two.find("PRIORITY=6\n"), std::string::npos);
    ::close(fd);
    log::init({QStringLiteral("00000000-0000-4000-8000-000000000000"), log::Console::None, false, {}, false, {}});
}

// No line carries a key, whatever formats it: each configured key, raw, percent-encoded (either
// case) and decoded, is "[key]" in the file, on standard error and in the journal (the
// collector's test checks its own destination).
TEST(Log, KeysAreMaskedInEveryDestination)
{
    const ServiceConfig previous = ServiceConfig::current();
    ServiceConfig config = previous;
    config.portalServiceKey = QStringLiteral("MADE%2BUP%2Fportal%3D%3D");
    config.kakaoRestKey = QStringLiteral("00112233445566778899aabbccddeeff");
    config.openWeatherAppId = QStringLiteral("short"); // too short to be a key: left alone
    ServiceConfig::setCurrent(config);

    QTemporaryDir dir;
    const std::string socketPath = dir.filePath(QStringLiteral("journal.socket")).toStdString();
    const int journal = journalSocket(socketPath);
    ASSERT_GE(journal, 0);
    // Standard error into a file for the time of the test.
    const QString errPath = dir.filePath(QStringLiteral("stderr.txt"));
    std::fflush(stderr);
    const int savedErr = ::dup(2);
    const int errFile = ::open(QFile::encodeName(errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(errFile, 0);
    ::dup2(errFile, 2);

    log::init({QStringLiteral("ID-1"), log::Console::StandardError, true, dir.filePath(QStringLiteral("logs")), true, QString::fromStdString(socketPath)});
    const QStringList forms{QStringLiteral("MADE%2BUP%2Fportal%3D%3D"), QStringLiteral("MADE+UP/portal=="), QStringLiteral("MADE%252BUP%252Fportal%253D%253D"),
                            QStringLiteral("MADE%2bUP%2fportal%3d%3d"), QStringLiteral("00112233445566778899aabbccddeeff")};
    for (const QString &form : forms)
        SV_ERROR(QStringLiteral("[Test] Error, GET https://example.test/x?serviceKey=%1&b=short.").arg(form));
    log::shutdown();
    std::fflush(stderr);
    ::dup2(savedErr, 2);
    ::close(savedErr);
    ::close(errFile);

    std::string journalText;
    char buffer[4096];
    for (int i = 0; i < forms.size(); ++i) {
        const ssize_t n = ::recv(journal, buffer, sizeof(buffer), 0);
        ASSERT_GT(n, 0);
        journalText.append(buffer, std::size_t(n));
    }
    ::close(journal);
    QFile file(dir.filePath(QStringLiteral("logs/sorvel.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QFile err(errPath);
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    const std::pair<const char *, QString> destinations[] = {
        {"file", QString::fromUtf8(file.readAll())}, {"standard error", QString::fromUtf8(err.readAll())}, {"journal", QString::fromStdString(journalText)}};
    for (const auto &[name, text] : destinations) {
        EXPECT_EQ(text.count(QStringLiteral("serviceKey=[key]&b=short.")), forms.size()) << name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("portal"), Qt::CaseInsensitive)) << name;
        EXPECT_FALSE(text.contains(QStringLiteral("8899aabb"))) << name;
    }
    log::init({QStringLiteral("00000000-0000-4000-8000-000000000000"), log::Console::None, false, {}, false, {}});
    ServiceConfig::setCurrent(previous);
}

// A key in a form a plain search misses (upper case, split by a line feed, broken by U+200B, cut
// to a prefix) is still masked, and a value's line feed can never start a line of its own: a
// facility named "FORGED\n… ERROR [id] [date] [Quota] Pause, …" stays inside its own line.
TEST(Log, HiddenKeysAreMaskedAndValuesCannotForgeLines)
{
    const ServiceConfig previous = ServiceConfig::current();
    ServiceConfig config = previous;
    const QString portal = QStringLiteral("MADEup0123456789abcdefMADEup0123456789%2Bportal%2Fkey%3D%3D"); // a made-up, encoded form
    const QString decoded = QStringLiteral("MADEup0123456789abcdefMADEup0123456789+portal/key==");
    config.portalServiceKey = portal;
    config.kakaoRestKey = QStringLiteral("00112233445566778899aabbccddeeff");
    ServiceConfig::setCurrent(config);
    test::LogCapture capture;
    const QString kakao = config.kakaoRestKey;
    const QStringList hidden{kakao.toUpper(), kakao.left(10) + QLatin1Char('\n') + kakao.mid(10), kakao.left(7) + QChar(0x200b) + kakao.mid(7),
                             decoded.left(40), kakao.left(16)};
    for (const QString &form : hidden)
        SV_ERROR(QStringLiteral("[Test] Error, KakaoAK %1 end.").arg(form));
    SV_INFO(QStringLiteral("[WaterFcltyList] Action, Facility Chosen. - FORGED\n ERROR [ABC] [2026-12-14 10:00:00] [Quota] Pause, forged line\r"));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), std::size_t(hidden.size() + 1));
    for (std::size_t i = 0; i < std::size_t(hidden.size()); ++i) {
        const QString &message = lines[i].message;
        EXPECT_EQ(message, QStringLiteral("[Test] Error, KakaoAK [key] end.")) << i << ": " << message.toStdString();
    }
    // The console's line: one line, the newline that ends it aside.
    const QString forged = lines.back().formatted.trimmed();
    EXPECT_FALSE(forged.contains(QLatin1Char('\n'))) << forged.toStdString();
    EXPECT_FALSE(forged.contains(QLatin1Char('\r')));
    EXPECT_TRUE(lines.back().message.endsWith(QStringLiteral("FORGED\\n ERROR [ABC] [2026-12-14 10:00:00] [Quota] Pause, forged line\\r")))
        << lines.back().message.toStdString();
    ServiceConfig::setCurrent(previous);
}
