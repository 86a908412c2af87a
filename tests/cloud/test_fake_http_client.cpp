/*
 * Pins how the fake HTTP client picks an answer, when it delivers it and which errors it gives. A
 * test plans answers with reply() or fail(), sends a request through Run and reads the stored
 * outcome. Answers without a delay are there as soon as start() returns, so no event loop is
 * needed; delayed ones wait until the FakeClock is advanced.
 */
#include "cloud/http_cancellation.h"
#include "cloud/http_error_codes.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"

#include <QTest>

using namespace zentavo;

namespace {

struct Run {
    std::optional<Outcome<HttpReply>> outcome;
    void start(HttpClient& client, HttpRequest request)
    {
        // The continuation keeps the address of this Run, so a Run has to stay in place and alive
        // until its request has ended.
        client.send(std::move(request)).then([this](Outcome<HttpReply> o) { outcome.emplace(std::move(o)); });
    }
    // Empty both while the request is waiting and after a success, so a test expecting an empty
    // code must also check that outcome is set.
    QString code() const { return outcome && !outcome->ok() ? outcome->error().code() : QString(); }
};

HttpRequest post(const QString& url, const QByteArray& body = {})
{
    HttpRequest r;
    r.method = "POST";
    r.url = QUrl(url);
    r.body = body;
    return r;
}

} // namespace

// The fake stands in for the network in many tests, so its own rules are pinned here.
class TestFakeHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void routesByMethodAndAddressAndRecordsRequests()
    {
        FakeHttpClient http;
        http.reply("POST", QUrl("https://f.example/a"), 200, "A");
        http.reply("GET", QUrl("https://f.example/a"), 404);
        http.reply("POST", QUrl("https://f.example/a"), 201, "newer");
        Run post1, get1, other;
        // The planned address has no query, yet x=1 still matches it. Of the two POST plans the
        // later one answers, giving 201 and not 200.
        post1.start(http, post("https://f.example/a?x=1", "{\"k\":1}"));
        HttpRequest get = post("https://f.example/a");
        get.method = "GET";
        get1.start(http, get);
        other.start(http, post("https://f.example/b"));
        QCOMPARE(post1.outcome->value().status, 201);
        QCOMPARE(post1.outcome->value().body, QByteArray("newer"));
        QCOMPARE(get1.outcome->value().status, 404);
        QCOMPARE(other.code(), http_error::unavailable);
        // The request to /b had no plan and failed, but it is recorded as well.
        QCOMPARE(http.requests().size(), 3);
        QCOMPARE(http.requests().first().body, QByteArray("{\"k\":1}"));
    }

    void delaysAndTimeLimitsRunOnTheClock_data()
    {
        QTest::addColumn<qint64>("delay");
        QTest::addColumn<qint64>("timeout");
        QTest::addColumn<QString>("code");
        QTest::newRow("answers before the limit") << qint64(5'000) << qint64(0) << QString();
        // A timeout of 0 stands for the default limit, so an answer planned for 40 s is cut off at
        // 30 s.
        QTest::newRow("default limit of 30 s") << qint64(40'000) << qint64(0) << http_error::timeout;
        QTest::newRow("given limit") << qint64(5'000) << qint64(4'000) << http_error::timeout;
    }
    void delaysAndTimeLimitsRunOnTheClock()
    {
        QFETCH(qint64, delay);
        QFETCH(qint64, timeout);
        QFETCH(QString, code);
        FakeClock clock;
        FakeHttpClient http;
        http.reply("POST", QUrl("https://f.example/slow"), 200, "late", {}, delay);
        HttpRequest request = post("https://f.example/slow");
        request.timeoutMs = timeout;
        Run run;
        run.start(http, request);
        QVERIFY(!run.outcome);
        QCOMPARE(http.pendingCount(), 1);
        // Stops 1 ms before the earlier of answer and limit: 4'999, 29'999 and 3'999 for the three
        // rows. The single millisecond that follows must then end the request, which pins the
        // exact moment.
        clock.advance(std::min(delay, timeout > 0 ? timeout : 30'000) - 1);
        QVERIFY(!run.outcome);
        clock.advance(1);
        QVERIFY(run.outcome.has_value());
        QCOMPARE(run.code(), code);
        QCOMPARE(http.pendingCount(), 0);
    }

    void everyErrorKindAndTheCap_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString& kind : { http_error::timeout, http_error::unavailable, http_error::tls,
                 http_error::cancelled, http_error::tooLarge }) {
            QTest::newRow(qPrintable(kind)) << kind;
        }
    }
    void everyErrorKindAndTheCap()
    {
        QFETCH(QString, kind);
        FakeHttpClient http;
        http.fail("POST", QUrl("https://f.example/x"), kind);
        Run run;
        run.start(http, post("https://f.example/x"));
        QCOMPARE(run.code(), kind);

        // Eleven bytes against a cap of ten: the body is one byte too long, and the request fails
        // despite its status of 200.
        http.reply("POST", QUrl("https://f.example/big"), 200, QByteArray(11, 'x'));
        HttpRequest capped = post("https://f.example/big");
        capped.maxBodyBytes = 10;
        Run big;
        big.start(http, capped);
        QCOMPARE(big.code(), http_error::tooLarge);
    }

    void cancellingEndsAWaitingRequest()
    {
        FakeClock clock;
        FakeHttpClient http;
        http.reply("POST", QUrl("https://f.example/slow"), 200, {}, {}, 10'000);
        HttpRequest request = post("https://f.example/slow");
        request.cancellation = std::make_shared<HttpCancellation>();
        Run run;
        run.start(http, request);
        request.cancellation->cancel();
        QCOMPARE(run.code(), http_error::cancelled);
        // Passes both the planned answer at 10 s and the default limit at 30 s. A late second
        // result would overwrite the outcome in Run and change the code.
        clock.advance(60'000);
        QCOMPARE(run.code(), http_error::cancelled);
    }
};

QTEST_GUILESS_MAIN(TestFakeHttpClient)
#include "test_fake_http_client.moc"
