#include "backend/loopback_http_server.h"
#include "cloud/http_cancellation.h"
#include "cloud/http_error_codes.h"
#include "cloud/network_http_client.h"
#include "cloud/pending_value.h"
#include "support/foundation/fake_clock.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTest>

using namespace zentavo;

namespace {

// Runs a request to its end and returns its outcome.
struct Run {
    std::optional<Outcome<HttpReply>> outcome;
    void start(HttpClient& client, HttpRequest request)
    {
        client.send(std::move(request)).then([this](Outcome<HttpReply> o) { outcome.emplace(std::move(o)); });
    }
};

QStringList capturedLog;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedLog.append(message);
}

} // namespace

class TestNetworkHttpClient : public QObject {
    Q_OBJECT

private:
    HttpReply m_nextReply;
    QList<HttpRequest> m_received;
    bool m_hold = false;
    PendingValue<int> m_release;
    std::unique_ptr<LoopbackHttpServer> m_server;

    QUrl url(const QString& path) const { return QUrl(m_server->baseUrl().toString() + path); }

    HttpRequest request(const QString& path)
    {
        HttpRequest r;
        r.url = url(path);
        return r;
    }

    Outcome<HttpReply> finish(Run& run)
    {
        [&] { QTRY_VERIFY_WITH_TIMEOUT(run.outcome.has_value(), 10000); }();
        return run.outcome.value_or(Outcome<HttpReply>(Error("test", "no outcome")));
    }

private Q_SLOTS:
    void init()
    {
        m_nextReply = HttpReply { 200, { { "Content-Type", "text/plain; charset=utf-8" } }, "ok" };
        m_received.clear();
        m_hold = false;
        m_server = std::make_unique<LoopbackHttpServer>([this](HttpRequest r) -> QCoro::Task<HttpReply> {
            m_received.append(r);
            if (m_hold) {
                co_await m_release.wait();
            }
            co_return m_nextReply;
        });
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        m_release.set(1);
        m_server.reset();
        m_release = PendingValue<int>();
    }

