// SPDX-License-Identifier: GPL-3.0-or-later
// The remote log destination against a real syslog collector (rsyslog with TLS, started by the
// test with certificates the test makes with openssl), and against a collector that stalls.
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "remotelog/LogCollector.h"
#include "services/MetalMeasuring.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace sorvel;

namespace {

const QString kInstall = QStringLiteral("00000000-0000-4000-8000-0000000000AA");

bool run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

// A CA, a server certificate for localhost (or for another host), and a client certificate.
bool makeCertificates(const QString &folder)
{
    QFile server(folder + QStringLiteral("/server.ext"));
    QFile other(folder + QStringLiteral("/other.ext"));
    QFile client(folder + QStringLiteral("/client.ext"));
    if (!server.open(QIODevice::WriteOnly) || !other.open(QIODevice::WriteOnly) || !client.open(QIODevice::WriteOnly))
        return false;
    server.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
    other.write("subjectAltName=DNS:other.example\nextendedKeyUsage=serverAuth\n");
    client.write("extendedKeyUsage=clientAuth\n");
    server.close();
    other.close();
    client.close();
    const QString openssl = QStringLiteral("openssl");
    if (!run(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Sorvel Test CA")}, folder))
        return false;
    for (const char *name : {"server", "other", "client"}) {
        const QString n = QString::fromLatin1(name);
        if (!run(openssl, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                           n + QStringLiteral(".key"), QStringLiteral("-out"), n + QStringLiteral(".csr"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=") + n}, folder)
            || !run(openssl, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), n + QStringLiteral(".csr"), QStringLiteral("-CA"),
                              QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                              QStringLiteral("-out"), n + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                              n + QStringLiteral(".ext")}, folder))
            return false;
    }
    return true;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// rsyslogd in the foreground, listening on 127.0.0.1 with TLS, writing what it receives as
// "APP-NAME MSGID STRUCTURED-DATA MSG" lines. It takes a port the system gives it and writes
// it to a file: a port probed as free beforehand can be taken by a test running alongside,
// and then another program answers in its place.
class Rsyslog
{
public:
    Rsyslog(const QString &folder, const QString &serverName, const QString &authMode)
        : m_folder(folder + QLatin1Char('/') + authMode.section(QLatin1Char('/'), 0, 0) + serverName)
    {
        QDir().mkpath(m_folder);
        const QString conf = QStringLiteral(
            "global(workDirectory=\"%1\" defaultNetstreamDriver=\"gtls\" defaultNetstreamDriverCAFile=\"%2/ca.pem\"\n"
            "       defaultNetstreamDriverCertFile=\"%2/%3.pem\" defaultNetstreamDriverKeyFile=\"%2/%3.key\")\n"
            "module(load=\"imtcp\" streamDriver.name=\"gtls\" streamDriver.mode=\"1\" streamDriver.authMode=\"%4\")\n"
            "template(name=\"fields\" type=\"string\" string=\"%APP-NAME% %MSGID% %STRUCTURED-DATA% %msg%\\n\")\n"
            "ruleset(name=\"received\") { action(type=\"omfile\" file=\"%1/out.log\" template=\"fields\") }\n"
            "input(type=\"imtcp\" address=\"127.0.0.1\" port=\"0\" listenPortFileName=\"%1/port\" ruleset=\"received\")\n")
                                 .arg(m_folder, folder, serverName, authMode);
        QFile file(m_folder + QStringLiteral("/rsyslog.conf"));
        if (file.open(QIODevice::WriteOnly))
            file.write(conf.toUtf8());
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("rsyslogd"), {QStringLiteral("-n"), QStringLiteral("-f"), m_folder + QStringLiteral("/rsyslog.conf"),
                                                      QStringLiteral("-i"), m_folder + QStringLiteral("/rsyslog.pid")});
    }
    ~Rsyslog()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    // Whether it listens (or why not).
    bool waitUntilListening()
    {
        for (int i = 0; i < 100; ++i) {
            QFile portFile(m_folder + QStringLiteral("/port"));
            if (m_port == 0 && portFile.open(QIODevice::ReadOnly))
                m_port = quint16(portFile.readAll().trimmed().toUInt());
            if (m_port == 0) {
                if (m_process.state() == QProcess::NotRunning)
                    return false;
                QTest::qWait(50);
                continue;
            }
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(100))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(50);
        }
        return false;
    }
    QString output() const { return m_process.state() == QProcess::NotRunning ? QString::fromUtf8(const_cast<QProcess &>(m_process).readAll()) : QString(); }
    // What has arrived once there are `atLeast` lines, or after 20 s (a loaded machine's
    // rsyslogd can take its time over a handshake).
    QStringList received(int atLeast)
    {
        QStringList lines;
        for (int i = 0; i < 200; ++i) {
            QFile file(m_folder + QStringLiteral("/out.log"));
            if (file.open(QIODevice::ReadOnly)) {
                lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                if (lines.size() >= atLeast)
                    break;
            }
            QTest::qWait(100);
        }
        return lines;
    }
    quint16 port() const { return m_port; }

private:
    QString m_folder;
    quint16 m_port = 0;
    QProcess m_process;
};

class LogCollectorTest : public test::ProviderTest
{
protected:
    void SetUp() override
    {
        test::ProviderTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("rsyslogd")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            GTEST_SKIP() << "rsyslogd or openssl is not installed (scripts/setup-deps.sh installs them)";
        ASSERT_TRUE(makeCertificates(dir.path()));
    }
    void TearDown() override
    {
        log_collector::stop(0);
        test::ProviderTest::TearDown();
    }

    log_collector::Options options(quint16 port, bool withClientCertificate = false) const
    {
        log_collector::Options o;
        o.address = QStringLiteral("tls://localhost:%1").arg(port);
        o.caFile = dir.filePath(QStringLiteral("ca.pem"));
        if (withClientCertificate) {
            o.certFile = dir.filePath(QStringLiteral("client.pem"));
            o.keyFile = dir.filePath(QStringLiteral("client.key"));
        }
        o.installId = kInstall;
        o.firstRetryMs = 100;
        // An attempt that stalls (a busy collector mid-handshake) is given up and tried again
        // well within a test's wait.
        o.connectTimeoutMs = 3000;
        return o;
    }

    QTemporaryDir dir;
};

} // namespace

// Lines arrive at rsyslog over TLS, in order, each with the install id, the file, the function
// and the line of its call, and the exact message; and no key is in anything sent.
TEST_F(LogCollectorTest, LinesArriveInOrderWithTheirCallSites)
{
    Rsyslog rsyslog(dir.path(), QStringLiteral("server"), QStringLiteral("anon"));
    ASSERT_TRUE(rsyslog.waitUntilListening()) << rsyslog.output().toStdString();
    // A fresh set-up of the log, as at start: what is written before the collector starts
    // is sent to it first.
    log::init({kInstall, log::Console::None, false, {}, false, {}});
    SV_INFO("[Test] Action, Before The Collector.");
    ASSERT_TRUE(log_collector::start(options(rsyslog.port())));
    const int line = __LINE__ + 1;
    SV_INFO("[Test] Action, First \"Line\" [with] brackets.");
    SV_ERROR(QStringLiteral("[Test] Error, 두 번째 줄."));
    // A request with the made-up key that the service refuses: its lines are sent, the key is not.
    const QString key = ServiceConfig::current().portalServiceKey;
    ASSERT_FALSE(key.isEmpty());
    server.setReply(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"), fake::FakeProviderServer::Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    MetalMeasuring::measuringMetalAir(ServiceConfig::current(), QDateTime::currentDateTime(), MetalMeasuring::Metal::Code90319, {});
    test::settle();
    // A line that formats the key itself: masked before it leaves.
    SV_INFO(QStringLiteral("[Test] Action, Key %1 or %2.").arg(key, QUrl::fromPercentEncoding(key.toUtf8())));
    SV_INFO("[Test] Action, Last.");
    QStringList received = rsyslog.received(7);
    log_collector::stop(1000);
    ASSERT_GE(received.size(), 7) << received.join(QLatin1Char('\n')).toStdString();
    // First the line written before, then the one that says where the lines go, then the rest.
    EXPECT_TRUE(received.takeFirst().endsWith(QStringLiteral("[Test] Action, Before The Collector.")));
    EXPECT_TRUE(received.takeFirst().endsWith(QStringLiteral("[LogCollector] Action, Send Log Lines To localhost:%1 (TLS).").arg(rsyslog.port())));
    // The call site's file relative to the source root, not the build machine's folders.
    const QString site = QStringLiteral("sorvel kr.sorvel.Sorvel [sorvel@32473 install=\"%1\" file=\"%2\" func=\"TestBody\" line=\"%3\"] ")
                             .arg(kInstall, QStringLiteral("tests/remotelog/test_logcollector.cpp"));
    EXPECT_EQ(received[0], site.arg(line) + QStringLiteral("[Test] Action, First \"Line\" [with] brackets."));
    EXPECT_EQ(received[1], site.arg(line + 1) + QStringLiteral("[Test] Error, 두 번째 줄."));
    EXPECT_TRUE(received.last().endsWith(QStringLiteral("] [Test] Action, Last.")));
    const QString all = received.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("[MetalMeasuring]"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("[Test] Action, Key [key] or [key]."))) << all.toStdString();
    EXPECT_FALSE(all.contains(key));
    EXPECT_FALSE(all.contains(QUrl::fromPercentEncoding(key.toUtf8())));
}

// A collector that asks for a client certificate refuses a Sorvel without one (one line says
// so, however often it retries) and takes one that has it.
TEST_F(LogCollectorTest, ClientCertificateRequired)
{
    Rsyslog rsyslog(dir.path(), QStringLiteral("server"), QStringLiteral("x509/certvalid"));
    ASSERT_TRUE(rsyslog.waitUntilListening()) << rsyslog.output().toStdString();
    test::LogCapture log;
    ASSERT_TRUE(log_collector::start(options(rsyslog.port())));
    SV_INFO("[Test] Action, Without A Certificate.");
    QTest::qWait(1500);
    EXPECT_EQ(log.errors().filter(QStringLiteral("[LogCollector]")).size(), 1) << log.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(log_collector::counters().connected && rsyslog.received(0).join(QString()).contains(QStringLiteral("Without")));

    ASSERT_TRUE(log_collector::start(options(rsyslog.port(), true)));
    SV_INFO("[Test] Action, With A Certificate.");
    const QStringList received = rsyslog.received(1);
    EXPECT_TRUE(received.join(QLatin1Char('\n')).contains(QStringLiteral("[Test] Action, With A Certificate.")))
        << log.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(received.join(QLatin1Char('\n')).contains(QStringLiteral("Without A Certificate")));
}

// A certificate for another host, and a port where nobody listens: Sorvel goes on, one line
// names the settings.
TEST_F(LogCollectorTest, WrongHostAndRefusedPortAreOneLineEach)
{
    Rsyslog rsyslog(dir.path(), QStringLiteral("other"), QStringLiteral("anon"));
    ASSERT_TRUE(rsyslog.waitUntilListening()) << rsyslog.output().toStdString();
    for (const quint16 port : {rsyslog.port(), freePort()}) {
        test::LogCapture log;
        ASSERT_TRUE(log_collector::start(options(port)));
        for (int i = 0; i < 20; ++i) {
            SV_INFO("[Test] Action, Nobody Hears This.");
            QTest::qWait(50);
        }
        const QStringList lines = log.errors().filter(QStringLiteral("[LogCollector]"));
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("log_collector"))) << lines[0].toStdString();
        log_collector::stop(0);
    }
}

