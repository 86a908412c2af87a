#include "backend/loopback_http_server.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/gate.h"
#include "support/foundation/wait_until.h"

#include <QFile>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>

using namespace zentavo;

namespace {

// A client of the server's own, sending raw bytes and keeping all it receives.
struct RawClient {
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

    explicit RawClient(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool connected()
    {
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 10'000);
    }
    qsizetype replies() const { return received.count("HTTP/1.1 "); }
};

// The same over TLS, trusting one certificate.
struct TlsClient {
    QSslSocket socket;
    QByteArray received;
    bool closed = false;

    TlsClient(quint16 port, const QSslConfiguration& trust, const QString& name = QStringLiteral("localhost"))
    {
        socket.setSslConfiguration(trust);
        QObject::connect(&socket, &QSslSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QSslSocket::disconnected, [this] { closed = true; });
        socket.connectToHostEncrypted(name, port);
    }
    bool encrypted()
    {
        return waitUntil([this] { return socket.isEncrypted() || closed; }, 10'000) && socket.isEncrypted();
    }
};

} // namespace

// The loopback server's handling of one connection's bytes: what it reads and answers, and
// when it stops reading.
class TestLoopbackHttpServer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<Gate> m_gate;
    QList<QByteArray> m_handled;

    QByteArray get(const QByteArray& path, const QByteArray& connection = "keep-alive") const
    {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_server->port())
            + "\r\nConnection: " + connection + "\r\n\r\n";
    }

private Q_SLOTS:
    void init()
    {
        m_gate = std::make_unique<Gate>();
        m_handled.clear();
        m_server
            = std::make_unique<LoopbackHttpServer>([this](HttpRequest request) -> QCoro::Task<HttpReply> {
                  const QByteArray path = request.url.path().toUtf8();
                  m_handled.append(path);
                  if (path.startsWith("/held"))
                      co_await m_gate->passage();
                  co_return HttpReply { 200, { { "Content-Type", "text/plain" } }, path };
              });
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        m_gate->open();
        m_server.reset();
    }

