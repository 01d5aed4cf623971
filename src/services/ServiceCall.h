// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "services/Failure.h"
#include "services/HttpClient.h"
#include "services/JsonReader.h"
#include "services/Outcome.h"
#include "services/Quota.h"
#include "services/Service.h"

#include <QTimer>

#include <functional>
#include <optional>

// What every web-service client shares: the request is started off the caller's stack, the
// reply is handled on the GUI thread, and each call ends in exactly one of: the handler (after
// the success line, when the client has one), the receive line, or the decoding line. Each of
// the two error lines goes with a failure record (services/Failure.h), which is also the
// outcome the handler gets: the handler runs exactly once for every call.
namespace sorvel::services {

struct CallSite {
    constexpr CallSite(const char *file_, int line_, const char *operation_, const char *client_, Service quota_)
        : file(file_), line(line_), operation(operation_), service(client_), quota(quota_)
    {
    }
    const char *file;      // the client's source file
    int line;
    const char *operation; // the operation as the log names it, e.g. "getOpenWeather(latitude:longitude:handler:)"
    const char *service;   // the client's class, e.g. "OpenWeather"
    Service quota;         // the service its requests count against
};

struct LogLines {
    const char *receive;   // the exchange failed
    spdlog::level::level_enum receiveLevel;
    const char *decoding;  // the body did not fit the record
    const char *success;   // before the handler; nullptr when the client writes none
};

inline void writeLine(const CallSite &site, spdlog::level::level_enum level, const char *message)
{
    SV_LOG_SITE(level, site.file, site.line, site.operation, message);
}

// Writes the line and reports the failure that goes with it; returns the record as reported.
Failure writeFailure(const CallSite &site, spdlog::level::level_enum level, const char *message, Failure::Kind kind,
                  const QString &detail, const QString &code = {});

// A success line that carries a count from the record: prefix, the count, suffix.
inline QString countedLine(const char *prefix, qint64 count, const char *suffix)
{
    return QLatin1String(prefix) + QString::number(count) + QLatin1String(suffix);
}

// The provider's own error document in a reply: the portal's OpenAPI_ServiceResponse (XML,
// returnReasonCode and returnAuthMsg), a portal envelope whose resultCode is not a success (XML
// or JSON), or a Kakao error ({"errorType", "message"}). Nothing for any other reply.
struct ProviderError {
    QString code;
    QString message;
    QString text() const { return message.isEmpty() ? code : code + QLatin1Char(' ') + message; }
};
std::optional<ProviderError> providerError(const net::Response &response);

// How a failed call is recorded: its kind, detail and code.
struct Classified {
    Failure::Kind kind;
    QString detail;
    QString code;
};

// How an exchange that failed is recorded: a provider's error page as such, else its kind.
Classified exchangeFailure(const net::ExchangeError &error);


// Classifies a reply that did not decode: the provider's error document, else an HTTP error
// status with the first bytes of the body, else the reader's path.
Classified decodingFailure(const net::Response &response, const QString &readerError);

// Turns the reply into a record: nothing (and the reader's reason in *error) when it does not fit.
template<class Record>
using Decoder = std::function<std::optional<Record>(const net::Response &, QString *error)>;

// The failure of a call not sent because its service said today that its daily limit is
// reached (one line; the reason says when it is asked again).
Failure pausedFailure(const CallSite &site);
// Writes the line of a rate-limited request that is sent once more after a short wait.
void writeRetryLine(const CallSite &site);

// Sends a GET and turns the reply into a record with `decode`, then calls `handler` once with
// the outcome: the record (after the success line), or the failure (after the receive or
// decoding line). That holds for every way an exchange can end: an error status, a reply that
// does not decode, the deadline, a reply over the size limit, a refused redirect, and the
// requests ended at quit. `decode` may write lines of its own before it fails. `successLine`,
// when given, makes the success line from the record instead of lines.success.
// Every request is counted against its service (services/Quota.h). A service that said 22
// today (daily limit) is not asked before midnight: the call fails at once. A reply of 23 or
// HTTP 429 (too many requests this second) is asked once more after a short wait, and its
// second answer is the outcome.
template<class Record>
void fetch(const CallSite &site, const LogLines &lines, const QString &url, const net::Headers &headers,
           net::BodyKind kind, Decoder<Record> decode, Handler<Record> handler,
           std::function<QString(const Record &)> successLine = {}, bool retried = false)
{
    const Service service = site.quota;
    if (quota::isPaused(service)) {
        if (handler)
            handler(pausedFailure(site));
        return;
    }
    quota::count(service);
    net::get(url, headers, kind,
             [site, lines, url, headers, kind, decode = std::move(decode), handler = std::move(handler),
              successLine = std::move(successLine), retried, service](net::Result result) mutable {
                 const auto finish = [&handler](Outcome<Record> outcome) {
                     if (handler)
                         handler(std::move(outcome));
                 };
                 // Counted once when asked; each further time it went out on the wire (a resend
                 // after its connection closed) counts too.
                 for (int sent = 1; sent < result.sends; ++sent)
                     quota::count(service);
                 std::optional<Record> record;
                 QString error;
                 Classified failure{Failure::Kind::Transport, {}, {}};
                 if (result.response) {
                     record = decode(*result.response, &error);
                     if (!record)
                         failure = decodingFailure(*result.response, error);
                 } else {
                     failure = exchangeFailure(result.error);
                 }
                 if (!record && !retried && quota::isRateLimit(failure.kind, failure.code)) {
                     writeRetryLine(site);
                     // The wait counts as a request under way, so that whoever waits for the
                     // replies waits for this one too.
                     auto pending = net::holdPending();
                     QTimer::singleShot(quota::retryPauseMs(), [=, pending = std::move(pending)]() mutable {
                         fetch<Record>(site, lines, url, headers, kind, std::move(decode), std::move(handler),
                                       std::move(successLine), true);
                         pending.reset();
                     });
                     return;
                 }
                 if (!record) {
                     Failure failed = result.response
                                          ? writeFailure(site, spdlog::level::err, lines.decoding, failure.kind, failure.detail, failure.code)
                                          : writeFailure(site, lines.receiveLevel, lines.receive, failure.kind, failure.detail, failure.code);
                     if (quota::isDailyLimit(failure.kind, failure.code)) {
                         quota::pauseUntilMidnight(service);
                         failed.reason = quota::pausedReason();
                     }
                     finish(std::move(failed));
                     return;
                 }
                 if (successLine)
                     SV_LOG_SITE(spdlog::level::info, site.file, site.line, site.operation, successLine(*record));
                 else if (lines.success)
                     writeLine(site, spdlog::level::info, lines.success);
                 finish(std::move(*record));
             });
}

// The JSON form: the parsed body must be an object that decodes strictly into Record.
template<class Record>
void fetchJson(const CallSite &site, const LogLines &lines, const QString &url, const net::Headers &headers,
               Handler<Record> handler, std::function<QString(const Record &)> successLine = {})
{
    fetch<Record>(
        site, lines, url, headers, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return json::decodeDocument<Record>(response.json, error); },
        std::move(handler), std::move(successLine));
}

// The key's value, or the MissingKey failure (detail: the setting's name) reported for this
// call after the line naming the missing setting; the caller hands it on with failNow().
Outcome<QString> requireKey(const CallSite &site, const ServiceConfig &providers, const QString ServiceConfig::*member);

// The portal key as it goes into a URL, or nothing (as requireKey). The portal shows older keys
// in an encoded form (with %2B, %2F, %3D) and a decoded one (+, /, =), newer ones as 64 hex
// digits; its gateway wants the key percent-encoded exactly once. A key with a '%' is taken as
// encoded and used verbatim; any other is encoded once, so a pasted decoded key works too.
Outcome<QString> requirePortalKey(const CallSite &site, const ServiceConfig &providers);
QString portalKeyForUrl(const QString &key);

// The Kakao REST header, or the failure (as requireKey).
Outcome<QByteArray> kakaoAuthorization(const CallSite &site, const ServiceConfig &providers);

} // namespace sorvel::services
