// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakeprovider/FakeProviderServer.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace sorvel::fake {

// Qt's request object gives the URL only after normalising it; this server takes each socket
// first and reads the request line as it came over the wire, before Qt's parser consumes it.
class FakeProviderServer::RecordingTcpServer final : public QTcpServer
{
public:
    explicit RecordingTcpServer(FakeProviderServer *owner)
        : QTcpServer(owner)
        , m_owner(owner)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connected before Qt's HTTP server connects its own reader, so this one runs first.
        connect(socket, &QTcpSocket::readyRead, m_owner, [owner = m_owner, socket] { owner->takeRawRequestHeads(socket); });
        connect(socket, &QObject::destroyed, m_owner, [owner = m_owner, socket] { owner->m_wire.remove(socket); });
        addPendingConnection(socket);
    }

private:
    FakeProviderServer *m_owner;
};

FakeProviderServer::Reply FakeProviderServer::Reply::json(const QByteArray &body, int status)
{
    return text(body, "application/json;charset=UTF-8", status);
}

FakeProviderServer::Reply FakeProviderServer::Reply::xml(const QByteArray &body, int status)
{
    return text(body, "text/xml;charset=UTF-8", status);
}

FakeProviderServer::Reply FakeProviderServer::Reply::text(const QByteArray &body, const QByteArray &contentType,
                                                          int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = {{"Content-Type", contentType}};
    return reply;
}

FakeProviderServer::Reply FakeProviderServer::Reply::empty(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

FakeProviderServer::Reply FakeProviderServer::Reply::misbehave(Misbehaviour misbehaviour, const QByteArray &body)
{
    Reply reply = json(body);
    reply.misbehaviour = misbehaviour;
    return reply;
}

FakeProviderServer::Reply FakeProviderServer::Reply::redirect(const QByteArray &location, int status)
{
    Reply reply = text({}, "text/plain", status);
    reply.headers.append({"Location", location});
    return reply;
}

FakeProviderServer::Reply FakeProviderServer::Reply::delayedBy(int milliseconds) const
{
    Reply reply = *this;
    reply.delayMs = milliseconds;
    return reply;
}

QByteArray FakeProviderServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FakeProviderServer::FakeProviderServer(QObject *parent)
    : QAbstractHttpServer(parent)
{
}

FakeProviderServer::~FakeProviderServer() = default;

bool FakeProviderServer::start()
{
    auto *server = new RecordingTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        delete server;
        return false;
    }
    bind(server);
    m_port = server->serverPort();
    return true;
}

QString FakeProviderServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FakeProviderServer::setReply(const QString &path, const Reply &reply)
{
    m_replies.insert(path, reply);
}

void FakeProviderServer::enqueueReply(const QString &path, const Reply &reply)
{
    m_queued[path].enqueue(reply);
}

void FakeProviderServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void FakeProviderServer::clearReplies()
{
    m_replies.clear();
    m_queued.clear();
}

QList<FakeProviderServer::Request> FakeProviderServer::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const Request &request : m_requests) {
        if (request.path == path)
            out << request;
    }
    return out;
}

void FakeProviderServer::takeRawRequestHeads(QTcpSocket *socket)
{
    Wire &wire = m_wire[socket];
    wire.pending += socket->peek(socket->bytesAvailable());
    // GET requests carry no body: every head ends at the first empty line.
    for (qsizetype end = wire.pending.indexOf("\r\n\r\n"); end >= 0; end = wire.pending.indexOf("\r\n\r\n")) {
        const QByteArray head = wire.pending.left(end);
        wire.pending.remove(0, end + 4);
        const QByteArray requestLine = head.left(head.indexOf("\r\n") < 0 ? head.size() : head.indexOf("\r\n"));
        const QList<QByteArray> parts = requestLine.split(' ');
        wire.targets.enqueue(parts.size() >= 2 ? parts.at(1) : QByteArray());
    }
}

bool FakeProviderServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Request recorded;
    recorded.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
    Wire &wire = m_wire[socket];
    recorded.target = wire.targets.isEmpty() ? request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)
                                             : wire.targets.dequeue();
    const qsizetype question = recorded.target.indexOf('?');
    recorded.path = QUrl::fromPercentEncoding(question < 0 ? recorded.target : recorded.target.left(question));
    recorded.query = question < 0 ? QByteArray() : recorded.target.mid(question + 1);
    recorded.headers = request.headers();
    if (m_recording)
        m_requests.append(recorded);
    emit requestReceived(recorded.target);

    std::optional<Reply> reply;
    if (auto queued = m_queued.find(recorded.path); queued != m_queued.end() && !queued->isEmpty())
        reply = queued->dequeue();
    else if (auto fixed = m_replies.constFind(recorded.path); fixed != m_replies.constEnd())
        reply = *fixed;
    else if (m_handler)
        reply = m_handler(recorded);
    if (!reply)
        reply = Reply::text("not found", "text/plain", 404);

    if (reply->delayMs > 0) {
        QTimer::singleShot(reply->delayMs, this, [this, socket = QPointer<QTcpSocket>(socket), r = *reply] {
            if (socket)
                respond(socket, r);
        });
    } else {
        respond(socket, *reply);
    }
    return true;
}

void FakeProviderServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    respond(socket, Reply::text("not found", "text/plain", 404));
}

void FakeProviderServer::respond(QTcpSocket *socket, const Reply &reply)
{
    switch (reply.misbehaviour) {
    case Misbehaviour::Hang:
        return;
    case Misbehaviour::CloseConnection:
        socket->abort();
        return;
    case Misbehaviour::None:
    case Misbehaviour::TruncateBody:
    case Misbehaviour::CutShort:
    case Misbehaviour::SlowDrip:
    case Misbehaviour::Chunked:
        break;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\n";
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    if (reply.misbehaviour == Misbehaviour::Chunked) {
        out += "Transfer-Encoding: chunked\r\n\r\n";
        for (qsizetype at = 0; at < reply.body.size(); at += 65536) {
            const QByteArray chunk = reply.body.mid(at, 65536);
            out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        out += "0\r\n\r\n";
        socket->write(out);
        return;
    }
    if (reply.status != 204)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "\r\n";
    if (reply.misbehaviour == Misbehaviour::SlowDrip) {
        socket->write(out);
        auto *drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, body = reply.body, at = qsizetype(0)]() mutable {
            if (at >= body.size()) {
                drip->stop();
                return;
            }
            socket->write(body.mid(at++, 1));
        });
        drip->start(100);
        return;
    }
    if (reply.misbehaviour == Misbehaviour::CutShort) {
        out += reply.body.left(reply.body.size() / 2);
        socket->write(out);
        socket->flush();
        QTimer::singleShot(50, socket, [socket] { socket->disconnectFromHost(); });
        return;
    }
    if (reply.misbehaviour == Misbehaviour::TruncateBody) {
        out += reply.body.left(reply.body.size() / 2);
        socket->write(out);
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    out += reply.body;
    socket->write(out);
}

} // namespace sorvel::fake
