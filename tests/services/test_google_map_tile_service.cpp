/*
 * Checks how a map tile session is created, stored, renewed and invalidated, and how failed
 * replies are classified. The service answers from memory first, then from the preferences, and
 * otherwise posts a creation request. Its failures carry a reason and an action, and the
 * rate-limited ones are tried again after a jittered wait. TileFixture scripts the replies,
 * supplies the jitter draws and moves a fake clock, so the tests can judge by request counts,
 * request times, stored preferences and log lines.
 */
#include "cloud/http_error_codes.h"
#include "foundation/cached_preferences.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "services/google_map_tile_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/settle_task.h"
#include "support/model/captured_log.h"

#include <QTest>

using namespace zentavo;

// Test data columns hold their values as QVariant, which needs the enum as a metatype. The macro
// specialises a Qt template, so it stands outside any namespace.
Q_DECLARE_METATYPE(GoogleTileErrorAction)

namespace {

constexpr qint64 kNow = 1'767'358'245'000;
constexpr qint64 kHourMs = 3'600'000;
const QString kBase = QStringLiteral("https://tiles.test");
const QString kKey = QStringLiteral("TILE-SECRET-1");
// The service builds this address from kBase; the two must agree for the scripted replies to be
// used.
const QUrl kCreate(kBase + QStringLiteral("/v1/createSession"));

QByteArray sessionReply(const QString& token, qint64 expirySeconds)
{
    // The expiry is sent as text in whole seconds, while the session holds a timestamp in
    // milliseconds. No tile height is given.
    return JsonCodec::serialize(DocumentValue(DocumentMap { { "session", token },
        { "expiry", QString::number(expirySeconds) }, { "tileWidth", 512 }, { "imageFormat", "jpeg" } }));
}

// One service over preferences in a temporary folder, a fake clock and a scripted HTTP client.
// The jitter draws are taken from `draws` (0.5 once it is empty).
struct TileFixture {
    // The jitter function reads `draws` when the service calls it, so a test can fill the list
    // after construction. It captures `this`, so the fixture must stay where it was built.
    explicit TileFixture(QString key = kKey)
        : clocked(kNow)
        , service(GoogleMapTileService::Dependencies { http, clocked.prefs, LogService::instance(),
                      clocked.time, [this] { return draws.isEmpty() ? 0.5 : draws.takeFirst(); } },
              kBase, std::move(key))
    {
    }

    Outcome<GoogleTileSession> settle(QCoro::Task<Outcome<GoogleTileSession>> task)
    {
        // The namespace is spelled out because the member functions named settle hide the free
        // one.
        return zentavo::settle(std::move(task), clocked.clock);
    }
    Outcome<GoogleTileSession> getSession() { return settle(service.getSession()); }

    // Writes to the preferences without going through the service, as if an earlier run had left
    // the session there.
    void store(const GoogleTileSession& session) { clocked.prefs.setGoogleMapTileSession(session.toJson()); }

    // Answers the creation request with the replies in turn (the last one repeats) and notes
    // when each request came.
    void script(QList<Outcome<HttpReply>> replies, qint64 delayMs = 0)
    {
        http.respond(
            "POST", kCreate,
            [this, replies](const HttpRequest&) {
                requestTimes.append(clocked.clock.nowMs());
                // The time was appended just above, so size minus one is the index of this
                // request. With two replies, three requests take indexes 0, 1 and 1. An empty list
                // would give -1, so script needs at least one reply.
                const qsizetype index = std::min<qsizetype>(requestTimes.size() - 1, replies.size() - 1);
                return replies.at(index);
            },
            delayMs);
    }

    // The service is declared last because it is built from the members above; it is also
    // destroyed before them.
    ClockedPreferences clocked;
    FakeHttpClient http;
    QList<double> draws;
    // Also serves as the reply counter and is not reset by script, so a second script call would
    // not start again at its first reply.
    QList<qint64> requestTimes;
    GoogleMapTileService service;
};

Outcome<HttpReply> reply(int status, const QByteArray& body = {})
{
    return HttpReply { status, {}, body };
}

// Scripted replies as (status, body); this status stands for an unreachable server.
using Replies = QList<QPair<int, QByteArray>>;
constexpr int kUnreachable = -1;

} // namespace

