// SPDX-License-Identifier: GPL-3.0-or-later
#include "remotelog/LogCollector.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <spdlog/sinks/base_sink.h>

#include <atomic>
#include <deque>
#include <mutex>

#include <unistd.h>

namespace sorvel::log_collector {

namespace {

// Lines the collector's own thread writes about the collector go to the other destinations
// only: sending "cannot reach the collector" to the collector would only fill the queue.
thread_local bool t_quiet = false;

// What is handed to the socket at a time; more waits in the queue, where it can be dropped.
constexpr qint64 kInFlight = 64 * 1024;

// What is read at a time of what the collector sends (nothing of it is kept).
constexpr qint64 kReadBuffer = 16 * 1024;

// How long a connection must last to count as the collector taking Sorvel's lines.
constexpr qint64 kLastingMs = 5000;

// The enterprise number of the structured data's id is the one RFC 5424 uses in its examples
// for private ids; the name before it is ours.
constexpr const char *kStructuredId = "sorvel@32473";

struct Queue {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::size_t bytes = 0;
    std::size_t dropped = 0;
    std::size_t sent = 0;
    std::size_t maxLines = 1000;
    std::size_t maxBytes = 1024 * 1024;
    std::atomic<bool> connected = false;
    std::atomic<std::size_t> discarded = 0;
};

std::string sdEscape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\' || c == ']')
            out += '\\';
        out += c;
    }
    return out;
}

// Printable US-ASCII without blanks, at most `length` characters; "-" when nothing is left.
std::string header(const QString &text, int length)
{
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() > 32 && c.unicode() < 127 && int(out.size()) < length)
            out += char(c.unicode());
    }
    return out.empty() ? std::string("-") : out;
}

class Worker;

class RemoteSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    RemoteSink(std::shared_ptr<Queue> queue, Worker *worker, const Options &options)
        : m_queue(std::move(queue))
        , m_worker(worker)
        , m_installId(sdEscape(options.installId.toStdString()))
        , m_msgId(header(options.applicationId, 32))
        , m_host(header(QSysInfo::machineHostName(), 255))
        , m_pid(std::to_string(::getpid()))
    {
    }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override;
    void flush_() override {}

private:
    std::shared_ptr<Queue> m_queue;
    QPointer<Worker> m_worker;
    std::string m_installId;
    std::string m_msgId;
    std::string m_host;
    std::string m_pid;
};

class Worker : public QObject
{
    Q_OBJECT
public:
    Worker(std::shared_ptr<Queue> queue, Address address, Options options)
        : m_queue(std::move(queue))
        , m_address(std::move(address))
        , m_options(std::move(options))
        , m_retryMs(m_options.firstRetryMs)
    {
    }

