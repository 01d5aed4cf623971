// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>

namespace sorvel::log {

// The systemd journal as a destination: each line is one datagram of the journal's native
// protocol (KEY=value fields, binary-safe where a value holds a line break) to its socket,
// with MESSAGE, PRIORITY (6 info, 3 error), CODE_FILE, CODE_LINE, CODE_FUNC,
// SYSLOG_IDENTIFIER=sorvel and SORVEL_INSTALL_ID. A datagram that cannot be sent is dropped:
// logging never waits for the journal.
class JournalSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    static constexpr const char *kDefaultSocket = "/run/systemd/journal/socket";

    JournalSink(std::string socketPath, std::string installId);
    ~JournalSink() override;

    // One line's datagram (tests read it back).
    static std::string datagram(const spdlog::details::log_msg &msg, const std::string &installId);

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override;
    void flush_() override {}

private:
    std::string m_socketPath;
    std::string m_installId;
    int m_fd = -1;
};

} // namespace sorvel::log
