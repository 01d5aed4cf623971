// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SingleInstance.h"

#include "core/Log.h"
#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace sorvel {

namespace {

// A request is one short line; anything longer or other is dropped without an answer.
constexpr qint64 kMaxRequest = 64;

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::socketPath()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("none");
    for (QChar &c : display) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    // The socket is trusted as this user's own Sorvel only in a folder nobody else can write to:
    // the session's runtime folder when it is ours and mode 0700, else a private folder of ours.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!isPrivateFolder(folder)) {
        const QString fallback = QDir::tempPath() + QStringLiteral("/sorvel-runtime-") + QString::number(::getuid());
        const bool claimed = claimPrivateFolder(fallback);
        if (!folder.isEmpty())
            SV_ERROR(QStringLiteral("[SingleInstance] Error, The runtime folder %1 is not this user's private folder; using %2.").arg(folder, fallback));
        folder = fallback;
        // Taken by someone else (made before us, with their own rights, or a link): no socket at all.
        if (!claimed)
            return {};
    }
    return folder + QStringLiteral("/sorvel-") + display + QStringLiteral(".socket");
}

SingleInstance::HandOver SingleInstance::handOver(const QString &path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoInstance;
    // Connected: someone listens, even when it is too busy to accept yet. The request waits in
    // the socket until it reads it.
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0)
        return HandOver::Asked;
    QByteArray answer;
    while (answer.size() < qint64(qstrlen(kShowAnswer)) && socket.waitForReadyRead(timeoutMs))
        answer += socket.read(kMaxRequest);
    return answer.startsWith(kShowAnswer) ? HandOver::Opened : HandOver::Asked;
}

void SingleInstance::close()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::listen(const QString &path, QString *error)
{
    if (!m_server) {
        // No access option: with one, Qt binds in a temporary folder and renames the socket
        // into place, over a live instance's. The private folder keeps others out instead.
        m_server = new QLocalServer(this);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    if (m_server->listen(path))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Someone there? Then it is the running instance. Nobody: a crash left the file behind.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;
        }
        QLocalServer::removeServer(path);
        if (m_server->listen(path))
            return true;
    }
    if (error)
        *error = m_server->errorString();
    return false;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that connects and says nothing is let go after a while.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < qint64(qstrlen(kShowRequest)))
                return;
            const QByteArray request = socket->read(kMaxRequest);
            if (request == kShowRequest) {
                socket->write(kShowAnswer);
                socket->flush();
                SV_INFO("[SingleInstance] Action, Another Start Asked For The Dashboard.");
                emit showRequested();
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace sorvel
