// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <optional>

// The remote log destination: a syslog collector (rsyslog, syslog-ng, anything that speaks
// RFC 5424) over TLS, or plain TCP to this machine. Each line becomes an RFC 5424 message in
// octet-counting framing (RFC 6587): APP-NAME "sorvel", the application id as MSGID, and
// [sorvel@32473 install="…" file="…" func="…" line="…"] as structured data.
//
// Logging never waits for it: lines go into a bounded queue that a thread of its own sends.
// While the collector is away the newest lines are kept and the oldest dropped; after a
// reconnection one line says how many were dropped. Reconnection backs off from 1 s, doubling,
// to 5 min. A failure is one error line (to the other destinations) per run of failed
// attempts. A connection attempt (TCP, then the TLS handshake) that takes more than 10 s is
// given up and retried; a tcp:// peer that turns out not to be this machine is refused before
// anything is sent. What the collector sends back is read and thrown away. The lines written
// since the log was set up, before the destination started, are sent first. At quit, what is
// queued is sent for at most a second.
namespace sorvel::log_collector {

struct Address {
    bool tls = true;
    QString host;
    quint16 port = 0;
};
// "tls://host:port" or "tcp://host:port" (TCP only to a loopback address); nothing, with the
// reason in `error`, for anything else.
std::optional<Address> parseAddress(const QString &text, QString *error = nullptr);

struct Options {
    QString address;  // log_collector; empty: off
    QString caFile;   // log_collector_ca; empty: the system's trust store
    QString certFile; // log_collector_cert: the client certificate the collector may ask for
    QString keyFile;  // log_collector_key
    QString installId;
    QString applicationId = QStringLiteral("kr.sorvel.Sorvel");
    std::size_t maxLines = 1000;
    std::size_t maxBytes = 1024 * 1024;
    int firstRetryMs = 1000;
    int lastRetryMs = 5 * 60 * 1000;
    // From the connection attempt to a collector that takes lines (TCP connected, and for
    // tls:// the handshake done); a peer that takes longer is let go and retried.
    int connectTimeoutMs = 10 * 1000;
};

// Starts the destination. False when it is off or its settings are bad: then one error line
// names the setting, and the other destinations go on as before.
bool start(const Options &options);
// Sends what is queued for at most `flushMs`, then ends the destination.
void stop(int flushMs = 1000);

// What the destination has done (tests and the benchmark read it).
struct Counters {
    std::size_t queued = 0;
    std::size_t dropped = 0; // since the last report
    std::size_t sent = 0;
    bool connected = false;
    std::size_t discarded = 0; // bytes the collector sent, read and thrown away
};
Counters counters();

// One line as the collector receives it, framing included.
std::string frame(const std::string &message);

} // namespace sorvel::log_collector
