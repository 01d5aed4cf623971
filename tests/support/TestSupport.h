#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <vector>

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