// Settings that cannot work are refused at start with one line naming the setting.
TEST(LogCollectorSettings, BadSettingsAreOneLineNamingTheSetting)
{
    QTemporaryDir dir;
    QFile notPem(dir.filePath(QStringLiteral("not.pem")));
    ASSERT_TRUE(notPem.open(QIODevice::WriteOnly));
    notPem.write("hello");
    notPem.close();
    const struct {
        const char *address;
        QString ca;
        const char *setting;
    } cases[] = {
        {"syslog.example:6514", {}, "log_collector:"},
        {"http://syslog.example:6514", {}, "log_collector:"},
        {"tls://syslog.example", {}, "log_collector:"},
        {"tls://user@syslog.example:6514", {}, "log_collector:"},
        {"tcp://syslog.example:514", {}, "log_collector:"},
        {"tcp://10.0.0.2:514", {}, "log_collector:"},
        {"tls://localhost:6514", dir.filePath(QStringLiteral("missing.pem")), "log_collector_ca:"},
        {"tls://localhost:6514", notPem.fileName(), "log_collector_ca:"},
    };
    for (const auto &c : cases) {
        test::LogCapture log;
        log_collector::Options o;
        o.address = QString::fromLatin1(c.address);
        o.caFile = c.ca;
        EXPECT_FALSE(log_collector::start(o)) << c.address;
        ASSERT_EQ(log.errors().size(), 1) << c.address;
        EXPECT_TRUE(log.errors()[0].startsWith(QStringLiteral("[LogCollector] Error, ") + QLatin1String(c.setting))) << log.errors()[0].toStdString();
    }
    EXPECT_TRUE(log_collector::parseAddress(QStringLiteral("tcp://127.0.0.1:514")));
    EXPECT_TRUE(log_collector::parseAddress(QStringLiteral("tcp://[::1]:514")));
    EXPECT_TRUE(log_collector::parseAddress(QStringLiteral("tls://logs.example.org:6514")));
    EXPECT_FALSE(log_collector::start({})); // off: nothing said
}

