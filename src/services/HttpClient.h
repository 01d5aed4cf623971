// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include "services/Failure.h"

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace sorvel::net {

using services::Failure;
using services::bodyHead;

using Headers = QList<QPair<QByteArray, QByteArray>>;

enum class BodyKind { Json, Bytes };

// What the HTTP exchange hands on: the status, the raw body, and for JSON clients the parsed
// value (a top-level scalar is kept; null for an empty 204/205 body).
struct Response {
    int status = 0;
    QJsonValue json;
    QByteArray bytes;
};

// Why an exchange failed: Transport (refused, unreachable, timed out, a text that is not an
// http(s) URL), HttpStatus (an error status with an empty body or one that is not JSON), or
// Decoding (an empty body with a success status other than 204 and 205, a JSON body that is not
// JSON). The detail never carries the URL.
struct ExchangeError {
    Failure::Kind kind = Failure::Kind::Transport;
    int status = 0;
    QString detail;
    QByteArray body; // what came, when something came (a provider's error page)
};

// What an exchange ended in: a response, or the error.
struct Result {
    std::optional<Response> response;
    ExchangeError error;
    // How many times the request went out on the wire (Qt's own resend of a request whose
    // connection closed counts, and so does a resend of the client's): each counts against a
    // service's quota. 0 when it never left (refused, not a URL).
    int sends = 0;
};

// Called once on the GUI thread. An HTTP error status with a body is not a failure of the
// exchange: its body is handed on for decoding like any other.
using Completion = std::function<void(Result)>;

// Largest replies taken: real data replies are under 100 kB, icons a few kB.
inline constexpr qint64 kDataLimit = 4 * 1024 * 1024;
inline constexpr qint64 kIconLimit = 1024 * 1024;

// GET of a URL given as text with exactly the given headers (the network stack adds only its
// own defaults). Callable from any thread: the request is started asynchronously on the GUI
// thread, whose one QNetworkAccessManager does the exchange.
//
// Every request ends, in a Transport failure at the latest:
// - when the whole reply has not come within the deadline (transferTimeout()), however it
//   trickles;
// - as soon as it is announced or counted larger than maxBytes;
// - on a redirect to another scheme, host or port (http to https on the same host is
//   followed), so that no key in a header or in the query reaches another server.
void get(const QString &urlText, const Headers &headers, BodyKind kind, Completion completion,
         qint64 maxBytes = kDataLimit);

// The whole-exchange deadline of every later request; 60 s unless changed (tests shorten it).
void setTransferTimeout(int milliseconds);
int transferTimeout();

// Requests started and not yet completed, for callers that wait until everything settled.
int pendingRequests();

// Runs the event loop until no request is pending (follow-ups included) or the time is up;
// whether everything settled.
bool waitForPendingRequests(int timeoutMs);

// Counts as one pending request while any copy of the token lives: a follow-up that is queued
// after one reply and starts the next request holds one, so that nothing looks settled in
// between.
std::shared_ptr<void> holdPending();

// The GUI thread's manager (made on first use).
QNetworkAccessManager &networkManager();

// Ends every request still in flight (each completes as a Transport failure) and deletes the
// manager, whose HTTP thread would otherwise outlive the application object. Call on the GUI
// thread before the application object goes; a later request makes a new manager.
void shutdown();

} // namespace sorvel::net
