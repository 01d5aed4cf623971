// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <ostream>
#include <mutex>
#include <vector>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace sorvel::test {

// Points the shared settings store at a file in a fresh temporary folder for the life of the
// object, and back to where it was afterwards.
class TemporarySettings
{
public:
    TemporarySettings();
    ~TemporarySettings();
    QString dir() const { return m_dir.path(); }
    QString filePath() const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

struct CapturedLine {
    bool error = false;
    QString message;
    QString formatted; // the line as the console writes it
};

// Collects the lines the logging facility takes while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    std::vector<CapturedLine> lines() const;
    QStringList messages() const;
    QStringList errors() const;
    void clear();

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
};

} // namespace sorvel::test

#include "core/ServiceConfig.h"
#include "fakeprovider/FakeProviderServer.h"
#include "services/Failure.h"
#include "services/Outcome.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <thread>

#include <gtest/gtest.h>

#include <functional>

namespace sorvel::test {

// Made-up keys: tests never carry real ones.
inline constexpr const char *kKakaoKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char *kOpenWeatherAppId = "fedcba9876543210fedcba9876543210";
// A portal key in its percent-encoded form, with the escapes that must reach the wire unchanged.
inline constexpr const char *kPortalKey = "TEST%2BKEY%2Fmade%2Bup%3D%3D";

// Contents of a file under tests/fixtures.
QByteArray fixture(const QString &relativePath);

// Every route of one whole refresh answered from its real-shaped fixture: each body through
// `reshape` (body, whether it is JSON) when one is given, and the replies of `overrides` in place
// of those of the paths they name. The dashboard tests, the command line's and the
// notifications' serve a refresh through here, so that a new data set's route is added once.
void serveRefresh(fake::FakeProviderServer &server, const QHash<QString, fake::FakeProviderServer::Reply> &overrides = {},
                  const std::function<QByteArray(const QByteArray &, bool)> &reshape = {});

// A JSON text with one value replaced or removed. The path names object keys and array
// indexes: "documents[0].x". With no value the key is removed.
QByteArray mutateJson(const QByteArray &json, const QString &path, std::optional<QJsonValue> value = std::nullopt);

// Runs `work` with the process's standard output going to a file, and returns what it printed.
QByteArray captureStandardOutput(const std::function<void()> &work);

// An outcome handler for a test that looks only at records: `f` runs with the record, and a
// failure (already counted by the failure centre) is passed over.
template<class F> struct RecordsOnly {
    mutable F f;
    template<class Record> void operator()(services::Outcome<Record> outcome) const
    {
        if (outcome)
            f(std::move(outcome).value());
    }
};
template<class F> RecordsOnly<F> onRecord(F f)
{
    return {std::move(f)};
}

// Runs the event loop until the predicate holds or the time is up.
bool waitUntil(const std::function<bool()> &predicate, int timeoutMs = 5000);

// Runs the event loop until no request is in flight (and then a little longer).
bool settle(int timeoutMs = 5000);

// A fake provider server on 127.0.0.1 with every provider's base address pointing at it, the
// made-up keys, a short transfer time-out and a log capture.
class ProviderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // What one client call did against one reply: handler calls, the lines written and the
    // failures reported.
    struct Outcome {
        int calls = 0;
        QStringList lines;
        QStringList errors;
        QList<services::Failure> failures;
    };
    Outcome exchange(const QString &path, const fake::FakeProviderServer::Reply &reply,
                     const std::function<void(std::function<void()> handled)> &call);

    fake::FakeProviderServer server;
    std::unique_ptr<LogCapture> log;
    QList<services::Failure> failures; // reported since the last exchange() began
    QMetaObject::Connection failureConnection;
    ServiceConfig previousConfig;
    int previousTimeout = 0;
};

} // namespace sorvel::test