// A collector that takes the connection and then reads nothing: the queue keeps the newest
// lines and drops the oldest, nothing waits, and once a collector reads again one line says
// how many were dropped.
TEST(LogCollectorStall, TheQueueDropsTheOldestAndSaysHowMany)
{
    test::LogCapture capture;
    QTcpServer stalled;
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost, 0));
    const quint16 port = stalled.serverPort();
    log_collector::Options o;
    o.address = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    o.installId = kInstall;
    o.maxLines = 200;
    o.firstRetryMs = 100;
    ASSERT_TRUE(log_collector::start(o));
    for (int i = 0; i < 200 && !log_collector::counters().connected; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(log_collector::counters().connected);
    // Far more than the socket buffers hold: the stalled peer never accepts nor reads.
    const std::string filler(400, 'x');
    for (int i = 0; i < 60000; ++i)
        SV_INFO(std::string("[Test] Action, Line ") + std::to_string(i) + ' ' + filler);
    const auto counters = log_collector::counters();
    EXPECT_LE(counters.queued, 200u);
    EXPECT_GT(counters.dropped, 0u);

    // The stalled collector goes away (what it had in flight is lost with it); one that reads
    // takes its place on the same port.
    while (QTcpSocket *socket = stalled.nextPendingConnection())
        socket->abort();
    stalled.close();
    QTcpServer reading;
    ASSERT_TRUE(reading.listen(QHostAddress::LocalHost, port));
    QByteArray received;
    QList<QTcpSocket *> sockets;
    const auto receiveUntil = [&](const QByteArray &text) {
        for (int i = 0; i < 100 && !received.contains(text); ++i) {
            if (reading.hasPendingConnections() || reading.waitForNewConnection(100)) {
                while (QTcpSocket *socket = reading.nextPendingConnection())
                    sockets << socket;
            }
            QTest::qWait(50);
            // What came before the socket was taken, and since.
            for (QTcpSocket *socket : std::as_const(sockets))
                received += socket->readAll();
        }
        return received.contains(text);
    };
    EXPECT_TRUE(receiveUntil("Lines Were Dropped While The Collector Was Away."))
        << received.left(300).toStdString() << " connected " << log_collector::counters().connected << " queued "
        << log_collector::counters().queued << " " << capture.errors().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(received.contains("[LogCollector] Error, "));
    SV_INFO("[Test] Action, After The Stall.");
    EXPECT_TRUE(receiveUntil("[Test] Action, After The Stall."));
    EXPECT_FALSE(received.contains("[Test] Action, Line 0 ")); // the oldest were dropped
    EXPECT_EQ(capture.errors().filter(QStringLiteral("Lost The Collector")).size(), 1);
    log_collector::stop(0);
}

