// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/HttpClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace sorvel::net {
namespace {

std::atomic<int> g_timeoutMs{60000};
std::atomic<int> g_pending{0};
// The loop of waitForPendingRequests() while it waits (GUI thread only): woken when the last
// request under way ends, so that the wait sleeps instead of polling.
QPointer<QEventLoop> g_waitLoop;

void releasePending()
{
    if (--g_pending == 0 && g_waitLoop)
        QMetaObject::invokeMethod(g_waitLoop.data(), &QEventLoop::quit, Qt::QueuedConnection);
}

// The error codes Qt derives from an HTTP status (4xx, 5xx) rather than from the transfer. Qt
// files 400 under the protocol errors (ProtocolInvalidOperationError), the other statuses
// under content and server errors.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
           || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError)
           || error == QNetworkReply::ProtocolInvalidOperationError;
}

// A URL here is an absolute http(s) address in encoded form; anything else (a blank, a missing
// host) is refused before any request is made.
std::optional<QUrl> toUrl(const QString &text)
{
    const QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        return std::nullopt;
    }
    return url;
}

// QJsonDocument reads only objects and arrays at the top level; a bare scalar is read inside
// an array so that it reaches decoding (where it fails) rather than counting as "not JSON".
std::optional<QJsonValue> parseJson(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError)
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    return std::nullopt;
}

// Counts a request as pending until its completion (and whatever that starts) has run.
struct PendingGuard {
    ~PendingGuard() { releasePending(); }
};

// A transfer error in words. Qt's own error text names the URL, which may carry a key: it is
// never used.
QString transferProblem(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("connection closed by the server");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return QStringLiteral("timed out");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("TLS handshake failed");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("network unreachable");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("proxy failed");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("too many redirects");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("redirect from https to http refused");
    // Only http and https addresses are ever asked for: another scheme came from a redirect.
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("redirect to another scheme refused");
    default: break;
    }
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QStringLiteral("network error %1").arg(int(error));
}

Result failed(Failure::Kind kind, int status, const QString &detail, const QByteArray &body = {})
{
    return Result{std::nullopt, ExchangeError{kind, status, detail, body}};
}

QString statusText(int status, const QString &rest = {})
{
    return rest.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : QStringLiteral("HTTP %1: %2").arg(status).arg(rest);
}

// Why this side ended the exchange (a refused redirect, the deadline, the size limit), kept on
// the reply until it finishes.
constexpr const char *kAbortReason = "sorvelAbortReason";

void abortWith(QNetworkReply *reply, const QString &reason)
{
    if (!reply->property(kAbortReason).isValid())
        reply->setProperty(kAbortReason, reason);
    reply->abort();
}

