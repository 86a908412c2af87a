#include "backend/loopback_http_server.h"
#include "support/foundation/gate.h"
#include "support/foundation/wait_until.h"

#include <QFile>
#include <QHostAddress>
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
};

QTEST_GUILESS_MAIN(TestLoopbackHttpServer)
#include "test_loopback_http_server.moc"