class TestGoogleMapTileService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void repliesAreClassified_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QByteArray>>("body");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<GoogleTileErrorAction>("action");
        QTest::addColumn<QString>("message");
        using A = GoogleTileErrorAction;
        // A missing body differs from an empty one: without a body the message falls back to "HTTP
        // 401", while an empty body gives an empty message.
        const auto none = std::optional<QByteArray>();
        QTest::newRow("401 without a body") << 401 << none << "expired" << A::sessionExpired << "HTTP 401";
        QTest::newRow("403 empty body")
            << 403 << std::optional<QByteArray>("") << "forbidden" << A::nonRetryable << "";
        // A body that is not JSON still serves as the message, but the reason has to come from the
        // status.
        QTest::newRow("429 not JSON") << 429 << std::optional<QByteArray>("slow down") << "rateLimitExceeded"
                                      << A::rateLimited << "slow down";
        QTest::newRow("500") << 500 << none << "unknown" << A::nonRetryable << "HTTP 500";
        // A plain 400 would not be retried. The reason inside the body makes this one rate
        // limited, so it gets further tries.
        QTest::newRow("quota in the body wins over the status")
            << 400
            << std::optional<QByteArray>(
                   R"({"error":{"message":"Quota used up","errors":[{"reason":"quotaExceeded"}]}})")
            << "quotaExceeded" << A::rateLimited << "Quota used up";
        // Reason and message are found separately: the status supplies "expired" while the body
        // still supplies the message.
        QTest::newRow("empty errors list: the status decides")
            << 401 << std::optional<QByteArray>(R"({"error":{"message":"Session gone","errors":[]}})")
            << "expired" << A::sessionExpired << "Session gone";
        // A reason without special handling is passed through as it is. There is no message field,
        // so the raw body becomes the message.
        QTest::newRow("other reason")
            << 400 << std::optional<QByteArray>(R"({"error":{"errors":[{"reason":"badRequest"}]}})")
            << "badRequest" << A::nonRetryable << R"({"error":{"errors":[{"reason":"badRequest"}]}})";
    }
    void repliesAreClassified()
    {
        QFETCH(int, status);
        QFETCH(std::optional<QByteArray>, body);
        QFETCH(QString, reason);
        QFETCH(GoogleTileErrorAction, action);
        QFETCH(QString, message);
        const GoogleTileApiException failure = GoogleMapTileService::classifyResponse(status, body);
        QCOMPARE(failure.reason(), reason);
        QCOMPARE(failure.action(), action);
        QCOMPARE(failure.detail(), message);
        // The detail is the bare message; message() wraps it with the reason and the action, and
        // this is the text callers see in an error.
        QCOMPARE(failure.message(),
            "GoogleTileApiException: " + reason + " (GoogleTileErrorAction." + name(action)
                + "): " + message);
    }

    void sessionJsonNeedsAllFiveKeys()
    {
        const GoogleTileSession session { "tok", Timestamp::fromMillisecondsSinceEpoch(1'767'000'000'000),
            512, 256, "jpeg" };
        const DocumentMap json = session.toJson();
        QCOMPARE(GoogleTileSession::fromJson(json), std::optional<GoogleTileSession>(session));
        // Each round removes one key from a fresh copy, so a pass shows that this key alone is
        // enough to make the session unreadable.
        for (const QString& key : json.keys()) {
            DocumentMap missing = json;
            missing.remove(key);
            QVERIFY2(!GoogleTileSession::fromJson(missing), qPrintable(key));
        }
        DocumentMap textExpiry = json;
        // The key is present here but its value is no time, so having all the keys is not enough.
        textExpiry.insert("expiry", "soon");
        QVERIFY(!GoogleTileSession::fromJson(textExpiry));
    }

    void aSessionIsCreatedOnceAndStored()
    {
        TileFixture f;
        // 14 days ahead in seconds: 1767358245 + 1209600 = 1768567845. That is well clear of the
        // last day, in which a session is renewed.
        const qint64 expiry = kNow / 1000 + 14 * 24 * 3600;
        f.script({ reply(200, sessionReply("s-1", expiry)) });
        const Outcome<GoogleTileSession> first = f.getSession();
        QVERIFY(first.ok());
        // The expiry is turned from seconds into milliseconds. The reply names only a width of
        // 512, so the 256 is a default and not something the server sent.
        QCOMPARE(first.value(),
            (GoogleTileSession {
                "s-1", Timestamp::fromMillisecondsSinceEpoch(expiry * 1000), 512, 256, "jpeg" }));
        QCOMPARE(f.http.requests().size(), 1);
        const HttpRequest& request = f.http.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.url.toString(), kBase + "/v1/createSession?key=" + kKey);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The parsed values are compared, so key order and spacing in the body do not matter.
        QCOMPARE(JsonCodec::parse(request.body),
            DocumentValue(
                DocumentMap { { "mapType", "roadmap" }, { "language", "en-US" }, { "region", "US" } }));
        QCOMPARE(
            f.clocked.prefs.getGoogleMapTileSession(), std::optional<DocumentMap>(first.value().toJson()));

        // Kept in memory and in the preferences: neither this call nor a later start asks again.
        QVERIFY(f.getSession().ok());
        // A second service on the same preferences starts with nothing in memory, so it can only
        // avoid a request by reading the stored session. No jitter function is passed, as no retry
        // happens here.
        GoogleMapTileService restarted(GoogleMapTileService::Dependencies { f.http, f.clocked.prefs,
                                           LogService::instance(), f.clocked.time },
            kBase, kKey);
        const Outcome<GoogleTileSession> again = f.settle(restarted.getSession());
        QVERIFY(again.ok());
        QCOMPARE(again.value(), first.value());
        QCOMPARE(f.http.requests().size(), 1);
    }

    void aStoredSessionIsRenewedWithinADayOfExpiry_data()
    {
        QTest::addColumn<qint64>("leftMs");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("25 hours left: reused") << 25 * kHourMs << false;
        // The limit itself still counts as fresh; renewal begins once less than 24 hours are left.
        QTest::newRow("exactly 24 hours left: reused") << 24 * kHourMs << false;
        QTest::newRow("23 hours left: renewed") << 23 * kHourMs << true;
        QTest::newRow("expired: renewed") << -kHourMs << true;
    }
    void aStoredSessionIsRenewedWithinADayOfExpiry()
    {
        QFETCH(qint64, leftMs);
        QFETCH(bool, renewed);
        TileFixture f;
        // Only the token and expiry matter here; the remaining fields keep their defaults.
        f.store({ "old", Timestamp::fromMillisecondsSinceEpoch(kNow + leftMs) });
        // The reply is scripted in every row, so a reused session is the service's choice and not
        // the result of a failed request.
        f.script({ reply(200, sessionReply("new", kNow / 1000 + 7 * 24 * 3600)) });
        const Outcome<GoogleTileSession> session = f.getSession();
        QVERIFY(session.ok());
        QCOMPARE(session.value().session, renewed ? QStringLiteral("new") : QStringLiteral("old"));
        QCOMPARE(f.http.requests().size(), renewed ? 1 : 0);
    }

    void aSessionHeldInMemoryIsRenewedAsTimePasses()
    {
        TileFixture f;
        // s-1 lasts 48 hours. After 25 hours 23 are left, which is under a day, so the next call
        // must create s-2 even though s-1 has not expired.
        f.script({ reply(200, sessionReply("s-1", kNow / 1000 + 48 * 3600)),
            reply(200, sessionReply("s-2", kNow / 1000 + 96 * 3600)) });
        QCOMPARE(f.getSession().value().session, QStringLiteral("s-1"));
        f.clocked.clock.setNow(kNow + 25 * kHourMs);
        QCOMPARE(f.getSession().value().session, QStringLiteral("s-2"));
        QCOMPARE(f.http.requests().size(), 2);
    }

    void anUnreadableStoredSessionIsLoggedAndReplaced_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "{{{";
        // This is valid JSON, so parsing succeeds and the failure comes from the keys that are not
        // there.
        QTest::newRow("a key missing") << "{\"session\":\"s\",\"expiry\":1}";
    }
    void anUnreadableStoredSessionIsLoggedAndReplaced()
    {
        QFETCH(QString, stored);
        TileFixture f;
        // The raw text is put under the preference key directly, since the typed setter takes a
        // session map and could not store broken text.
        f.clocked.prefs.cachedPrefs().setString(QStringLiteral("google_map_tile_session_key"), stored);
        f.script({ reply(200, sessionReply("fresh", kNow / 1000 + 7 * 24 * 3600)) });
        const testing::CapturedLog log;
        const Outcome<GoogleTileSession> session = f.getSession();
        QVERIFY(session.ok());
        QCOMPARE(session.value().session, QStringLiteral("fresh"));
        QVERIFY(log.count(QStringLiteral("_loadCachedSession")) >= 1);
    }

    void concurrentCallersShareOneCreation()
    {
        TileFixture f;
        // The 200 ms delay keeps the creation running while the second caller arrives.
        f.script({ reply(200, sessionReply("shared", kNow / 1000 + 7 * 24 * 3600)) }, 200);
        auto first = f.service.getSession();
        auto second = f.service.getSession();
        // Settling the first task moves the clock up to the reply; the second task waits on the
        // same creation and gets an equal session.
        const Outcome<GoogleTileSession> a = f.settle(std::move(first));
        const Outcome<GoogleTileSession> b = f.settle(std::move(second));
        QVERIFY(a.ok() && b.ok());
        QCOMPARE(a.value(), b.value());
        QCOMPARE(f.http.requests().size(), 1);
    }

    void invalidationForgetsTheSession()
    {
        TileFixture f;
        f.script({ reply(200, sessionReply("s-1", kNow / 1000 + 7 * 24 * 3600)),
            reply(200, sessionReply("s-2", kNow / 1000 + 7 * 24 * 3600)) });
        QCOMPARE(f.getSession().value().session, QStringLiteral("s-1"));
        f.service.invalidateSession();
        // The preferences must be cleared along with the memory. s-1 has seven days left, so a
        // stored copy would be loaded again by the next call.
        QVERIFY(!f.clocked.prefs.getGoogleMapTileSession());
        QCOMPARE(f.getSession().value().session, QStringLiteral("s-2"));
        QCOMPARE(f.http.requests().size(), 2);
    }

    void failedCreationsAreRetriedOnlyWhenRateLimited_data()
    {
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<int>("requests");
        // An empty code means that the row ends with a session; otherwise it is the error code
        // that the caller gets.
        QTest::addColumn<QString>("code");
        const QByteArray quota(
            R"({"error":{"message":"Quota used up","errors":[{"reason":"quotaExceeded"}]}})");
        const QByteArray good = sessionReply("s", kNow / 1000 + 7 * 24 * 3600);
        // The single scripted reply repeats, so each try gets a 429 and the service gives up after
        // the third.
        QTest::newRow("429 without a body, three times")
            << Replies { { 429, {} } } << 3 << "rateLimitExceeded";
        QTest::newRow("429 then a session") << Replies { { 429, {} }, { 200, good } } << 2 << "";
        QTest::newRow("quota reason in a 400 body") << Replies { { 400, quota } } << 3 << "quotaExceeded";
        QTest::newRow("401 is not retried") << Replies { { 401, {} } } << 1 << "expired";
        QTest::newRow("403 is not retried") << Replies { { 403, {} } } << 1 << "forbidden";
        // A failed connection keeps its own error code instead of a tile reason, and it is not
        // retried.
        QTest::newRow("unreachable: passed on at once")
            << Replies { { kUnreachable, {} } } << 1 << "unavailable";
        QTest::newRow("expiry missing")
            << Replies { { 200, R"({"session":"s"})" } } << 1 << "invalidResponse";
        // A 200 reply that cannot be used is an error of its own kind and ends the creation after
        // one request.
        QTest::newRow("expiry unreadable")
            << Replies { { 200, R"({"session":"s","expiry":"soon"})" } } << 1 << "invalidResponse";
        QTest::newRow("session missing")
            << Replies { { 200, R"({"expiry":"1999999999"})" } } << 1 << "invalidResponse";
        // Seconds that no millisecond count can hold are no expiry either.
        QTest::newRow("expiry past the clock's range as text")
            << Replies { { 200, R"({"session":"s","expiry":"17999999799999999"})" } } << 1
            << "invalidResponse";
        // This is the largest signed 64-bit number. It fits as seconds, but the step to
        // milliseconds multiplies by 1000 and would overflow.
        QTest::newRow("expiry past the clock's range as a number")
            << Replies { { 200, R"({"session":"s","expiry":9223372036854775807})" } } << 1
            << "invalidResponse";
        QTest::newRow("200 not JSON") << Replies { { 200, "<html>" } } << 1 << "invalidResponse";
    }
    void failedCreationsAreRetriedOnlyWhenRateLimited()
    {
        QFETCH(Replies, replies);
        QFETCH(int, requests);
        QFETCH(QString, code);
        TileFixture f;
        QList<Outcome<HttpReply>> scripted;
        // Test rows hold plain status and body pairs; here the unreachable marker becomes an error
        // outcome and the others become replies.
        for (const auto& [status, body] : replies)
            scripted.append(status == kUnreachable
                    ? Outcome<HttpReply>(Error(http_error::unavailable, "down"))
                    : reply(status, body));
        f.script(scripted);
        const testing::CapturedLog log;
        // Waits between tries pass on the fake clock that settle moves, so rows with three
        // requests need no real seconds.
        const Outcome<GoogleTileSession> session = f.getSession();
        QCOMPARE(f.http.requests().size(), requests);
        QCOMPARE(session.ok(), code.isEmpty());
        if (!code.isEmpty()) {
            QCOMPARE(session.error().code(), code);
            // A failed creation must leave nothing stored, or a later start would load it as a
            // session.
            QVERIFY(!f.clocked.prefs.getGoogleMapTileSession());
            QVERIFY(log.count(QStringLiteral("_withRetry")) >= 1);
        }
        // The key travels in the request URL, so successes and failures alike are checked for log
        // lines that contain it.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(kKey), qPrintable(line));
    }

    void retriesWaitTheJitteredBackOff()
    {
        TileFixture f;
        // The two ends of the jitter range: 0.0 gives the factor 0.8 and 1.0 gives 1.2. Two draws
        // suffice, since three requests have two waits between them.
        f.draws = { 0.0, 1.0 };
        f.script({ reply(429) });
        const Outcome<GoogleTileSession> session = f.getSession();
        QVERIFY(!session.ok());
        // The reply's empty body is the message.
        QCOMPARE(session.error().message(),
            QStringLiteral(
                "GoogleTileApiException: rateLimitExceeded (GoogleTileErrorAction.rateLimited): "));
        QCOMPARE(f.requestTimes.size(), 3);
        // 1000 ms x 0.8, then 2000 ms x 1.2; the clock moves in 10 ms steps.
        QVERIFY(qAbs(f.requestTimes[1] - f.requestTimes[0] - 800) <= 10);
        QVERIFY(qAbs(f.requestTimes[2] - f.requestTimes[1] - 2400) <= 10);
    }

    void retryWaits_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<double>("draw");
        QTest::addColumn<qint64>("waitMs");
        // The wait is 1000 ms for the first attempt and 2000 ms for the second, times 0.8 + 0.4 x
        // draw. A draw of 0.5 gives the factor 1 and so the plain wait.
        QTest::newRow("first, middle draw") << 1 << 0.5 << qint64(1000);
        QTest::newRow("first, lowest draw") << 1 << 0.0 << qint64(800);
        QTest::newRow("second, middle draw") << 2 << 0.5 << qint64(2000);
        // 0.8 + 0.4 x 0.9999 is 1.19996, which makes 2399.92 ms and rounds to 2400.
        QTest::newRow("second, near the top") << 2 << 0.9999 << qint64(2400);
        // 0.8 + 0.4 x 0.00125 is 0.8005, so the wait is 800.5 ms and goes up to 801; cutting off
        // the fraction would give 800.
        QTest::newRow("rounded to whole ms") << 1 << 0.00125 << qint64(801);
    }
    void retryWaits()
    {
        QFETCH(int, attempt);
        QFETCH(double, draw);
        QFETCH(qint64, waitMs);
        // Attempts count from 1, so the first retry waits the base time and not a doubled one.
        QCOMPARE(GoogleMapTileService::retryWaitMs(attempt, draw), waitMs);
    }

    void withoutAKeyNothingIsAsked()
    {
        TileFixture f(QString {});
        const testing::CapturedLog log;
        const Outcome<GoogleTileSession> session = f.getSession();
        QVERIFY(!session.ok());
        // A missing key is reported in the same form as a failed reply, so callers have one kind
        // of error to handle. Its action is nonRetryable because waiting would not change the
        // outcome.
        QCOMPARE(session.error().code(), QStringLiteral("missingApiKey"));
        QCOMPARE(session.error().message(),
            QStringLiteral("GoogleTileApiException: missingApiKey (GoogleTileErrorAction.nonRetryable): "
                           "googleMapsTileApiKey is not configured."));
        QVERIFY(f.http.requests().isEmpty());
        // One log line for the call also shows that the failure did not go through several tries.
        QCOMPARE(log.count(QStringLiteral("googleMapsTileApiKey is not configured.")), 1);
    }
};

QTEST_GUILESS_MAIN(TestGoogleMapTileService)
#include "test_google_map_tile_service.moc"