namespace {

std::size_t residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toULongLong() * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

log_collector::Options peerOptions(const QString &address)
{
    log_collector::Options o;
    o.address = address;
    o.installId = kInstall;
    o.firstRetryMs = 100;
    o.connectTimeoutMs = 300;
    return o;
}

} // namespace

// A collector that sends and sends: Sorvel reads it and throws it away, its memory stays flat,
// and its own lines still go out.
TEST(LogCollectorPeer, AFloodIsReadAndThrownAway)
{
    QTcpServer flooding;
    ASSERT_TRUE(flooding.listen(QHostAddress::LocalHost, 0));
    const QByteArray chunk(256 * 1024, 'z');
    qint64 written = 0;
    QByteArray received;
    QObject::connect(&flooding, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = flooding.nextPendingConnection()) {
            const auto more = [&written, &chunk, socket] {
                while (socket->bytesToWrite() < 1024 * 1024)
                    written += socket->write(chunk);
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &received] { received += socket->readAll(); });
            more();
        }
    });
    ASSERT_TRUE(log_collector::start(peerOptions(QStringLiteral("tcp://127.0.0.1:%1").arg(flooding.serverPort()))));
    QTRY_VERIFY(log_collector::counters().connected);
    const std::size_t before = residentBytes();
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 3000 && written < 512 * 1024 * 1024)
        QTest::qWait(20);
    SV_INFO("[Test] Action, Said During The Flood.");
    QTRY_VERIFY(received.contains("[Test] Action, Said During The Flood."));
    const std::size_t after = residentBytes();
    const auto counters = log_collector::counters();
    log_collector::stop(0);
    // Far more than the sockets buffer between them: it is read as fast as it comes.
    EXPECT_GT(written, qint64(64) * 1024 * 1024);
    EXPECT_GT(counters.discarded, std::size_t(written) / 2);
    EXPECT_TRUE(counters.connected);
