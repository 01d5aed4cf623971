#pragma once

#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "services/Failure.h"
#include "services/HttpClient.h"
#include "services/JsonReader.h"

#include <functional>
#include <optional>

// What every web-service client shares: the request is started off the caller's stack, the
// reply is handled on the GUI thread, and each call ends in exactly one of: the handler (after
// the success line, when the client has one), the receive line, or the decoding line. Each of
// the two error lines goes with a failure record (services/Failure.h).
namespace sorvel::services {

struct CallSite {
    const char *file;      // the client's source file
    int line;
    const char *operation; // the operation as the log names it, e.g. "getOpenWeather(latitude:longitude:handler:)"
    const char *service;   // the client's class, e.g. "OpenWeather"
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

// Writes the line and reports the failure that goes with it.
void writeFailure(const CallSite &site, spdlog::level::level_enum level, const char *message, Failure::Kind kind,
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

// Writes the receive line and reports the exchange's failure (a provider's error page as such).
void reportExchangeError(const CallSite &site, const LogLines &lines, const net::ExchangeError &error);

// Classifies a reply that did not decode: the provider's error document, else an HTTP error
// status with the first bytes of the body, else the reader's path.
Classified decodingFailure(const net::Response &response, const QString &readerError);

// Turns the reply into a record: nothing (and the reader's reason in *error) when it does not fit.
template<class Record>
using Decoder = std::function<std::optional<Record>(const net::Response &, QString *error)>;

// Sends a GET and turns the reply into a record with `decode`, then calls `handler` with it.
// `decode` may write lines of its own before it fails. `successLine`, when given, makes the
// success line from the record instead of lines.success. `failed`, when given, runs after the
// receive or decoding line and its failure record, for callers that go on without the record.
template<class Record>
void fetch(const CallSite &site, const LogLines &lines, const QString &url, const net::Headers &headers,
           net::BodyKind kind, Decoder<Record> decode, std::function<void(Record)> handler,
           std::function<QString(const Record &)> successLine = {}, std::function<void()> failed = {})
{
    net::get(url, headers, kind,
             [site, lines, decode = std::move(decode), handler = std::move(handler),
              successLine = std::move(successLine), failed = std::move(failed)](net::Result result) {
                 if (!result.response) {
                     reportExchangeError(site, lines, result.error);
                     if (failed)
                         failed();
                     return;
                 }
                 QString error;
                 std::optional<Record> record = decode(*result.response, &error);
                 if (!record) {
                     const Classified failure = decodingFailure(*result.response, error);
                     writeFailure(site, spdlog::level::err, lines.decoding, failure.kind, failure.detail, failure.code);
                     if (failed)
                         failed();
                     return;
                 }
                 if (successLine)
                     SV_LOG_SITE(spdlog::level::info, site.file, site.line, site.operation, successLine(*record));
                 else if (lines.success)
                     writeLine(site, spdlog::level::info, lines.success);
                 if (handler)
                     handler(std::move(*record));
             });
}

// The JSON form: the parsed body must be an object that decodes strictly into Record.
template<class Record>
void fetchJson(const CallSite &site, const LogLines &lines, const QString &url, const net::Headers &headers,
               std::function<void(Record)> handler, std::function<QString(const Record &)> successLine = {},
               std::function<void()> failed = {})
{
    fetch<Record>(
        site, lines, url, headers, net::BodyKind::Json,
        [](const net::Response &response, QString *error) { return json::decodeDocument<Record>(response.json, error); },
        std::move(handler), std::move(successLine), std::move(failed));
}

// The key's value, or nothing: then the line naming the missing setting is written and a
// MissingKey failure (detail: the setting's name) is reported for this call.
std::optional<QString> requireKey(const CallSite &site, const QString ServiceConfig::*member);

// The portal key as it goes into a URL, or nothing (as requireKey). The portal shows older keys
// in an encoded form (with %2B, %2F, %3D) and a decoded one (+, /, =), newer ones as 64 hex
// digits; its gateway wants the key percent-encoded exactly once. A key with a '%' is taken as
// encoded and used verbatim; any other is encoded once, so a pasted decoded key works too.
std::optional<QString> requirePortalKey(const CallSite &site);
QString portalKeyForUrl(const QString &key);

// The Kakao REST header, or nothing (as requireKey).
std::optional<QByteArray> kakaoAuthorization(const CallSite &site);

} // namespace sorvel::services
