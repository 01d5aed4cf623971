// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JournalSink.h"

#include <cstring>
#include <string_view>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorvel::log {

namespace {

void appendField(std::string &out, std::string_view key, std::string_view value)
{
    out.append(key);
    if (value.find('\n') == std::string_view::npos) {
        out += '=';
        out.append(value);
        out += '\n';
        return;
    }
    // The binary-safe form: the key, a line break, the value's length as 64-bit little endian,
    // the value, a line break.
    out += '\n';
    std::uint64_t length = value.size();
    for (int i = 0; i < 8; ++i) {
        out += char(length & 0xff);
        length >>= 8;
    }
    out.append(value);
    out += '\n';
}

} // namespace

JournalSink::JournalSink(std::string socketPath, std::string installId)
    : m_socketPath(std::move(socketPath))
    , m_installId(std::move(installId))
{
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

JournalSink::~JournalSink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string JournalSink::datagram(const spdlog::details::log_msg &msg, const std::string &installId)
{
    std::string out;
    appendField(out, "MESSAGE", std::string_view(msg.payload.data(), msg.payload.size()));
    appendField(out, "PRIORITY", msg.level >= spdlog::level::err ? "3" : msg.level >= spdlog::level::warn ? "4" : "6");
    if (msg.source.filename)
        appendField(out, "CODE_FILE", msg.source.filename);
    if (msg.source.line > 0)
        appendField(out, "CODE_LINE", std::to_string(msg.source.line));
    if (msg.source.funcname)
        appendField(out, "CODE_FUNC", msg.source.funcname);
    appendField(out, "SYSLOG_IDENTIFIER", "sorvel");
    appendField(out, "SORVEL_INSTALL_ID", installId);
    return out;
}

void JournalSink::sink_it_(const spdlog::details::log_msg &msg)
{
    if (m_fd < 0)
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_socketPath.size() >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
    const std::string data = datagram(msg, m_installId);
    // Non-blocking: a journal that is away or full loses the line here, never the caller's time.
    (void)::sendto(m_fd, data.data(), data.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
}

} // namespace sorvel::log