    // A client that keeps sending while its request is answered is refused once what waits
    // passes the bound, and the answer being made is not sent after the refusal.
    void boundsWhatWaitsBehindARequestBeingAnswered()
    {
        m_server->setMaxQueuedBytes(4096);
        RawClient client(m_server->port());
        QVERIFY(client.connected());
        client.socket.write(get("/held"));
        QVERIFY(waitUntil([this] { return m_gate->waiting() == 1; }, 10'000));
        client.socket.write(get("/next") + QByteArray(3000, 'x'));
        QVERIFY(!waitUntil([&] { return client.replies() > 0; }, 50));
        client.socket.write(QByteArray(2000, 'y'));
        QVERIFY(waitUntil([&] { return client.closed; }, 10'000));
        QVERIFY2(client.received.startsWith("HTTP/1.1 413 "), client.received.constData());
        QVERIFY(client.received.contains("Too much was sent before the answer"));
        m_gate->open();
        QCoreApplication::processEvents();
        QCOMPARE(client.replies(), 1);
        QCOMPARE(m_handled, QList<QByteArray> { "/held" });
    }

    // Within the bound, what waited is answered after the held request, in order.
    void answersWhatWaitedWithinTheBound()
    {
        m_server->setMaxQueuedBytes(4096);
        RawClient client(m_server->port());
        QVERIFY(client.connected());
        client.socket.write(get("/held"));
        QVERIFY(waitUntil([this] { return m_gate->waiting() == 1; }, 10'000));
        client.socket.write(get("/next") + get("/last", "close"));
        QVERIFY(!waitUntil([&] { return client.replies() > 0; }, 50));
        m_gate->open();
        QVERIFY(waitUntil([&] { return client.closed; }, 10'000));
        QCOMPARE(client.replies(), 3);
        QVERIFY(client.received.indexOf("/held") < client.received.indexOf("/next"));
        QVERIFY(client.received.indexOf("/next") < client.received.indexOf("/last"));
        QCOMPARE(m_handled, (QList<QByteArray> { "/held", "/next", "/last" }));
    }

    // After an answer that closes the connection (a request that asks for it, or a refusal),
    // what the client sent behind it, or sends next, is neither handled nor answered. Found
    // by fuzzing: the read queued by the keep-alive answer before it answered what followed.
    void readsNothingAfterTheAnswerThatClosesTheConnection_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("replies");
        const QByteArray first = "GET /one HTTP/1.1\r\nHost: @host@\r\n\r\n";
        const QByteArray after = "GET /after HTTP/1.1\r\nHost: @host@\r\n\r\n";
        QTest::newRow("asked to close")
            << first + "GET /two HTTP/1.1\r\nHost: @host@\r\nConnection: close\r\n\r\n" + after << 200 << 2;
        QTest::newRow("HTTP/1.0") << first + "GET /two HTTP/1.0\r\nHost: @host@\r\n\r\n" + after << 200 << 2;
        QTest::newRow("foreign host")
            << first + "GET /two HTTP/1.1\r\nHost: example.com\r\n\r\n" + after << 421 << 2;
        QTest::newRow("malformed") << first + "GET /two HTTP/1.1\r\nContent-Length: x\r\n\r\n" + after << 400
                                   << 2;
        // The fuzzer's input: a request, one that closes ("HTTP/1.1\r\xff…" is no HTTP/1.1),
        // and bytes behind it, which were answered 400 after the closing answer.
        const QString root = qEnvironmentVariable("ZENTAVO_SOURCE_DIR", QStringLiteral("."));
        QFile found(root + "/fuzz/backend/crashes/loopback_connection/answered_after_closing");
        QVERIFY(found.open(QIODevice::ReadOnly));
        QTest::newRow("fuzzer's input") << found.readAll() << 200 << 2;
    }
    void readsNothingAfterTheAnswerThatClosesTheConnection()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, status);
        QFETCH(int, replies);
        sent.replace("@host@", "127.0.0.1:" + QByteArray::number(m_server->port()));
        RawClient client(m_server->port());
        QVERIFY(client.connected());
        client.socket.write(sent);
        QVERIFY(waitUntil([&] { return client.replies() > 0; }, 10'000));
        client.socket.write(get("/later"));
        QVERIFY(waitUntil([&] { return client.closed; }, 10'000));
        QCoreApplication::processEvents();
        QVERIFY2(client.received.contains("HTTP/1.1 " + QByteArray::number(status) + ' '),
            client.received.constData());
        QCOMPARE(client.replies(), replies);
        QVERIFY(!m_handled.contains("/after") && !m_handled.contains("/later"));
    }

    // The family's server: the same server over TLS, for the names it is given.
    void servesOverTlsToAClientTrustingItsCertificate()
    {
        const TestCertificate certificate = TestCertificate::make(QStringLiteral("family.test"),
            { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") });
        m_server->setServedNames({ QStringLiteral("localhost"), QStringLiteral("127.0.0.1") });
        QVERIFY(m_server->listenTls(QHostAddress::LocalHost, 0, certificate.serverConfiguration()));
        QCOMPARE(m_server->baseUrl(), QUrl(QStringLiteral("https://localhost:%1").arg(m_server->port())));
        TlsClient client(m_server->port(), certificate.trustingConfiguration());
        QVERIFY2(client.encrypted(), qPrintable(client.socket.errorString()));
        client.socket.write("GET /over-tls HTTP/1.1\r\nHost: localhost:"
            + QByteArray::number(m_server->port()) + "\r\nOrigin: https://localhost:"
            + QByteArray::number(m_server->port()) + "\r\nConnection: close\r\n\r\n");
        QVERIFY(waitUntil([&] { return client.closed; }, 10'000));
        QVERIFY2(client.received.startsWith("HTTP/1.1 200 "), client.received.constData());
        QVERIFY(client.received.endsWith("/over-tls"));

        // A client that does not trust the certificate never gets as far as a request.
        TlsClient untrusting(m_server->port(), QSslConfiguration::defaultConfiguration());
        QVERIFY(!untrusting.encrypted());
        QCOMPARE(m_handled, QList<QByteArray> { "/over-tls" });
    }

    // Plain HTTP on the TLS port fails the handshake: it is never read, never answered.
    void refusesPlainHttpOnTheTlsPort()
    {
        const TestCertificate certificate
            = TestCertificate::make(QStringLiteral("localhost"), { QStringLiteral("DNS:localhost") });
        QVERIFY(m_server->listenTls(QHostAddress::LocalHost, 0, certificate.serverConfiguration()));
        RawClient client(m_server->port());
        QVERIFY(client.connected());
        client.socket.write(get("/plain", "close"));
        QVERIFY(waitUntil([&] { return client.closed; }, 15'000));
        QVERIFY2(!client.received.contains("HTTP/1.1"), client.received.constData());
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(m_handled.isEmpty());
    }

    // Who a server answering to a family's name answers: its names on its port, its own
    // https origins and the trusted ones.
    void answersOnlyItsServedNames_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<int>("status");
        QTest::addRow("served name") << QByteArray("family.example:8443") << QByteArray() << 0;
        QTest::addRow("served name in capitals") << QByteArray("Family.Example:8443") << QByteArray() << 0;
        QTest::addRow("served address") << QByteArray("192.168.1.20:8443") << QByteArray() << 0;
        QTest::addRow("served IPv6 address") << QByteArray("[fd00::20]:8443") << QByteArray() << 0;
        QTest::addRow("loopback") << QByteArray("127.0.0.1:8443") << QByteArray() << 0;
        QTest::addRow("another name") << QByteArray("evil.example:8443") << QByteArray() << 421;
        QTest::addRow("a name ending in the served one")
            << QByteArray("x.family.example:8443") << QByteArray() << 421;
        QTest::addRow("served name, another port")
            << QByteArray("family.example:8444") << QByteArray() << 421;
        QTest::addRow("served name, no port") << QByteArray("family.example") << QByteArray() << 421;
        QTest::addRow("own https origin")
            << QByteArray("family.example:8443") << QByteArray("https://family.example:8443") << 0;
        QTest::addRow("own name over plain http")
            << QByteArray("family.example:8443") << QByteArray("http://family.example:8443") << 403;
        QTest::addRow("trusted origin")
            << QByteArray("family.example:8443") << QByteArray("https://web.example") << 0;
        QTest::addRow("foreign origin")
            << QByteArray("family.example:8443") << QByteArray("https://evil.example:8443") << 403;
    }
    void answersOnlyItsServedNames()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, origin);
        QFETCH(int, status);
        HttpRequest request;
        request.headers.append({ "Host", host });
        if (!origin.isEmpty())
            request.headers.append({ "Origin", origin });
        const QStringList names { QStringLiteral("family.example"), QStringLiteral("192.168.1.20"),
            QStringLiteral("fd00::20") };
        QCOMPARE(LoopbackHttpServer::refusal(request, 8443, { QUrl(QStringLiteral("https://web.example")) },
                     names, QStringLiteral("https")),
            status);
        // The loopback server's own rule is unchanged: it has no served names.
        if (host.startsWith("family.example:"))
            QCOMPARE(LoopbackHttpServer::refusal(request, 8443, {}), 421);
    }
};

QTEST_GUILESS_MAIN(TestLoopbackHttpServer)
#include "test_loopback_http_server.moc"