    void setTls(QSslConfiguration configuration) { m_tls = std::move(configuration); }

public slots:
    void begin()
    {
        m_socket = new QSslSocket(this);
        // A collector has nothing to say to Sorvel: what it sends anyway is read in small
        // pieces and thrown away, so a chatty or hostile one costs no memory.
        m_socket->setReadBufferSize(kReadBuffer);
        connect(m_socket, &QIODevice::readyRead, this, &Worker::discardIncoming);
        m_retry = new QTimer(this);
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &Worker::connectNow);
        m_giveUp = new QTimer(this);
        m_giveUp->setSingleShot(true);
        connect(m_giveUp, &QTimer::timeout, this, [this] {
            const QString seconds = QString::number(double(m_options.connectTimeoutMs) / 1000.0);
            fail(m_socket->state() == QAbstractSocket::ConnectedState
                     ? QStringLiteral("the TLS handshake did not finish within %1 s").arg(seconds)
                     : QStringLiteral("no connection within %1 s").arg(seconds));
        });
        connect(m_socket, &QSslSocket::encrypted, this, &Worker::up);
        connect(m_socket, &QAbstractSocket::connected, this, [this] {
            if (m_address.tls)
                return;
            // Unencrypted lines go only to this machine, whatever the name resolved to.
            const QHostAddress peer = m_socket->peerAddress();
            if (!peer.isLoopback()) {
                fail(QStringLiteral("%1 is not a loopback address, and tcp:// only goes to this machine").arg(peer.toString()));
                return;
            }
            up();
        });
        connect(m_socket, &QAbstractSocket::bytesWritten, this, &Worker::drain);
        connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            down(m_socket->errorString());
        });
        connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            m_sslProblem = errors.isEmpty() ? QString() : errors.first().errorString();
        });
        connect(m_socket, &QAbstractSocket::disconnected, this, [this] { down(QStringLiteral("the collector closed the connection")); });
        connectNow();
    }

    void drain()
    {
        if (!m_queue->connected || !m_socket)
            return;
        while (m_socket->bytesToWrite() < kInFlight) {
            std::string line;
            {
                std::lock_guard lock(m_queue->mutex);
                if (m_queue->lines.empty())
                    return;
                line = std::move(m_queue->lines.front());
                m_queue->lines.pop_front();
                m_queue->bytes -= line.size();
                ++m_queue->sent;
            }
            const std::string framed = frame(line);
            m_socket->write(framed.data(), qint64(framed.size()));
        }
    }

    // At quit: what is queued goes out for at most `ms`.
    void finish(int ms)
    {
        m_finishing = true;
        if (m_retry)
            m_retry->stop();
        if (m_giveUp)
            m_giveUp->stop();
        if (!m_socket)
            return;
        QDeadlineTimer deadline(ms);
        while (m_queue->connected && !deadline.hasExpired()) {
            drain();
            if (m_socket->bytesToWrite() == 0) {
                std::lock_guard lock(m_queue->mutex);
                if (m_queue->lines.empty())
                    break;
            }
            m_socket->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
        }
        m_socket->disconnect(this);
        m_socket->abort();
    }

private:
    void connectNow()
    {
        if (m_finishing)
            return;
        m_sslProblem.clear();
        m_failure.clear();
        m_socket->abort();
        m_giveUp->start(m_options.connectTimeoutMs);
        if (m_address.tls) {
            m_socket->setSslConfiguration(m_tls);
            m_socket->setPeerVerifyName(m_address.host);
            m_socket->connectToHostEncrypted(m_address.host, m_address.port);
        } else {
            m_socket->connectToHost(m_address.host, m_address.port);
        }
    }

    void discardIncoming()
    {
        char scrap[kReadBuffer];
        qint64 n = 0;
        while ((n = m_socket->read(scrap, sizeof scrap)) > 0)
            m_queue->discarded += std::size_t(n);
    }

    // Ends the attempt or connection for `reason`, which is what the log line then says.
    void fail(const QString &reason)
    {
        m_failure = reason;
        m_socket->abort();
        down(reason);
    }

    void up()
    {
        m_giveUp->stop();
        m_queue->connected = true;
        m_upSince.start();
        std::size_t dropped = 0;
        {
            std::lock_guard lock(m_queue->mutex);
            dropped = std::exchange(m_queue->dropped, 0);
        }
        if (dropped > 0) {
            // To every destination, the collector included: it learns what it missed.
            SV_ERROR(QStringLiteral("[LogCollector] Error, %1 Lines Were Dropped While The Collector Was Away.").arg(dropped));
        }
        drain();
    }

    void down(const QString &reason)
    {
        const bool wasUp = m_queue->connected.exchange(false);
        if (m_finishing || m_retry->isActive())
            return;
        m_giveUp->stop();
        // A connection that lasted is the end of a run of failures: the next failure is said
        // again, and the back-off starts over. One closed right after it was made (a collector
        // that wants a client certificate does that) belongs to the run.
        const bool lasted = wasUp && m_upSince.isValid() && m_upSince.elapsed() >= kLastingMs;
        if (lasted) {
            m_failing = false;
            m_retryMs = m_options.firstRetryMs;
        }
        if (!m_failing) {
            // One line per run of failed attempts, to the other destinations.
            m_failing = true;
            QString why = !m_failure.isEmpty() ? m_failure : m_sslProblem.isEmpty() ? reason : m_sslProblem;
            if (wasUp && !lasted && m_address.tls)
                why = QStringLiteral("the collector closed the connection at once (does it want a client certificate?)");
            t_quiet = true;
            SV_ERROR(QStringLiteral("[LogCollector] Error, %1 %2:%3: %4 (log_collector%5).")
                         .arg(wasUp ? QStringLiteral("Lost The Collector At") : QStringLiteral("Couldn't Reach The Collector At"),
                              m_address.host)
                         .arg(m_address.port)
                         .arg(why, m_address.tls ? QStringLiteral(", log_collector_ca, log_collector_cert") : QString()));
            t_quiet = false;
        }
        m_retry->start(m_retryMs);
        m_retryMs = std::min(m_retryMs * 2, m_options.lastRetryMs);
    }

    std::shared_ptr<Queue> m_queue;
    Address m_address;
    Options m_options;
    QSslConfiguration m_tls;
    QSslSocket *m_socket = nullptr;
    QTimer *m_retry = nullptr;
    QTimer *m_giveUp = nullptr;
    QString m_sslProblem;
    QString m_failure; // why Sorvel itself ended the attempt
    QElapsedTimer m_upSince;
    int m_retryMs;
    bool m_failing = false;
    bool m_finishing = false;
};