    void sendsMethodHeadersAndBodyAsGiven()
    {
        NetworkHttpClient client;
        HttpRequest r = request(QStringLiteral("/fn/echo?x=1"));
        r.method = "POST";
        r.headers = { { "Content-Type", "application/json; charset=UTF-8" }, { "X-First", "1" },
            { "X-Second", "2" } };
        r.body = R"({"b":1,"a":"ä"})";
        Run run;
        run.start(client, r);
        QVERIFY(finish(run).ok());
        QCOMPARE(m_received.size(), 1);
        const HttpRequest& got = m_received.first();
        QCOMPARE(got.method, QByteArray("POST"));
        QCOMPARE(got.url.path(), QStringLiteral("/fn/echo"));
        QCOMPARE(got.url.query(), QStringLiteral("x=1"));
        QCOMPARE(got.body, r.body);
        QCOMPARE(got.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        QList<QByteArray> ours;
        for (const auto& [name, value] : got.headers) {
            if (name.startsWith("X-")) {
                ours.append(name);
            }
        }
        QCOMPARE(ours, (QList<QByteArray> { "X-First", "X-Second" }));
    }

    void everyStatusIsAReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("200 with body") << 200 << QByteArray("token");
        QTest::newRow("200 empty") << 200 << QByteArray();
        QTest::newRow("401") << 401 << QByteArray("Unauthorized");
        QTest::newRow("404") << 404 << QByteArray("missing");
        QTest::newRow("500") << 500 << QByteArray("boom");
    }
    void everyStatusIsAReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_nextReply = HttpReply { status, { { "X-Reply", "yes" } }, body };
        NetworkHttpClient client;
        Run run;
        run.start(client, request(QStringLiteral("/status")));
        const Outcome<HttpReply> outcome = finish(run);
        QVERIFY2(outcome.ok(), qPrintable(outcome.ok() ? QString() : outcome.error().toString()));
        QCOMPARE(outcome.value().status, status);
        QCOMPARE(outcome.value().body, body);
        QCOMPARE(outcome.value().header("x-reply"), QByteArray("yes"));
    }

    void decodesTheBodyByItsCharset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("utf-8") << QByteArray("application/json; charset=utf-8") << QByteArray("UTF-8");
        QTest::newRow("latin-1") << QByteArray("text/plain; charset=ISO-8859-1") << QByteArray("ISO-8859-1");
        QTest::newRow("quoted, upper case")
            << QByteArray("text/plain; Charset=\"ISO-8859-1\"") << QByteArray("ISO-8859-1");
        QTest::newRow("utf-16") << QByteArray("text/plain; charset=utf-16le") << QByteArray("UTF-16LE");
        QTest::newRow("none named: UTF-8") << QByteArray("application/json") << QByteArray("UTF-8");
        QTest::newRow("unknown: UTF-8")
            << QByteArray("text/plain; charset=x-nonsense") << QByteArray("UTF-8");
    }
    void decodesTheBodyByItsCharset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, encoding);
        const QString text = QStringLiteral("5/07/2026, 03:04:05 PM|Europe/Zürich ßé");
        QStringEncoder encoder(encoding.constData());
        QVERIFY(encoder.isValid());
        m_nextReply = HttpReply { 200, { { "Content-Type", contentType } }, encoder.encode(text) };
        NetworkHttpClient client;
        Run run;
        run.start(client, request(QStringLiteral("/time")));
        const Outcome<HttpReply> outcome = finish(run);
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value().text(), text);
    }

    void timeLimitRunsOnTheClockSource_data()
    {
        QTest::addColumn<qint64>("given");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("none given: 30 s") << qint64(0) << qint64(30'000);
        QTest::newRow("10 s") << qint64(10'000) << qint64(10'000);
    }
    void timeLimitRunsOnTheClockSource()
    {
        QFETCH(qint64, given);
        QFETCH(qint64, expected);
        FakeClock clock;
        m_hold = true;
        NetworkHttpClient client;
        HttpRequest r = request(QStringLiteral("/slow"));
        r.timeoutMs = given;
        Run run;
        run.start(client, r);
        QTRY_COMPARE(m_server->requestCount(), 1);
        clock.advance(expected - 1);
        QCoreApplication::processEvents();
        QVERIFY(!run.outcome.has_value());
        clock.advance(1);
        const Outcome<HttpReply> outcome = finish(run);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code(), http_error::timeout);
    }

    void refusedConnectionIsUnavailable()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        NetworkHttpClient client;
        HttpRequest r;
        r.url = QUrl(QStringLiteral("http://127.0.0.1:%1/anything").arg(port));
        Run run;
        run.start(client, r);
        const Outcome<HttpReply> outcome = finish(run);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code(), http_error::unavailable);
    }

    void bodyOverTheCapFails_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the cap") << qint64(1'048'576) << true;
        QTest::newRow("one byte over") << qint64(1'048'577) << false;
        QTest::newRow("far over") << qint64(4'000'000) << false;
    }
    void bodyOverTheCapFails()
    {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        m_nextReply = HttpReply { 200, {}, QByteArray(size, 'x') };
        NetworkHttpClient client;
        HttpRequest r = request(QStringLiteral("/big"));
        r.maxBodyBytes = 1'048'576;
        Run run;
        run.start(client, r);
        const Outcome<HttpReply> outcome = finish(run);
        QCOMPARE(outcome.ok(), accepted);
        if (accepted) {
            QCOMPARE(outcome.value().body.size(), size);
        } else {
            QCOMPARE(outcome.error().code(), http_error::tooLarge);
        }
    }

    void cancelledRequestEndsAsCancelled()
    {
        m_hold = true;
        NetworkHttpClient client;
        HttpRequest r = request(QStringLiteral("/slow"));
        r.cancellation = std::make_shared<HttpCancellation>();
        Run run;
        run.start(client, r);
        QTRY_COMPARE(m_server->requestCount(), 1);
        r.cancellation->cancel();
        const Outcome<HttpReply> outcome = finish(run);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code(), http_error::cancelled);
    }

    void destroyingTheClientCancelsItsRequests()
    {
        m_hold = true;
        auto client = std::make_unique<NetworkHttpClient>();
        Run run;
        run.start(*client, request(QStringLiteral("/slow")));
        QTRY_COMPARE(m_server->requestCount(), 1);
        client.reset();
        const Outcome<HttpReply> outcome = finish(run);
        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error().code(), http_error::cancelled);
    }

    void logsHideSecrets()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zentavo.http.debug=true"));
        capturedLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        NetworkHttpClient client;
        HttpRequest r = request(QStringLiteral("/fn?key=K3Y-SECRET&lang=en"));
        r.method = "POST";
        r.headers = { { "Authorization", "Bearer ID-TOKEN-SECRET" }, { "Content-Type", "application/json" } };
        r.body = R"({"q":"hello","api_key":"API-SECRET","nested":{"token":"TOKEN-SECRET"}})";
        Run run;
        run.start(client, r);
        const bool ok = finish(run).ok();
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(ok);
        const QString all = capturedLog.join(u'\n');
        QVERIFY2(all.contains(QStringLiteral("hello")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("lang=en")));
        for (const char* secret : { "K3Y-SECRET", "ID-TOKEN-SECRET", "API-SECRET", "TOKEN-SECRET" }) {
            QVERIFY2(!all.contains(QLatin1String(secret)), secret);
        }
    }
};

QTEST_GUILESS_MAIN(TestNetworkHttpClient)
#include "test_network_http_client.moc"
