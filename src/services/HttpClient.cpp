#include "services/HttpClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <atomic>

namespace sorvel::net {
namespace {

std::atomic<int> g_timeoutMs{60000};
std::atomic<int> g_pending{0};

// The error codes Qt derives from an HTTP status (4xx, 5xx) rather than from the transfer.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
           || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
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
    ~PendingGuard() { --g_pending; }
};

void finish(QNetworkReply *reply, BodyKind kind, const Completion &completion)
{
    reply->deleteLater();
    PendingGuard pending;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && !(status > 0 && isStatusError(error))) {
        completion(std::nullopt);
        return;
    }
    const QByteArray body = reply->readAll();
    Response response;
    response.status = status;
    if (body.isEmpty()) {
        if (status != 204 && status != 205) {
            completion(std::nullopt);
            return;
        }
        response.json = QJsonValue(QJsonValue::Null);
        completion(response);
        return;
    }
    if (kind == BodyKind::Json) {
        auto json = parseJson(body);
        if (!json) {
            completion(std::nullopt);
            return;
        }
        response.json = *json;
    } else {
        response.bytes = body;
    }
    completion(response);
}

void start(const QString &urlText, const Headers &headers, BodyKind kind, const Completion &completion)
{
    const auto url = toUrl(urlText);
    if (!url) {
        PendingGuard pending;
        completion(std::nullopt);
        return;
    }
    QNetworkRequest request(*url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(g_timeoutMs.load());
    QNetworkReply *reply = networkManager().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, kind, completion] {
        finish(reply, kind, completion);
    });
}

} // namespace

QNetworkAccessManager &networkManager()
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager;
}

void get(const QString &urlText, const Headers &headers, BodyKind kind, Completion completion)
{
    ++g_pending;
    // Started from the GUI thread's event loop, never on the caller's stack, also when the
    // caller is the GUI thread itself.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [urlText, headers, kind, completion = std::move(completion)] { start(urlText, headers, kind, completion); },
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
    const QDeadlineTimer deadline(timeoutMs);
    while (g_pending.load() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // What the last replies posted to the event loop.
    QCoreApplication::processEvents();
    return g_pending.load() == 0;
}

std::shared_ptr<void> holdPending()
{
    ++g_pending;
    return std::shared_ptr<void>(nullptr, [](void *) { --g_pending; });
}

} // namespace sorvel::net
