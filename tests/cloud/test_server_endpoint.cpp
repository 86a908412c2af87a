/*
 * Checks how a program decides which server certificate to trust, using real TLS connections to a
 * small local HTTPS responder. An endpoint object is built from the server's url and a pins file;
 * asking it for trust, directly or through an HTTP client that holds it, either yields a TLS
 * configuration or an error code. The pins file is the state shared between endpoints, so a
 * restart is played by building a second endpoint on the same path. Address parsing and url
 * matching are checked without any network.
 */
#include "cloud/http_error_codes.h"
#include "cloud/network_http_client.h"
#include "cloud/server_endpoint.h"
#include "foundation/json_codec.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/finish_task.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// A server of the family's that answers every request with "ok", over TLS with a certificate
// of its own.
class TlsAnswerer {
public:
    // Port 0 lets the system choose a free port, which port() then reports; a fixed port lets a
    // second server take over the url of an earlier one.
    explicit TlsAnswerer(const TestCertificate& certificate, quint16 port = 0)
    {
        m_server.setSslConfiguration(certificate.serverConfiguration());
        // QSslServer gives this signal once the handshake is done, so the sockets taken here are
        // already encrypted. The loop empties the queue, as several connections may be waiting.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    // The length of 2 matches the body "ok". disconnectFromHost() closes only
                    // after the written bytes have gone out, so the answer is not cut short.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Aborts the whole run, since without a listener the later checks would fail for a
        // misleading reason.
        if (!m_server.listen(QHostAddress::LocalHost, port))
            qFatal("the test server cannot listen");
    }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url() const { return QUrl(QStringLiteral("https://localhost:%1").arg(port())); }

private:
    QSslServer m_server;
};

// Covers the name that url() uses as well as the loopback address, so a refusal in a test using
// these names comes from trust and not from a name mismatch.
const QStringList localNames { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") };

// Folds success and failure into one string, so a failed QCOMPARE prints the actual code, and
// error() is not called on a success.
QString codeOf(const auto& outcome)
{
    return outcome.ok() ? QStringLiteral("ok") : outcome.error().code();
}

} // namespace

