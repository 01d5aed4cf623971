// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QQueue>
#include <QString>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace sorvel::fake {

// A stand-in for the web services: real HTTP on 127.0.0.1 on a free port. It answers each path
// with a reply set for it (or one computed by a handler), records every request as it came
// over the wire (request target, path, raw query, headers in order), and can misbehave on
// demand: delay a reply, cut a body short, close the connection, or never answer.
//
// Used by the client tests, the dashboard tests and the embedded demo provider.
class FakeProviderServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    enum class Misbehaviour {
        None,
        TruncateBody,    // announce the whole body, send half of it, close
        CutShort,        // the same, the close a moment after the half (the client has read it)
        CloseConnection, // close the connection without a reply
        Hang,            // never answer
        SlowDrip,        // announce the whole body, then send one byte every 100 ms
        Chunked,         // no length announced: the body in chunked transfer coding
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Misbehaviour misbehaviour = Misbehaviour::None;
        int delayMs = 0;

        static Reply json(const QByteArray &body, int status = 200);
        static Reply xml(const QByteArray &body, int status = 200);
        static Reply text(const QByteArray &body, const QByteArray &contentType, int status = 200);
        static Reply empty(int status);
        static Reply misbehave(Misbehaviour misbehaviour, const QByteArray &body = {});
        static Reply redirect(const QByteArray &location, int status = 302);
        Reply delayedBy(int milliseconds) const;
    };

    struct Request {
        QByteArray method;
        QByteArray target; // the request target exactly as sent: path and query, still encoded
        QString path;      // decoded path
        QByteArray query;  // the raw query after '?', still encoded
        QList<QPair<QByteArray, QByteArray>> headers;

        QByteArray header(const QByteArray &name) const; // first of that name, case-insensitive
    };

    // Computes a reply for a request no fixed reply matched; nothing gives 404.
    using Handler = std::function<std::optional<Reply>(const Request &)>;

    explicit FakeProviderServer(QObject *parent = nullptr);
    ~FakeProviderServer() override;

    // Listens on 127.0.0.1 on a free port; false when that failed.
    bool start();
    quint16 port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    // The reply for every request to this path (the path without the query).
    void setReply(const QString &path, const Reply &reply);
    // The path's fixed reply gone: the handler answers it.
    void clearReply(const QString &path) { m_replies.remove(path); }
    // Replies used once each, in order, before the fixed reply of the path.
    void enqueueReply(const QString &path, const Reply &reply);
    void setHandler(Handler handler);
    void clearReplies();

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // Whether requests are kept for requests(): on for tests, off for the demo, which runs
    // for days.
    void setRecording(bool recording) { m_recording = recording; }

signals:
    void requestReceived(const QByteArray &target);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    class RecordingTcpServer;
    void takeRawRequestHeads(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Reply &reply);

    quint16 m_port = 0;
    QMap<QString, Reply> m_replies;
    QMap<QString, QQueue<Reply>> m_queued;
    Handler m_handler;
    QList<Request> m_requests;
    bool m_recording = true;
    // Per connection: bytes of a request head not yet complete, and the targets of complete heads
    // waiting for Qt's parser to hand over their requests.
    struct Wire {
        QByteArray pending;
        QQueue<QByteArray> targets;
    };
    QHash<QTcpSocket *, Wire> m_wire;
};

} // namespace sorvel::fake
