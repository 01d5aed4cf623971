#pragma once

#include "core/Log.h"
#include "services/HttpClient.h"
#include "services/JsonReader.h"

#include <functional>
#include <optional>

// What every web-service client shares: the request is started off the caller's stack, the
// reply is handled on the GUI thread, and each call ends in exactly one of: the handler (after
// the success line, when the client has one), the receive line, or the decoding line.
namespace sorvel::services {

struct CallSite {
    const char *file;      // the client's source file
    int line;
    const char *operation; // the operation as the log names it, e.g. "getOpenWeather(latitude:longitude:handler:)"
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

// A success line that carries a count from the record: prefix, the count, suffix.
inline QString countedLine(const char *prefix, qint64 count, const char *suffix)
{
    return QLatin1String(prefix) + QString::number(count) + QLatin1String(suffix);
}

// Sends a GET and turns the reply into a record with `decode` (which gets the exchange's
// response), then calls `handler` with it. `decode` returns nothing when the reply does not
// fit; it may write lines of its own before that. `successLine`, when given, makes the success
// line from the record instead of lines.success.
template<class Record>
void fetch(const CallSite &site, const LogLines &lines, const QString &url, const net::Headers &headers,
           net::BodyKind kind, std::function<std::optional<Record>(const net::Response &)> decode,
           std::function<void(Record)> handler, std::function<QString(const Record &)> successLine = {})
{
    net::get(url, headers, kind,
             [site, lines, decode = std::move(decode), handler = std::move(handler),
              successLine = std::move(successLine)](std::optional<net::Response> response) {
                 if (!response) {
                     writeLine(site, lines.receiveLevel, lines.receive);
                     return;
                 }
                 std::optional<Record> record = decode(*response);
                 if (!record) {
                     writeLine(site, spdlog::level::err, lines.decoding);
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
               std::function<void(Record)> handler, std::function<QString(const Record &)> successLine = {})
{
    fetch<Record>(
        site, lines, url, headers, net::BodyKind::Json,
        [](const net::Response &response) { return json::decodeDocument<Record>(response.json); },
        std::move(handler), std::move(successLine));
}

// The Kakao REST header, or nothing (and one line naming the missing setting).
std::optional<QByteArray> kakaoAuthorization();

} // namespace sorvel::services