class TestServerEndpoint : public QObject {
    Q_OBJECT

private:
    // Made anew for each test function and row: pins last across endpoints within one test but
    // never reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString pins() const { return m_dir->filePath(ServerEndpoint::pinsFileName); }

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void readsTheServersAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addRow("name and port") << "https://family.lan:8443"
                                       << "https://family.lan:8443";
        QTest::addRow("trailing slash, spaces") << "  https://family.lan:8443/ "
                                                << "https://family.lan:8443";
        QTest::addRow("address") << "https://192.168.1.20"
                                 << "https://192.168.1.20";
        QTest::addRow("IPv6") << "https://[fd00::20]:8443"
                              << "https://[fd00::20]:8443";
        QTest::addRow("plain http") << "http://family.lan:8443"
                                    << "";
        QTest::addRow("web socket") << "wss://family.lan:8443"
                                    << "";
        // A lone trailing slash is accepted above, but a real path is not.
        QTest::addRow("a path") << "https://family.lan:8443/functions"
                                << "";
        QTest::addRow("a query") << "https://family.lan:8443?x=1"
                                 << "";
        QTest::addRow("a password") << "https://me:pw@family.lan:8443"
                                    << "";
        QTest::addRow("no host") << "https://:8443"
                                 << "";
        QTest::addRow("a bare name") << "family.lan"
                                     << "";
    }
    void readsTheServersAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const Outcome<QUrl> parsed = ServerEndpoint::parse(text);
        // A failed parse becomes an empty string, so one comparison serves both accepted and
        // refused rows; accepted ones also prove the trimmed form.
        QCOMPARE(parsed.ok() ? parsed.value().toString() : QString(), url);
        if (!parsed.ok())
            QCOMPARE(parsed.error().code(), QStringLiteral("invalid-argument"));
    }

    void theStoreIsReachedByWebSocketOnTheServer()
    {
        const ServerEndpoint endpoint(QUrl(QStringLiteral("https://family.lan:8443")), pins());
        // Host and port carry over, https becomes wss, and the store's path is added.
        QCOMPARE(endpoint.storeUrl(), QUrl(QStringLiteral("wss://family.lan:8443/store/v1")));
        // Scheme, host and port decide, whatever the path; letter case in the host does not
        // matter. The next three lines each change just one of those parts.
        QVERIFY(endpoint.serves(QUrl(QStringLiteral("https://FAMILY.lan:8443/auth/token"))));
        QVERIFY(!endpoint.serves(QUrl(QStringLiteral("https://family.lan:8444/auth/token"))));
        QVERIFY(!endpoint.serves(QUrl(QStringLiteral("http://family.lan:8443/auth/token"))));
        QVERIFY(!endpoint.serves(QUrl(QStringLiteral("https://127.0.0.1:8443/auth/token"))));
    }

    // The family's own certificate is pinned the first time and trusted alone from then on, also
    // by a later start; another certificate on that server is refused, naming both.
    void pinsOnFirstUseAndRefusesAnotherCertificateLater()
    {
        const TestCertificate first = TestCertificate::make(QStringLiteral("localhost"), localNames);
        // Held in an optional so that this server can be destroyed and another built on the same
        // port further down.
        std::optional<TlsAnswerer> server(std::in_place, first);
        const quint16 port = server->port();
        auto endpoint = std::make_shared<ServerEndpoint>(server->url(), pins());
        QSignalSpy pinned(endpoint.get(), &ServerEndpoint::pinned);
        // Building the endpoint pins nothing; the first request below does.
        QVERIFY(!endpoint->pinnedFingerprint());

        NetworkHttpClient http;
        http.setServer(endpoint);
        const Outcome<HttpReply> reply
            = finish(http.get(QUrl(server->url().toString() + "/auth/keys")), 20'000);
        QVERIFY2(reply.ok(), reply.ok() ? "" : qPrintable(reply.error().toString()));
        QCOMPARE(reply.value().body, QByteArray("ok"));
        const QString fingerprint = ServerEndpoint::fingerprintOf(first.certificate());
        QCOMPARE(pinned.count(), 1);
        QCOMPARE(pinned.first().first().toString(), fingerprint);
        QCOMPARE(endpoint->pinnedFingerprint(), std::optional<QString>(fingerprint));
        // The list is exactly this one certificate, so the system's authorities no longer count
        // for this server.
        QCOMPARE(
            endpoint->sslConfiguration().caCertificates(), QList<QSslCertificate> { first.certificate() });
        QVERIFY((QFile::permissions(pins()) & (QFileDevice::ReadOther | QFileDevice::WriteOther)) == 0);

        // A later start trusts it without asking again.
        ServerEndpoint restarted(server->url(), pins());
        QSignalSpy pinnedAgain(&restarted, &ServerEndpoint::pinned);
        QVERIFY(finish(restarted.trust(), 20'000).ok());
        QCOMPARE(pinnedAgain.count(), 0);

        // The server now offers another certificate: refused, and the pin stays.
        server.reset();
        // Same names as the first, so only the certificate itself differs.
        const TestCertificate second = TestCertificate::make(QStringLiteral("localhost"), localNames);
        server.emplace(second, port);
        // A new endpoint, so the pin it compares with can only have come from the file.
        auto later = std::make_shared<ServerEndpoint>(server->url(), pins());
        QSignalSpy told(later.get(), &ServerEndpoint::refused);
        const Outcome<QSslConfiguration> refused = finish(later->trust(), 20'000);
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.first().first().toString(), refused.error().message());
        QCOMPARE(codeOf(refused), http_error::tls);
        QVERIFY2(refused.error().message().contains(fingerprint), qPrintable(refused.error().message()));
        QVERIFY(refused.error().message().contains(ServerEndpoint::fingerprintOf(second.certificate())));
        QCOMPARE(later->pinnedFingerprint(), std::optional<QString>(fingerprint));
        NetworkHttpClient laterHttp;
        laterHttp.setServer(later);
        const Outcome<HttpReply> refusedCall
            = finish(laterHttp.get(QUrl(server->url().toString() + "/auth/keys")), 20'000);
        QCOMPARE(codeOf(refusedCall), http_error::tls);
        QVERIFY(refusedCall.error().message().contains(fingerprint));
        // Still one: the second refusal by the same endpoint fails the call but is not signalled
        // again.
        QCOMPARE(told.count(), 1);

        // A program that decided before the change names both fingerprints as well.
        const Outcome<HttpReply> changedUnderway
            = finish(http.get(QUrl(server->url().toString() + "/auth/keys")), 20'000);
        QVERIFY(!changedUnderway.ok());
        QVERIFY2(
            changedUnderway.error().message().contains(ServerEndpoint::fingerprintOf(second.certificate())),
            qPrintable(changedUnderway.error().toString()));
    }

    // What is no reason to pin: a certificate for another name, a server not reached. A
    // certificate an authority vouches for is checked as usual and not pinned.
    void pinsOnlyTheFamilysOwnCertificateForItsName()
    {
        // The server is reached as localhost, which this certificate does not name.
        const TestCertificate elsewhere
            = TestCertificate::make(QStringLiteral("other"), { QStringLiteral("DNS:other") });
        {
            TlsAnswerer server(elsewhere);
            ServerEndpoint endpoint(server.url(), pins());
            const Outcome<QSslConfiguration> refused = finish(endpoint.trust(), 20'000);
            QCOMPARE(codeOf(refused), http_error::tls);
            QVERIFY(!endpoint.pinnedFingerprint());
        }
        {
            // Nothing is expected to listen on this port, so the failure must read as unavailable
            // rather than as a TLS refusal.
            ServerEndpoint nobody(QUrl(QStringLiteral("https://127.0.0.1:1")), pins());
            QCOMPARE(codeOf(finish(nobody.trust(), 20'000)), http_error::unavailable);
            QVERIFY(!nobody.pinnedFingerprint());
        }
        const TestCertificate vouched = TestCertificate::make(QStringLiteral("localhost"), localNames);
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration withAuthority = before;
        withAuthority.addCaCertificate(vouched.certificate());
        // The default configuration is process-wide. It is put back before the checks, because a
        // failing QVERIFY returns at once and would leave the extra authority in place for later
        // tests.
        QSslConfiguration::setDefaultConfiguration(withAuthority);
        TlsAnswerer server(vouched);
        ServerEndpoint endpoint(server.url(), pins());
        const Outcome<QSslConfiguration> trusted = finish(endpoint.trust(), 20'000);
        QSslConfiguration::setDefaultConfiguration(before);
        QVERIFY(trusted.ok());
        QVERIFY(!endpoint.pinnedFingerprint());
        // All three cases share this path, so its absence shows that none of them wrote a pin.
        QVERIFY(!QFile::exists(pins()));
    }
};

QTEST_GUILESS_MAIN(TestServerEndpoint)
#include "test_server_endpoint.moc"