void RemoteSink::sink_it_(const spdlog::details::log_msg &msg)
{
    if (t_quiet)
        return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(msg.time.time_since_epoch()).count();
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms);
    const std::string time = when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
    const int severity = msg.level >= spdlog::level::err ? 3 : msg.level >= spdlog::level::warn ? 4 : 6;
    std::string line = "<" + std::to_string(8 + severity) + ">1 " + time + ' ' + m_host + " sorvel " + m_pid + ' ' + m_msgId + " ["
                       + kStructuredId + " install=\"" + m_installId + "\" file=\"" + sdEscape(msg.source.filename ? msg.source.filename : "")
                       + "\" func=\"" + sdEscape(msg.source.funcname ? msg.source.funcname : "") + "\" line=\""
                       + std::to_string(msg.source.line) + "\"] " + std::string(msg.payload.data(), msg.payload.size());
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_queue->mutex);
        wasEmpty = m_queue->lines.empty();
        m_queue->bytes += line.size();
        m_queue->lines.push_back(std::move(line));
        // The newest lines are kept.
        while (m_queue->lines.size() > m_queue->maxLines || m_queue->bytes > m_queue->maxBytes) {
            m_queue->bytes -= m_queue->lines.front().size();
            m_queue->lines.pop_front();
            ++m_queue->dropped;
        }
    }
    if (wasEmpty && m_queue->connected && m_worker)
        QMetaObject::invokeMethod(m_worker.data(), &Worker::drain, Qt::QueuedConnection);
}

struct Running {
    std::shared_ptr<Queue> queue;
    std::shared_ptr<RemoteSink> sink;
    QThread *thread = nullptr;
    Worker *worker = nullptr;
};

std::mutex g_mutex;
std::optional<Running> g_running;

bool refuse(const QString &line)
{
    SV_ERROR(line);
    return false;
}

} // namespace

std::optional<Address> parseAddress(const QString &text, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("tls") && scheme != QLatin1String("tcp")))
        return fail(QStringLiteral("not tls://host:port or tcp://host:port"));
    if (url.host().isEmpty() || url.port() <= 0 || !url.path().isEmpty() || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty())
        return fail(QStringLiteral("not tls://host:port or tcp://host:port"));
    Address address{scheme == QLatin1String("tls"), url.host(), quint16(url.port())};
    if (!address.tls) {
        // Unencrypted only to this machine.
        const QHostAddress host(address.host);
        if (address.host != QLatin1String("localhost") && !host.isLoopback())
            return fail(QStringLiteral("tcp:// is only allowed to a loopback address; use tls://"));
    }
    return address;
}