// A redirect stays with the same scheme, host and port, or goes from http to https on the same
// host. Anything else could carry a key (a header or the query) to another server.
bool isSafeRedirect(const QUrl &from, const QUrl &to)
{
    if (to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (to.scheme() == from.scheme())
        return to.port(to.scheme() == QLatin1String("https") ? 443 : 80)
               == from.port(from.scheme() == QLatin1String("https") ? 443 : 80);
    return from.scheme() == QLatin1String("http") && to.scheme() == QLatin1String("https");
}

QString origin(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// One GET as asked: what start() needs to send it (again).
struct Exchange {
    QString urlText;
    Headers headers;
    BodyKind kind = BodyKind::Json;
    Completion completion;
    qint64 maxBytes = 0;
    int attempt = 0;
    std::shared_ptr<int> sends = std::make_shared<int>(0); // on the wire, over every attempt
};

void start(Exchange exchange);

// Whether the request never got an answer because its connection closed under it before it was
// sent: no status line arrived, and it never went out. Qt's HTTP/1.1 connection to a host fails
// every request still waiting for one of its channels when one channel's connection closes in
// the middle of a reply, so one cut reply would otherwise take the requests started with it
// down, although none of them reached the server. A request that was sent and then lost its
// connection is not sent again here: Qt has resent it once already.
bool closedBeforeItWasSent(const QNetworkReply *reply, int status, int sends)
{
    return reply->error() == QNetworkReply::RemoteHostClosedError && status == 0 && reply->bytesAvailable() == 0
           && !reply->property(kAbortReason).isValid() && sends == 0;
}

void finish(QNetworkReply *reply, Exchange &exchange)
{
    reply->deleteLater();
    PendingGuard pending;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    // A GET that never went out is sent once more, on a connection of its own.
    if (closedBeforeItWasSent(reply, status, *exchange.sends) && exchange.attempt == 0) {
        ++g_pending;
        ++exchange.attempt;
        start(std::move(exchange));
        return;
    }
    const BodyKind kind = exchange.kind;
    const auto completion = [&exchange](Result result) {
        result.sends = *exchange.sends;
        exchange.completion(std::move(result));
    };
    if (const QVariant reason = reply->property(kAbortReason); reason.isValid()) {
        completion(failed(Failure::Kind::Transport, status, reason.toString()));
        return;
    }
    if (error != QNetworkReply::NoError && !(status >= 400 && isStatusError(error))) {
        completion(failed(Failure::Kind::Transport, status, transferProblem(error)));
        return;
    }
    const QByteArray body = reply->readAll();
    Response response;
    response.status = status;
    if (body.isEmpty()) {
        if (status >= 400) {
            completion(failed(Failure::Kind::HttpStatus, status, statusText(status)));
            return;
        }
        if (status != 204 && status != 205) {
            completion(failed(Failure::Kind::Decoding, status, statusText(status, QStringLiteral("empty body"))));
            return;
        }
        response.json = QJsonValue(QJsonValue::Null);
        completion(Result{response, {}});
        return;
    }
    if (kind == BodyKind::Json) {
        auto json = parseJson(body);
        if (!json) {
            if (status >= 400)
                completion(failed(Failure::Kind::HttpStatus, status, statusText(status, bodyHead(body)), body));
            else
                completion(failed(Failure::Kind::Decoding, status, QStringLiteral("not JSON: ") + bodyHead(body), body));
            return;
        }
        response.json = *json;
    }
    // The raw body is kept for JSON too: a failure's detail quotes its first bytes.
    response.bytes = body;
    completion(Result{response, {}});
}

void start(Exchange exchange)
{
    const auto url = toUrl(exchange.urlText);
    if (!url) {
        PendingGuard pending;
        exchange.completion(failed(Failure::Kind::Transport, 0, QStringLiteral("not a valid http or https address")));
        return;
    }
    QNetworkRequest request(*url);
    for (const auto &[name, value] : exchange.headers)
        request.setRawHeader(name, value);
    const qint64 maxBytes = exchange.maxBytes;
    const int deadlineMs = g_timeoutMs.load();
    request.setTransferTimeout(deadlineMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = networkManager().get(request);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [sends = exchange.sends] { ++*sends; });

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, from = *url](const QUrl &to) {
        if (isSafeRedirect(from, to))
            emit reply->redirectAllowed();
        else
            abortWith(reply, QStringLiteral("redirect to %1 refused").arg(origin(to)));
    });
    // The whole exchange has a deadline, however the bytes trickle in: a reply that never ends
    // would otherwise hold one of the few connections per host for ever.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, deadlineMs] {
        abortWith(reply, QStringLiteral("no whole reply within %1 s").arg(deadlineMs / 1000.0));
    });
    deadline->start(deadlineMs);
    // A reply larger than the limit is ended while it arrives: announced or counted.
    const auto tooLarge = [reply, maxBytes](qint64 size) {
        if (size > maxBytes)
            abortWith(reply, QStringLiteral("reply larger than %1 bytes").arg(maxBytes));
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            tooLarge(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [tooLarge](qint64 received, qint64) { tooLarge(received); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, exchange = std::move(exchange)]() mutable {
        finish(reply, exchange);
    });
}

QPointer<QNetworkAccessManager> &managerStorage()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

} // namespace

void shutdown()
{
    QPointer<QNetworkAccessManager> &manager = managerStorage();
    if (!manager)
        return;
    for (QNetworkReply *reply : manager->findChildren<QNetworkReply *>())
        abortWith(reply, QStringLiteral("the application is quitting"));
    delete manager;
    // The replies' deferred deletions and what their completions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QNetworkAccessManager &networkManager()
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    QPointer<QNetworkAccessManager> &manager = managerStorage();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager;
}

void get(const QString &urlText, const Headers &headers, BodyKind kind, Completion completion, qint64 maxBytes)
{
    ++g_pending;
    // Started from the GUI thread's event loop, never on the caller's stack, also when the
    // caller is the GUI thread itself.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [exchange = Exchange{urlText, headers, kind, std::move(completion), maxBytes, 0}]() mutable { start(std::move(exchange)); },
        Qt::QueuedConnection);
}

void setTransferTimeout(int milliseconds)
{
    g_timeoutMs = milliseconds;
}

int transferTimeout()
{
    return g_timeoutMs.load();
}

int pendingRequests()
{
    return g_pending.load();
}

bool waitForPendingRequests(int timeoutMs)
{
    // An event loop that sleeps until the last request ends (or the deadline), then runs what
    // the last replies posted.
    if (g_pending.load() > 0) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(std::max(0, timeoutMs));
        const QPointer<QEventLoop> outer = g_waitLoop;
        g_waitLoop = &loop;
        while (g_pending.load() > 0 && deadline.isActive())
            loop.exec();
        g_waitLoop = outer;
    }
    // What the last replies posted to the event loop.
    QCoreApplication::processEvents();
    return g_pending.load() == 0;
}

std::shared_ptr<void> holdPending()
{
    ++g_pending;
    return std::shared_ptr<void>(nullptr, [](void *) { releasePending(); });
}

} // namespace sorvel::net
