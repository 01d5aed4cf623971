#include "support/TestSupport.h"

#include "core/Log.h"
#include "core/SettingsStore.h"

namespace sorvel::test {

TemporarySettings::TemporarySettings()
    : m_previous(SettingsStore::shared().filePath())
{
    SettingsStore::shared().setFilePath(filePath());
}

TemporarySettings::~TemporarySettings()
{
    SettingsStore::shared().setFilePath(m_previous);
}

QString TemporarySettings::filePath() const
{
    return m_dir.filePath(QStringLiteral("sorvel.conf"));
}

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    Sink() { set_formatter(log::makeFormatter(QStringLiteral("00000000-0000-4000-8000-000000000000"))); }

    std::vector<CapturedLine> snapshot()
    {
        std::lock_guard lock(mutex_);
        return m_lines;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        m_lines.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        std::string formatted(buf.data(), buf.size());
        if (!formatted.empty() && formatted.back() == '\n')
            formatted.pop_back();
        m_lines.push_back({msg.level >= spdlog::level::err,
                           QString::fromUtf8(msg.payload.data(), static_cast<qsizetype>(msg.payload.size())),
                           QString::fromStdString(formatted)});
    }
    void flush_() override {}

private:
    std::vector<CapturedLine> m_lines;
};

LogCapture::LogCapture()
    : m_sink(std::make_shared<Sink>())
{
    log::addSink(m_sink);
}

LogCapture::~LogCapture()
{
    log::removeSink(m_sink);
}

std::vector<CapturedLine> LogCapture::lines() const
{
    return m_sink->snapshot();
}

QStringList LogCapture::messages() const
{
    QStringList out;
    for (const auto &line : m_sink->snapshot())
        out << line.message;
    return out;
}

QStringList LogCapture::errors() const
{
    QStringList out;
    for (const auto &line : m_sink->snapshot()) {
        if (line.error)
            out << line.message;
    }
    return out;
}

void LogCapture::clear()
{
    m_sink->clear();
}

} // namespace sorvel::test