std::string frame(const std::string &message)
{
    return std::to_string(message.size()) + ' ' + message;
}

bool start(const Options &options)
{
    stop(0);
    if (options.address.trimmed().isEmpty())
        return false;
    QString why;
    const auto address = parseAddress(options.address, &why);
    if (!address)
        return refuse(QStringLiteral("[LogCollector] Error, log_collector: %1; no remote log.").arg(why));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (address->tls) {
        if (!QSslSocket::supportsSsl())
            return refuse(QStringLiteral("[LogCollector] Error, log_collector: this Qt has no TLS; no remote log."));
        if (!options.caFile.isEmpty()) {
            const auto authorities = QSslCertificate::fromPath(options.caFile, QSsl::Pem);
            if (authorities.isEmpty())
                return refuse(QStringLiteral("[LogCollector] Error, log_collector_ca: %1 is missing or holds no PEM certificate; no remote log.")
                                  .arg(options.caFile));
            tls.setCaCertificates(authorities);
        }
        if (!options.certFile.isEmpty() || !options.keyFile.isEmpty()) {
            const auto certificates = QSslCertificate::fromPath(options.certFile, QSsl::Pem);
            if (certificates.isEmpty())
                return refuse(QStringLiteral("[LogCollector] Error, log_collector_cert: %1 is missing or holds no PEM certificate; no remote log.")
                                  .arg(options.certFile));
            QFile keyFile(options.keyFile);
            QSslKey key;
            if (keyFile.open(QIODevice::ReadOnly)) {
                const QByteArray pem = keyFile.readAll();
                for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec}) {
                    key = QSslKey(pem, algorithm, QSsl::Pem);
                    if (!key.isNull())
                        break;
                }
            }
            if (key.isNull())
                return refuse(QStringLiteral("[LogCollector] Error, log_collector_key: %1 is missing or holds no PEM RSA or EC key; no remote log.")
                                  .arg(options.keyFile));
            tls.setLocalCertificate(certificates.first());
            tls.setPrivateKey(key);
        }
    }

    auto queue = std::make_shared<Queue>();
    queue->maxLines = std::max<std::size_t>(1, options.maxLines);
    queue->maxBytes = std::max<std::size_t>(1, options.maxBytes);
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("LogCollector"));
    auto *worker = new Worker(queue, *address, options);
    worker->setTls(tls);
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, &Worker::begin);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    auto sink = std::make_shared<RemoteSink>(queue, worker, options);
    {
        std::lock_guard lock(g_mutex);
        g_running = Running{queue, sink, thread, worker};
    }
    thread->start();
    log::addSink(sink, log::Replay::StartLines);
    SV_INFO(QStringLiteral("[LogCollector] Action, Send Log Lines To %1:%2 (%3).")
                .arg(address->host)
                .arg(address->port)
                .arg(address->tls ? QStringLiteral("TLS") : QStringLiteral("TCP")));
    return true;
}

void stop(int flushMs)
{
    std::optional<Running> running;
    {
        std::lock_guard lock(g_mutex);
        running.swap(g_running);
    }
    if (!running)
        return;
    log::removeSink(running->sink);
    QMetaObject::invokeMethod(running->worker, [worker = running->worker, flushMs] { worker->finish(flushMs); },
                              Qt::BlockingQueuedConnection);
    running->thread->quit();
    running->thread->wait();
    delete running->thread;
}

Counters counters()
{
    std::lock_guard lock(g_mutex);
    if (!g_running)
        return {};
    std::lock_guard queueLock(g_running->queue->mutex);
    return {g_running->queue->lines.size(), g_running->queue->dropped, g_running->queue->sent, g_running->queue->connected,
            g_running->queue->discarded};
}

} // namespace sorvel::log_collector

#include "LogCollector.moc"