#if !defined(__SANITIZE_ADDRESS__)
    // (Under AddressSanitizer freed memory is held back on purpose, so only the plain build says.)
    EXPECT_LT(after, before + 32 * 1024 * 1024) << (after - before) / 1024 << " KiB more after " << written / (1024 * 1024) << " MiB";
#else
    (void)before;
    (void)after;
#endif
}

// A peer that takes the connection and never does the TLS handshake is let go after the
// connection timeout and tried again with the back-off; one line says why.
TEST(LogCollectorPeer, AHalfOpenPeerIsRetried)
{
    test::LogCapture capture;
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            ++connections;
            held << socket; // open, and silent
        }
    });
    ASSERT_TRUE(log_collector::start(peerOptions(QStringLiteral("tls://127.0.0.1:%1").arg(silent.serverPort()))));
    // 0: connect; 300: given up; 400: again; 700: given up; 900: again; 1200; 1600: again.
    QTRY_VERIFY_WITH_TIMEOUT(connections >= 3, 5000);
    log_collector::stop(0);
    EXPECT_FALSE(log_collector::counters().connected);
    const QStringList lines = capture.errors().filter(QStringLiteral("[LogCollector]"));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("the TLS handshake did not finish within 0.3 s"))) << lines[0].toStdString();
}

// tcp:// goes only to this machine, judged by the address connected to, not by the name: with
// "localhost" resolving to this machine's network address (in a private mount namespace
// whose /etc/hosts says so), nothing is sent and one line says why.
TEST(LogCollectorPeer, TcpOnlyToALoopbackPeer)
{
    if (qEnvironmentVariable("SORVEL_TEST_LOCALHOST_ELSEWHERE").isEmpty()) {
        QHostAddress outside;
        for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal())
                outside = a;
        }
        if (outside.isNull())
            GTEST_SKIP() << "this machine has no network address besides loopback";
        QTemporaryDir dir;
        QFile hosts(dir.filePath(QStringLiteral("hosts")));
        ASSERT_TRUE(hosts.open(QIODevice::WriteOnly));
        hosts.write(outside.toString().toLatin1() + " localhost\n");
        hosts.close();
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
        if (!probe.waitForFinished(5000) || probe.exitCode() != 0)
            GTEST_SKIP() << "no user namespaces here (unshare -rm)";
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SORVEL_TEST_LOCALHOST_ELSEWHERE"), outside.toString());
        // Under the sanitizers the leak check stays with this process: the child in its own
        // namespaces only shows the refusal.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                QStringLiteral("mount --bind \"$1\" /etc/hosts && exec \"$2\" --gtest_filter=LogCollectorPeer.TcpOnlyToALoopbackPeer"),
                                                QStringLiteral("sh"), hosts.fileName(), QCoreApplication::applicationFilePath()});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray out = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    // Here "localhost" is this machine's network address.
    const QHostAddress outside(qEnvironmentVariable("SORVEL_TEST_LOCALHOST_ELSEWHERE"));
    ASSERT_EQ(QHostInfo::fromName(QStringLiteral("localhost")).addresses().value(0), outside);
    test::LogCapture capture;
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::Any, 0));
    QByteArray received;
    int connections = 0;
    QList<QTcpSocket *> held;
    QObject::connect(&listening, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = listening.nextPendingConnection()) {
            ++connections;
            held << socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &received] { received += socket->readAll(); });
        }
    });
    ASSERT_TRUE(log_collector::start(peerOptions(QStringLiteral("tcp://localhost:%1").arg(listening.serverPort()))));
    SV_INFO("[Test] Action, Not For Another Machine.");
    QTRY_VERIFY_WITH_TIMEOUT(connections >= 2, 5000);
    QTest::qWait(200);
    log_collector::stop(0);
    EXPECT_TRUE(received.isEmpty()) << received.left(200).toStdString();
    const QStringList lines = capture.errors().filter(QStringLiteral("[LogCollector]"));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(outside.toString() + QStringLiteral(" is not a loopback address"))) << lines[0].toStdString();
}

TEST(LogCollectorFrame, OctetCounting)
{
    EXPECT_EQ(log_collector::frame("<14>1 - - sorvel - - - 한"), std::string("26 <14>1 - - sorvel - - - 한"));
}
