/*
 * Tests AuthService from sign-in through claims to onboarding, with the auth server, HTTP, clock,
 * browser, pop-up and store all replaced by test doubles. A sign-in goes through FirebaseAuth to
 * the fake server; handleUser then renews the token, reads its claims, switches the store's
 * network off and on, and publishes ids to the recording writer. Hand-offs go through documents in
 * the authentication collection, which one side writes and the other consumes. Waits depend on the
 * fake clock, so a task that sleeps needs settle or spin to move time; most of the others run with
 * finish.
 */
#include "cloud/auth_error_codes.h"
#include "cloud/document_database.h"
#include "cloud/document_reference.h"
#include "cloud/firebase_auth.h"
#include "cloud/function_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/argument_error.h"
#include "foundation/error_messages.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "model/account.h"
#include "model/user.h"
#include "services/account_service.h"
#include "services/auth_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/fake_url_opener.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/fake_auth_server.h"
#include "support/services/fake_selected_ids.h"
#include "support/services/fake_sign_in_popup.h"
#include "support/services/recording_ids_writer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// The time at which both the fake clock and the fake auth server start, so expiry and suspension
// times can be written as offsets from it.
constexpr qint64 kNow = 1'767'358'245'000;
// The .test domain is reserved for testing and resolves to no real host; requests to it are
// answered by the FakeHttpClient.
const QUrl kAuthEndpoint(QStringLiteral("http://auth.test/v1"));
const QUrl kFunctions(QStringLiteral("http://functions.test"));
const QString kEmail = QStringLiteral("parent@example.com");

QByteArray base64Url(const QByteArray& bytes)
{
    return FakeAuthServer::base64Url(bytes);
}

QUrl operationUrl(const QString& operation)
{
    return QUrl(kAuthEndpoint.toString() + QLatin1Char('/') + operation);
}

QUrl functionUrl(const QString& name)
{
    return QUrl(kFunctions.toString() + QLatin1Char('/') + name);
}

} // namespace

class TestAuthService : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<TimeService> time_;
    std::unique_ptr<StoreFixture> store_;
    std::unique_ptr<FakeHttpClient> http_;
    std::unique_ptr<FakeAuthServer> server_;
    std::unique_ptr<FirebaseAuth> auth_;
    std::unique_ptr<FunctionClient> functions_;
    std::unique_ptr<FakeUrlOpener> urls_;
    std::unique_ptr<FakeSelectedIds> ids_;
    std::unique_ptr<RecordingIdsWriter> writer_;
    std::unique_ptr<testing::CapturedLog> log_;
    std::unique_ptr<UserService> users_;
    std::unique_ptr<AccountService> accounts_;
    std::unique_ptr<FakeSignInPopup> popup_;
    std::unique_ptr<AuthService> service_;
    // Each call: true turns the network on; the answers are taken from the front.
    QList<bool> switches_;
    // Once this list is empty the switch succeeds. Turning off takes an answer from it as well as
    // turning on, so a test that scripts failures must first queue one for the turn-off.
    QList<Outcome<void>> switchAnswers_;

    // Kept apart from init so that a test can change a dependency and build the service again, as
    // the one without a pop-up does.
    void makeService()
    {
        service_ = std::make_unique<AuthService>(AuthService::Dependencies {
            .database = store_->admin,
            .auth = *auth_,
            .ids = *ids_,
            .writer = *writer_,
            .log = LogService::instance(),
            .time = *time_,
            .preferences = *prefs_,
            .uuids = UUIDService::instance(),
            .urls = *urls_,
            .functions = *functions_,
            .users = *users_,
            .accounts = *accounts_,
            .networkSwitch = [this](bool enabled) -> QCoro::Task<Outcome<void>> {
                // Noted before the pause, so the list shows when a switch was asked for, not when
                // it completed.
                switches_.append(enabled);
                co_await OneTimerTurn {};
                co_return switchAnswers_.isEmpty() ? Outcome<void>::success() : switchAnswers_.takeFirst();
            },
            .popup = popup_.get(),
        });
    }

    // A pause of one timer turn, so that concurrent callers meet a refresh in progress.
    struct OneTimerTurn {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const
        {
            // Resumes after 10 ms on the ClockSource, so the coroutine stays suspended until the
            // fake clock is moved. That is why calls to handleUser are run through settle.
            ClockSource::instance().schedule(10, 0, [handle] { handle.resume(); });
        }
        void await_resume() const noexcept { }
    };

    // For tasks without a value, which settle cannot hold. It processes events without moving the
    // clock, so the task must be able to finish without a timed wait.
    static void done(QCoro::Task<void> task)
    {
        bool finished = false;
        auto continuation = task.then([&finished] { finished = true; });
        while (!finished)
            QCoreApplication::processEvents();
    }

    // QVERIFY in a helper returns from the helper alone, so a failed sign-in is recorded but the
    // calling test goes on. The claims to be issued must be set on the server beforehand.
    void signIn() { QVERIFY(finish(auth_->signInWithEmailAndPassword(kEmail, "right-pw")).ok()); }

    // Runs the task while moving the fake clock in small steps.
    template <class T> T settle(QCoro::Task<T> task, qint64 stepMs = 10, int steps = 5000)
    {
        // An optional, so that T needs no default constructor and an empty box means not finished
        // yet. It is shared with the continuation, which fills it.
        auto box = std::make_shared<std::optional<T>>();
        auto continuation = task.then([box](T value) { box->emplace(std::move(value)); });
        // The defaults allow 5000 steps of 10 ms, which is 50 s of fake time. A larger step covers
        // longer waits, as 100 ms gives 500 s, but makes measured times coarser.
        for (int i = 0; i < steps && !box->has_value(); ++i) {
            QCoreApplication::processEvents();
            clock_->advance(stepMs);
        }
        // There is no value to return at this point, so the whole run is stopped instead of
        // failing one test.
        if (!box->has_value())
            qFatal("the task did not complete");
        return std::move(box->value());
    }

    // Gives the hand-off document, or nothing both when the read fails and when the document does
    // not exist. Tests use it to see whether a record was written or removed.
    std::optional<DocumentSnapshot> handOff(const QString& id)
    {
        auto read = finish(store_->admin->collection("authentication").doc(id).get());
        if (!read.ok() || !read.value().exists())
            return std::nullopt;
        return read.value();
    }

    void putHandOff(const QString& id, DocumentMap data)
    {
        QVERIFY(finish(store_->admin->collection("authentication").doc(id).set(data)).ok());
    }

    // For effects that no task reports, such as a store listener that fires and starts a sign-in.
    // Each turn handles events and then moves the clock 1 ms, so the default adds 20 ms.
    void spin(int turns = 20)
    {
        for (int i = 0; i < turns; ++i) {
            QCoreApplication::processEvents();
            clock_->advance(1);
        }
    }

private Q_SLOTS:
    void init()
    {
        // The clock comes first, so that what is built after it can already run on fake time.
        clock_ = std::make_unique<FakeClock>(kNow);
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        // A new temporary directory for each test, so claims, refusals and onboarding records kept
        // by one test are not found by the next.
        prefs_->initialize(dir_->path());
        time_ = std::make_unique<TimeService>(*prefs_);
        store_ = std::make_unique<StoreFixture>();
        http_ = std::make_unique<FakeHttpClient>();
        server_ = std::make_unique<FakeAuthServer>(
            FakeAuthServer { .http = *http_, .endpoint = kAuthEndpoint, .nowMs = kNow });
        server_->install();
        auth_ = std::make_unique<FirebaseAuth>(*http_, FirebaseAuth::Settings { kAuthEndpoint, QString() });
        functions_ = std::make_unique<FunctionClient>(
            *http_, kFunctions, [this]() -> QCoro::Task<std::optional<QString>> {
                // The token is fetched when a function is called, not here, so it reflects who is
                // signed in at that moment. Without a user it gives nullopt, and the request then
                // goes out without an Authorization header.
                const Outcome<QString> token = co_await auth_->getIdToken();
                co_return token.ok() ? std::optional<QString>(token.value()) : std::nullopt;
            });
        urls_ = std::make_unique<FakeUrlOpener>();
        ids_ = std::make_unique<FakeSelectedIds>();
        writer_ = std::make_unique<RecordingIdsWriter>();
        log_ = std::make_unique<testing::CapturedLog>();
        switches_.clear();
        switchAnswers_.clear();
        users_ = std::make_unique<UserService>(store_->admin, LogService::instance(), *functions_);
        accounts_ = std::make_unique<AccountService>(store_->admin, LogService::instance());
        popup_ = std::make_unique<FakeSignInPopup>();
        // The pop-up leaves the web application signed in, as the provider's would.
        popup_->onSignIn = [this]() -> QCoro::Task<void> {
            // Signing in through the same FirebaseAuth that the service uses lets the web-side
            // tests check whether the service signs the user out again afterwards.
            const QString email = kEmail;
            const QString password = QStringLiteral("right-pw");
            const Outcome<AuthUser> signedIn = co_await auth_->signInWithEmailAndPassword(email, password);
            Q_UNUSED(signedIn)
        };
        makeService();
    }

    void cleanup()
    {
        // The service goes first because it was given references to nearly everything else; the
        // clock goes last, after the objects that may run on it.
        service_.reset();
        popup_.reset();
        users_.reset();
        accounts_.reset();
        log_.reset();
        auth_.reset();
        functions_.reset();
        http_.reset();
        store_.reset();
        time_.reset();
        prefs_.reset();
        dir_.reset();
        clock_.reset();
    }

    // ---- Claims ----

    void tokenPayloads_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("logged");
        // Payload lengths 2 and 3 modulo 4 once the padding is left out.
        const QByteArray two = base64Url(R"({"a":"bcd"})");
        // The first text has 11 bytes, which give 15 base64 characters without padding, and 15
        // modulo 4 is 3. This one has 10 bytes and gives 14 characters, so 2 modulo 4. The two
        // checks below make sure that both remainders are covered, whichever text has which.
        const QByteArray three = base64Url(R"({"a":"bc"})");
        QVERIFY(two.size() % 4 == 2 || three.size() % 4 == 2);
        QVERIFY(two.size() % 4 == 3 || three.size() % 4 == 3);
        QTest::newRow("padding 2 or 3") << QString::fromLatin1("h." + two + ".s") << true << QString();
        QTest::newRow("padding 3 or 2") << QString::fromLatin1("h." + three + ".s") << true << QString();
        // A token needs header, payload and signature; without the third part it is refused before
        // anything is decoded.
        QTest::newRow("two parts") << QString::fromLatin1("h." + two) << false << "Invalid JWT token format";
        // The base64 itself is valid here, so the failure comes from the JSON step and is logged
        // with a different message.
        QTest::newRow("bad JSON") << QString::fromLatin1("h." + base64Url("{nope") + ".s") << false
                                  << "Failed to decode JWT token: ";
    }
    void tokenPayloads()
    {
        QFETCH(QString, token);
        QFETCH(bool, decodes);
        QFETCH(QString, logged);
        // Works without a signed-in user: the header and the signature are the placeholder letters
        // h and s, so just the payload matters to the result.
        const auto claims = AuthService::decodeJwtToken(token, LogService::instance());
        QCOMPARE(claims.has_value(), decodes);
        if (decodes)
            QVERIFY(claims->value("a").isText());
        else
            QCOMPARE(log_->count(logged), 1);
    }

    void claimsPublishAccountAndSuperAdminFromTheRoleOnly_data()
    {
        QTest::addColumn<DocumentMap>("extra");
        QTest::addColumn<bool>("superAdmin");
        QTest::newRow("no role") << DocumentMap {} << false;
        QTest::newRow("super-admin role") << DocumentMap { { "role", "super_admin" } } << true;
        QTest::newRow("other role") << DocumentMap { { "role", "staff" } } << false;
        // An e-mail address that looks like staff must not give the flag; nothing but the role
        // claim does.
        QTest::newRow("staff-like address") << DocumentMap { { "email", "admin@zentavo.com" } } << false;
    }
    void claimsPublishAccountAndSuperAdminFromTheRoleOnly()
    {
        QFETCH(DocumentMap, extra);
        QFETCH(bool, superAdmin);
        // Added on top of the claims the fake server holds by default, and before the sign-in, so
        // that the tokens issued from then on carry them.
        for (const QString& key : extra.keys())
            server_->claims.insert(key, extra.value(key));
        signIn();
        const auto user = settle(service_->handleUser(auth_->currentUser()));
        QVERIFY(user.has_value());
        // The lists are compared whole, so each id must have been published exactly once. The
        // suspended account id is published too, as nullopt, which clears a value left by an
        // earlier user.
        QCOMPARE(writer_->authUids, (QList<std::optional<QString>> { "uid-1" }));
        QCOMPARE(writer_->accountIds, (QList<std::optional<QString>> { "acc-1" }));
        QCOMPARE(writer_->loggedAccountIds, (QList<std::optional<QString>> { "acc-1" }));
        QCOMPARE(writer_->superAdminFlags, QList<bool> { superAdmin });
        QCOMPARE(writer_->suspendedAccountIds, (QList<std::optional<QString>> { std::nullopt }));
        // The claims are also kept under the user id, to be used when the service cannot be
        // reached later.
        QVERIFY(prefs_->getLastUserClaims("uid-1").has_value());
    }

    void claimsNeverReadyGiveUpAfterElevenReadsWithoutValues()
    {
        // Replaces the default claims with an address alone. Without an account id the claims
        // count as not ready, which makes handleUser ask again.
        server_->claims = { { "email", kEmail } };
        signIn();
        // Taken after the sign-in, so that just the token renewals made by handleUser are counted.
        const int before = server_->renewals;
        const auto user = settle(service_->handleUser(auth_->currentUser()), 100);
        QVERIFY(!user.has_value());
        QCOMPARE(server_->renewals - before, 11);
        QCOMPARE(log_->count("Claim is not ready "), 11);
        // The log says that a claim is missing but must not hold the values that were read, such
        // as the address.
        QCOMPARE(log_->count(kEmail), 0);
        QVERIFY(writer_->accountIds.isEmpty());
        // 10 waits of 2 s between the 11 reads.
        QVERIFY(clock_->nowMs() - kNow >= 20'000);
        QVERIFY(clock_->nowMs() - kNow < 22'000);
    }

    void suspension_data()
    {
        QTest::addColumn<DocumentValue>("suspended");
        QTest::addColumn<bool>("signedIn");
        // The claim is the time from which the account is suspended, as milliseconds in a number
        // or in text. A time still ahead lets the user in.
        QTest::newRow("future") << DocumentValue(kNow + 60'000) << true;
        QTest::newRow("future as text") << DocumentValue(QString::number(kNow + 60'000)) << true;
        QTest::newRow("past") << DocumentValue(kNow - 60'000) << false;
        // A value that cannot be read as a time counts as suspended, so the doubtful case keeps
        // the user out.
        QTest::newRow("unreadable") << DocumentValue("soon") << false;
    }
    void suspension()
    {
        QFETCH(DocumentValue, suspended);
        QFETCH(bool, signedIn);
        server_->claims.insert("suspended", suspended);
        signIn();
        const auto user = settle(service_->handleUser(auth_->currentUser()));
        QCOMPARE(user.has_value(), signedIn);
        // Checks the last value published: the account id for a suspended account, nullopt
        // otherwise. In the suspended case the id must not appear among the normal account ids.
        QCOMPARE(
            writer_->suspendedAccountIds.last(), signedIn ? std::nullopt : std::optional<QString>("acc-1"));
        QCOMPARE(writer_->accountIds.isEmpty(), !signedIn);
    }

    void cachedClaimsOnlyWhileTheServiceCannotBeReached()
    {
        signIn();
        QVERIFY(settle(service_->handleUser(auth_->currentUser())).has_value());
        writer_->accountIds.clear();

        // The renewal now fails as unreachable, and the claims stored by the first call take its
        // place, so the account id is published again.
        server_->renewal = auth_error::unavailable;
        QVERIFY(settle(service_->handleUser(auth_->currentUser())).has_value());
        QCOMPARE(writer_->accountIds, (QList<std::optional<QString>> { "acc-1" }));

        // Cached claims belong to one user id only.
        AuthUser other = *auth_->currentUser();
        // A copy of the signed-in user under another id. Nothing is stored for uid-2, so with the
        // service still unreachable the call gives up. Steps of 500 ms leave room for its repeated
        // waits.
        other.uid = QStringLiteral("uid-2");
        QVERIFY(!settle(service_->handleUser(other), 500).has_value());

        // A disabled login keeps nothing of what it had.
        writer_->accountIds.clear();
        server_->renewal = auth_error::userDisabled;
        // Copied before the call, because handling a disabled login signs the user out and
        // currentUser is then empty.
        const AuthUser same = *auth_->currentUser();
        QVERIFY(!settle(service_->handleUser(same)).has_value());
        QVERIFY(writer_->accountIds.isEmpty());
        // A refusal also removes the stored claims. If they stayed, the next unreachable renewal
        // would let a disabled user back in.
        QVERIFY(!prefs_->getLastUserClaims("uid-1").has_value());
        QVERIFY(!auth_->currentUser().has_value());
    }

    void aRefusedSignInIsKeptUntilTheNextAcceptedOne_data()
    {
        QTest::addColumn<QString>("renewal");
        QTest::addColumn<bool>("kept");
        QTest::newRow("revoked") << QString(auth_error::userTokenExpired) << true;
        QTest::newRow("disabled") << QString(auth_error::userDisabled) << true;
        QTest::newRow("deleted") << QString(auth_error::invalidCredential) << true;
        // Not a refusal: the service could not be reached.
        QTest::newRow("unreachable") << QString(auth_error::unavailable) << false;
    }
    void aRefusedSignInIsKeptUntilTheNextAcceptedOne()
    {
        QFETCH(QString, renewal);
        QFETCH(bool, kept);
        signIn();
        QVERIFY(settle(service_->handleUser(auth_->currentUser())).has_value());
        server_->renewal = renewal;
        // A copy, as the refusal may sign the user out while the call is still running.
        const AuthUser user = *auth_->currentUser();
        (void)settle(service_->handleUser(user), 100, 500);
        // What is kept is the error code itself, so each refusal row expects its own renewal value
        // back and the unreachable row expects nothing.
        QCOMPARE(prefs_->getSignInRevoked(), kept ? std::optional<QString>(renewal) : std::nullopt);

        // A parent signs in again: the refusal is forgotten.
        server_->renewal.clear();
        // The server accepts renewals again. The note must go once handleUser has accepted the new
        // sign-in, which is why both steps run before the check.
        signIn();
        QVERIFY(settle(service_->handleUser(auth_->currentUser())).has_value());
        QVERIFY(!prefs_->getSignInRevoked());
    }

    void concurrentCallsToggleTheNetworkOnce()
    {
        signIn();
        // A QCoro task starts at once and runs to its first suspension, so the second call begins
        // while the first is still under way. The pause in networkSwitch keeps that window open.
        auto first = service_->handleUser(auth_->currentUser());
        auto second = service_->handleUser(auth_->currentUser());
        QVERIFY(settle(std::move(first)).has_value());
        QVERIFY(settle(std::move(second)).has_value());
        // One turn-off and one turn-on for two calls: the second caller waits for the refresh in
        // progress instead of starting its own.
        QCOMPARE(switches_, (QList<bool> { false, true }));
        QCOMPARE(log_->count("Windows: Disabling Firestore network"), 1);
        // A later call for the same user leaves the network alone.
        QVERIFY(settle(service_->handleUser(auth_->currentUser())).has_value());
        QCOMPARE(switches_.size(), 2);
    }

    void reEnablingIsRetriedAfterOneTwoAndFourSeconds_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("enables");
        QTest::addColumn<qint64>("waitedMs");
        // Two failures cost waits of 1 s and 2 s, 3000 ms together, and the third attempt to turn
        // the network on succeeds.
        QTest::newRow("fails twice") << 2 << 3 << qint64(3000);
        // After the fourth failure the store stays offline for this read; the next read
        // (2 s later) refreshes again and succeeds.
        QTest::newRow("fails four times") << 4 << 5 << qint64(9000);
    }
    void reEnablingIsRetriedAfterOneTwoAndFourSeconds()
    {
        QFETCH(int, failures);
        QFETCH(int, enables);
        QFETCH(qint64, waitedMs);
        // This first answer is used by the turn-off, so the failures after it all fall on attempts
        // to turn the network on.
        switchAnswers_.append(Outcome<void>::success());
        for (int i = 0; i < failures; ++i)
            switchAnswers_.append(Error("unavailable", "network"));
        signIn();
        const qint64 start = clock_->nowMs();
        const auto user = settle(service_->handleUser(auth_->currentUser()));
        QVERIFY(user.has_value());
        QCOMPARE(switches_.count(true), enables);
        // The critical line appears once, when all four attempts of one refresh have failed; two
        // failures that are made good later do not reach it.
        QCOMPARE(log_->count("CRITICAL: Failed to re-enable Firestore network"), failures > 3 ? 1 : 0);
        QVERIFY(clock_->nowMs() - start >= waitedMs);
        // The extra second leaves room for the 10 ms pause in each switch and for the steps of
        // settle, yet is too short to hide a further wait.
        QVERIFY(clock_->nowMs() - start < waitedMs + 1000);
    }

    // ---- Hand-offs ----

    void handOffSignsInDeletesAndStops_data()
    {
        QTest::addColumn<DocumentMap>("document");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("custom token") << DocumentMap { { "customToken", "ct-good" } } << true;
        QTest::newRow("access token") << DocumentMap { { "accessToken", "at-good" } } << true;
        QTest::newRow("refused token") << DocumentMap { { "customToken", "ct-bad" } } << false;
        // The ttl lies one millisecond before the current time, which is enough for the record to
        // count as expired although its token is good.
        QTest::newRow("expired") << DocumentMap { { "customToken", "ct-good" },
            { "ttl", Timestamp::fromMillisecondsSinceEpoch(kNow - 1) } }
                                 << false;
    }
    void handOffSignsInDeletesAndStops()
    {
        QFETCH(DocumentMap, document);
        QFETCH(bool, signedIn);
        QList<std::optional<Authentication>> received;
        done(service_->subscribeToAuthentication("pair-1",
            [&](std::optional<Authentication> record, std::optional<QString>) { received.append(record); }));
        // The subscription has no task that reports a document, so events are run for a while to
        // show that nothing arrives.
        spin();
        QVERIFY(received.isEmpty()); // no document yet
        QVERIFY(service_->hasAuthenticationSubscription());

        putHandOff("pair-1", document);
        spin();
        QCOMPARE(auth_->currentUser().has_value(), signedIn);
        // The document is gone in each of the four cases, refused and expired tokens included, so
        // a token does not stay in the store after it was seen.
        QVERIFY(!handOff("pair-1"));
        // An expired record is removed silently: the callback is not called and the subscription
        // goes on waiting for a fresh one. A used record, accepted or refused, is reported once
        // and ends the subscription.
        const bool expired = document.contains("ttl");
        QCOMPARE(received.size(), expired ? 0 : 1);
        QCOMPARE(service_->hasAuthenticationSubscription(), expired);
        for (const char* secret : { "ct-good", "ct-bad", "at-good", "refresh-1" })
            QCOMPARE(log_->count(secret), 0);
        // A custom-token sign-in also stores when the web session ends.
        if (signedIn && document.contains("customToken"))
            QVERIFY(prefs_->getWebSessionExpTime().has_value());
    }

    void bothTokensStartBothSignIns()
    {
        done(service_->subscribeToAuthentication("pair-2", {}));
        // The custom token is refused and the access token is good, so being signed in at the end
        // shows that one failure does not cancel the other attempt.
        putHandOff("pair-2", { { "customToken", "ct-bad" }, { "accessToken", "at-good" } });
        spin();
        const auto& requests = http_->requests();
        const auto calls = [&](const QString& op) {
            return std::count_if(requests.begin(), requests.end(),
                [&](const HttpRequest& r) { return r.url == operationUrl(op); });
        };
        // Exactly one request to each operation: neither token is skipped and neither is tried
        // twice.
        QCOMPARE(calls("signInWithIdp"), 1);
        QCOMPARE(calls("signInWithCustomToken"), 1);
        QVERIFY(auth_->currentUser().has_value());
    }

    // The record a pairing code starts as holds its token fields empty: it waits for the
    // phone, it is neither signed in with nor removed.
    void aPairingRecordWithoutTokensWaitsForThePhone()
    {
        done(service_->subscribeToAuthentication("pair-3", {}, false));
        DocumentMap waiting
            = Authentication(Authentication::Fields { .deviceName = QStringLiteral("Den PC") })
                  .forRequest(Timestamp::fromMillisecondsSinceEpoch(kNow));
        // Confirms that the token fields are present in the record, so the wait tested here is
        // caused by their empty values and not by missing keys.
        QVERIFY(waiting.contains("idToken") && waiting.contains("customToken"));
        putHandOff("pair-3", waiting);
        spin();
        QVERIFY(handOff("pair-3"));
        QVERIFY(!auth_->currentUser().has_value());
        // An attempt to sign in with an empty token would show up as this error, even though
        // nobody ends up signed in.
        QCOMPARE(log_->count("invalid-credential"), 0);
        // Other traffic is allowed; what must not be there is a request whose path names a
        // sign-in.
        QVERIFY(http_->requests().isEmpty()
            || std::none_of(http_->requests().begin(), http_->requests().end(),
                [](const HttpRequest& r) { return r.url.path().contains("signIn"); }));

        // The phone then writes a token into it: the PC signs in and the record goes.
        QVERIFY(finish(store_->admin->collection("authentication")
                           .doc("pair-3")
                           .set(DocumentMap { { "customToken", "ct-good" } }, SetOptions::Merge))
                    .ok());
        spin();
        QVERIFY(auth_->currentUser().has_value());
        QVERIFY(!handOff("pair-3"));
    }

    void outsideIdsAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        // A slash separates collections and documents in a path, so an id that holds one would
        // lead to a different place than the authentication collection.
        QTest::newRow("path") << QStringLiteral("x/../users/u1");
    }
    void outsideIdsAreRefused()
    {
        QFETCH(QString, id);
        std::optional<QString> error;
        done(service_->subscribeToAuthentication(
            id, [&](std::optional<Authentication>, std::optional<QString> e) { error = e; }));
        // Subscribing reports the bad id through the callback's second argument, and no
        // subscription is left behind; qrCodeLogin gives the same text as its result.
        QCOMPARE(error, std::optional<QString>(AuthService::invalidDocumentIdText));
        QVERIFY(!service_->hasAuthenticationSubscription());
        QCOMPARE(finish(service_->qrCodeLogin(id, Authentication(Authentication::Fields {}))),
            std::optional<QString>(AuthService::invalidDocumentIdText));
    }

    void desktopStartsOpenTheWebPage()
    {
        done(service_->googleDesktopSignInStart("uuid-1"));
        done(service_->appleDesktopSignInStart("uuid-2"));
        QCOMPARE(urls_->opened.size(), 2);
        // The id travels in the fragment of the address, after the # sign, together with the route
        // of the web application.
        QCOMPARE(urls_->opened[0].toString(),
            AppSharedPreferences::baseUrl() + "/#/desktop_google_login?uuid=uuid-1");
        QCOMPARE(urls_->opened[1].toString(),
            AppSharedPreferences::baseUrl() + "/#/desktop_apple_login?uuid=uuid-2");
        // The exception must leave the call itself. An exception thrown inside a QCoro coroutine
        // is kept in the task until it is awaited, and the task is discarded here, so the check
        // would miss it.
        QVERIFY_THROWS_EXCEPTION(ArgumentError, (void)service_->googleDesktopSignInStart(QString()));
    }

    // ---- Sign-in and onboarding ----

    void generalLoginChecksInOrder_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<std::optional<QString>>("expected");
        const QString bad = LocKey("app_constants", "error_message_email").text();
        // With both fields empty the address is reported first.
        QTest::newRow("empty both") << QString() << QString()
                                    << std::optional<QString>(
                                           LocKey("app_constants", "error_message_email_empty").text());
        // The address is malformed too, but the missing password is reported: both fields are
        // tested for being empty before the address format is looked at.
        QTest::newRow("empty password")
            << "not-an-address" << QString() << std::optional<QString>(ErrorMessages::PASSWORD());
        QTest::newRow("bad address") << "not-an-address"
                                     << "pw" << std::optional<QString>(bad);
        QTest::newRow("wrong password")
            << kEmail << "wrong" << std::optional<QString>(auth_error::invalidCredential);
        QTest::newRow("right") << kEmail << "right-pw" << std::optional<QString>();
    }
    void generalLoginChecksInOrder()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(std::optional<QString>, expected);
        const auto answer = finish(service_->generalLogin(email, password));
        // For a wrong password the expected code just marks the row. The answer is a text for the
        // user whose wording is not fixed, so it only has to be there.
        if (expected && *expected == auth_error::invalidCredential)
            QVERIFY(answer.has_value() && !answer->isEmpty());
        else
            QCOMPARE(answer, expected);
    }

    void onboardingRecordFromTheUserName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<std::optional<QString>>("familyName");
        QTest::newRow("one word") << "Ann"
                                  << "Ann" << std::optional<QString>();
        // The first word becomes the nickname and the last the family name; the one between them
        // is dropped. A single word gives no family name at all.
        QTest::newRow("three words") << "Ann Marie Lee"
                                     << "Ann" << std::optional<QString>("Lee");
        QTest::newRow("no words") << "" << LocKey("global", "default_user_name").text()
                                  << std::optional<QString>();
    }
    void onboardingRecordFromTheUserName()
    {
        QFETCH(QString, name);
        QFETCH(QString, nickname);
        QFETCH(std::optional<QString>, familyName);
        const Account account("acc-1", Account::Fields { .autoGenerated = true });
        const User user
            = User::getInstance("u1", UserType::ACCOUNT_MANAGER)
                  .copyWith({ .email = [] { return std::optional<QString>(kEmail); }, .name = name });
        const auto record = finish(service_->isOnBoardRequiredNew(account, user));
        QVERIFY(record.has_value());
        QCOMPARE(record->nickname(), std::optional<QString>(nickname));
        QCOMPARE(record->familyName(), familyName);
        QCOMPARE(record->email(), std::optional<QString>(kEmail));
        QCOMPARE(record->detailsCompleted(), std::optional<bool>(false));
        // A new record already holds one child, and its details are marked as not completed.
        QCOMPARE(record->children().size(), 1);
        // A second call gives the stored record, not a new one.
        QCOMPARE(finish(service_->isOnBoardRequiredNew(account, user.copyWith({ .name = "Other Name" })))
                     ->nickname(),
            std::optional<QString>(nickname));
        // This account lacks the flag, so there is no onboarding even though a record from the
        // calls above is stored.
        QVERIFY(!finish(service_->isOnBoardRequiredNew(Account("acc-2", {}), user)).has_value());
    }

    void unreadableStoredOnboardingRecordIsReplaced()
    {
        // A record without its children cannot be read back. It has to be put in the preferences
        // before the call, which then finds it.
        QVERIFY(finish(prefs_->setOnboard(DocumentMap { { "nickname", "Old" } }))); // no children
        const Account account("acc-1", Account::Fields { .autoGenerated = true });
        const User user = User::getInstance("u1", UserType::ACCOUNT_MANAGER).copyWith({ .name = "New Name" });
        const auto record = finish(service_->isOnBoardRequiredNew(account, user));
        QVERIFY(record.has_value());
        // The nickname is the first word of the user's present name, not the stored Old, so the
        // record was built anew.
        QCOMPARE(record->nickname(), std::optional<QString>("New"));
        QCOMPARE(log_->count("Unreadable onboarding record removed"), 1);
    }

    // ---- Backend functions ----

    void customTokens_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("200") << 200 << true << "ct-new";
        // A refusal from the backend is a successful call without a token, while a transport
        // failure is an error. The test turns these into the words none and failed so that one
        // column covers the three outcomes.
        QTest::newRow("404") << 404 << true << "none";
        QTest::newRow("transport failure") << 0 << false << "failed";
    }
    void customTokens()
    {
        QFETCH(int, status);
        QFETCH(bool, reachable);
        QFETCH(QString, expected);
        // Without a registered reply the fake client fails the request, which serves as the
        // unreachable case.
        if (reachable)
            http_->reply("POST", functionUrl("createCustomTokenNew"), status, "ct-new");
        const auto token = finish(service_->createCustomToken("id-token"));
        const QString got = !token.ok() ? "failed" : token.value().value_or("none");
        QCOMPARE(got, expected);
        // Nobody is signed in during this test, so the request carries no Authorization header;
        // the ID token is passed as an argument instead.
        QVERIFY(!http_->lastRequest().header("Authorization").size());
    }

    void qrCodeLoginWritesOnlyWithACustomToken()
    {
        signIn();
        ids_->accountId().add("acc-9");
        // The refusal comes first, to show that no document appears under code-1 before a token
        // has been made.
        http_->reply("POST", functionUrl("createCustomTokenNew"), 404, "nope");
        const Authentication record(
            Authentication::Fields { .deviceName = "Family PC", .platform = "Win32" });
        QCOMPARE(finish(service_->qrCodeLogin("code-1", record)),
            std::optional<QString>("Failed in token generation step"));
        QVERIFY(!handOff("code-1"));

        // A new reply for the same address takes the place of the 404, so the same call now goes
        // through.
        http_->reply("POST", functionUrl("createCustomTokenNew"), 200, "ct-made");
        QCOMPARE(finish(service_->qrCodeLogin("code-1", record)), std::nullopt);
        const auto written = handOff("code-1");
        QVERIFY(written);
        QCOMPARE(written->data().value("customToken"), DocumentValue("ct-made"));
        // The record passed in has no account id; it is filled in from the account selected at the
        // time of the call.
        QCOMPARE(written->data().value("accountId"), DocumentValue("acc-9"));
        QCOMPARE(written->data().value("deviceName"), DocumentValue("Family PC"));

        // Without a user there is no ID token to exchange. The caller gets the same text as for a
        // refused token.
        QVERIFY(finish(auth_->signOut()).ok());
        QCOMPARE(finish(service_->qrCodeLogin("code-2", record)),
            std::optional<QString>("Failed in token generation step"));
    }

    // The backend's answers to the custom-token request, one per call; what the link dialog is
    // told, how often it asked, and the log line that says why it failed.
    void qrCodeLoginTellsWhyAndRenewsARefusedToken_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("logged");
        const auto failedText = std::optional<QString>("Failed in token generation step");
        QTest::newRow("made at once") << QList<int> { 200 } << std::optional<QString>() << 1 << "";
        // A 401 says that the ID token was refused. It is renewed and the request is made once
        // more, so there are two calls and a success.
        QTest::newRow("refused token renewed once")
            << QList<int> { 401, 200 } << std::optional<QString>() << 2 << "";
        QTest::newRow("refused again after the renewal") << QList<int> { 401,
            401 } << failedText << 2 << "Linking a device failed: the backend made no sign-in token";
        // A 500 has nothing to do with the ID token, so the call stops there and the 200 queued
        // behind it is not used.
        QTest::newRow("other refusal, no renewal") << QList<int> { 500,
            200 } << failedText << 1 << "Linking a device failed: the backend made no sign-in token";
        // The status 204 is a success by number but brings no token, and must not lead to a
        // document without one.
        QTest::newRow("empty token") << QList<int> { 204 } << failedText << 1
                                     << "Linking a device failed: the backend made no sign-in token";
    }
    void qrCodeLoginTellsWhyAndRenewsARefusedToken()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(std::optional<QString>, expected);
        QFETCH(int, calls);
        QFETCH(QString, logged);
        signIn();
        ids_->accountId().add("acc-9");
        int asked = 0;
        http_->respond("POST", functionUrl("createCustomTokenNew"), [&](const HttpRequest&) {
            // Takes the next status for each request and falls back to 500 once the list is used
            // up. The counter also shows how often the backend was asked, which would reveal an
            // extra retry.
            const int status = statuses.value(asked++, 500);
            return Outcome<HttpReply>(HttpReply { status, {},
                status == 200       ? QByteArray("ct-made")
                    : status == 204 ? QByteArray()
                                    : QByteArray("nope") });
        });
        const Authentication record(
            Authentication::Fields { .deviceName = "Family PC", .platform = "Win32" });
        QCOMPARE(settle(service_->qrCodeLogin("code-1", record)), expected);
        QCOMPARE(asked, calls);
        // A document exists exactly when no error text is expected, so a failed link leaves
        // nothing for the other device to find.
        QCOMPARE(handOff("code-1").has_value(), !expected.has_value());
        if (!logged.isEmpty())
            QCOMPARE(log_->count(logged), 1);
        // The token itself is never logged.
        QCOMPARE(log_->count("ct-made"), 0);
    }

    // ---- Web side of the desktop sign-ins ----

    void googleWebSignInHandsTheAccessTokenOver_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<QString>>("accessToken");
        QTest::addColumn<QString>("popupError");
        QTest::addColumn<std::optional<QString>>("expected");
        // The user stays signed in when the pop-up gave a result without an access token; after a
        // hand-over the user is signed out. With a bad id nobody was signed in to begin with.
        QTest::addColumn<bool>("signedOut");
        const auto none = std::optional<QString>();
        QTest::newRow("handed over") << "h-1" << std::optional<QString>("at-1") << "" << none << true;
        QTest::newRow("no access token")
            << "h-1" << none << "" << std::optional<QString>("Unable to login. Error: accessToken is empty")
            << false;
        // An empty token counts the same as a missing one, otherwise a record would be written
        // that the waiting device could not use.
        QTest::newRow("empty access token")
            << "h-1" << std::optional<QString>("") << ""
            << std::optional<QString>("Unable to login. Error: accessToken is empty") << false;
        QTest::newRow("pop-up closed") << "h-1" << none << "popup-closed-by-user"
                                       << std::optional<QString>("popup-closed-by-user: closed") << true;
        QTest::newRow("id holding a slash")
            << "a/b" << std::optional<QString>("at-1") << ""
            << std::optional<QString>(AuthService::invalidDocumentIdText) << true;
    }
    void googleWebSignInHandsTheAccessTokenOver()
    {
        QFETCH(QString, id);
        QFETCH(std::optional<QString>, accessToken);
        QFETCH(QString, popupError);
        QFETCH(std::optional<QString>, expected);
        QFETCH(bool, signedOut);
        if (!popupError.isEmpty())
            popup_->answer = Error(popupError, "closed");
        else
            popup_->answer = ProviderSignInPopup::Result { accessToken, "idt-1" };
        QCOMPARE(finish(service_->googleWebSignIn(id)), expected);
        QCOMPARE(!auth_->currentUser().has_value(), signedOut);
        // Read under h-1 in each row. The row with a slash has no such document either, which
        // agrees with its expected error.
        const auto written = handOff("h-1");
        QCOMPARE(written.has_value(), !expected.has_value());
        if (written) {
            QCOMPARE(written->data().value("accessToken"), DocumentValue("at-1"));
            // The pop-up also returned idt-1, but the hand-off must not carry it: the field is
            // null or absent.
            QCOMPARE(written->data().value("idToken"), DocumentValue());
            QCOMPARE(popup_->requests,
                (QList<QPair<QString, QStringList>> { { "google.com", { "email", "profile" } } }));
        }
        // A bad id is refused before the pop-up opens, so the user is not asked to sign in for
        // nothing.
        if (id.contains('/'))
            QVERIFY(popup_->requests.isEmpty());
    }

    void appleSignInFinishHandsACustomTokenOver_data()
    {
        QTest::addColumn<std::optional<QString>>("idToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::addColumn<int>("functionCalls");
        const auto none = std::optional<QString>();
        QTest::newRow("handed over") << std::optional<QString>("idt-1") << 200 << none << 1;
        // Without an ID token there is nothing to exchange, so the backend is not asked at all.
        QTest::newRow("no ID token") << none << 200
                                     << std::optional<QString>("Unable to login. Error: idToken is null")
                                     << 0;
        QTest::newRow("no custom token made")
            << std::optional<QString>("idt-1") << 404
            << std::optional<QString>("Failed in token generation step") << 1;
        QTest::newRow("backend unreachable") << std::optional<QString>("idt-1") << 0
                                             << std::optional<QString>("unavailable: Scripted failure") << 1;
    }
    void appleSignInFinishHandsACustomTokenOver()
    {
        QFETCH(std::optional<QString>, idToken);
        QFETCH(int, status);
        QFETCH(std::optional<QString>, expected);
        QFETCH(int, functionCalls);
        popup_->answer = ProviderSignInPopup::Result { std::nullopt, idToken };
        // The ID token is not handed over itself. It goes to this function, and the custom token
        // that comes back is what the document holds.
        const QUrl customToken = functionUrl("createCustomTokenNew");
        // The status 0 in the table stands for a request that fails in transport, not for an HTTP
        // answer.
        if (status == 0)
            http_->fail("POST", customToken, "unavailable");
        else
            http_->reply("POST", customToken, status, "ct-apple");
        const std::optional<QString> result = finish(service_->appleDesktopSignInFinish("h-2"));
        // Just the beginning of the text is compared, as the rest may vary with the failure. In a
        // row without an expected error the dash makes an unexpected text fail the check and be
        // printed.
        QVERIFY2(!result || result->startsWith(expected.value_or("-")), qPrintable(result.value_or("")));
        QCOMPARE(result.has_value(), expected.has_value());
        // The web application is signed out whatever the outcome.
        QVERIFY(!auth_->currentUser());
        QCOMPARE(
            popup_->requests, (QList<QPair<QString, QStringList>> { { "apple.com", { "email", "name" } } }));
        int calls = 0;
        for (const HttpRequest& request : http_->requests()) {
            if (request.url == customToken) {
                ++calls;
                // The body is compared as a whole, so the ID token must be its one and only field.
                QCOMPARE(
                    JsonCodec::parse(request.body), DocumentValue(DocumentMap { { "id_token", "idt-1" } }));
            }
        }
        QCOMPARE(calls, functionCalls);
        const auto written = handOff("h-2");
        QCOMPARE(written.has_value(), !expected.has_value());
        if (written)
            QCOMPARE(written->data().value("customToken"), DocumentValue("ct-apple"));
    }

    void withoutAPopupNothingIsDone()
    {
        popup_.reset();
        // The service was given the address of the old pop-up, so it has to be built again to
        // receive the null pointer.
        makeService();
        QCOMPARE(finish(service_->googleWebSignIn("h-3")), std::optional<QString>(AuthService::noPopupText));
        QCOMPARE(finish(service_->appleDesktopSignInFinish("h-3")),
            std::optional<QString>(AuthService::noPopupText));
        QVERIFY(!handOff("h-3"));
    }

    void mails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("200 empty") << 200 << QByteArray() << true << std::optional<QString>();
        // The backend reports a problem in the body even with status 200, so success means an
        // empty body.
        QTest::newRow("200 with a body")
            << 200 << QByteArray("quota") << true << std::optional<QString>("quota");
        QTest::newRow("500") << 500 << QByteArray("down") << true << std::optional<QString>("down");
        QTest::newRow("unreachable") << 0 << QByteArray() << false
                                     << std::optional<QString>("Something went wrong. Error: ");
    }
    void mails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, reachable);
        QFETCH(std::optional<QString>, expected);
        // The three mail functions get the same reply, since they share the same rules for turning
        // an answer into a text.
        for (const char* name :
            { "sendResetPassword", "sendWelcomeSetPassword", "sendPinVerificationCode" }) {
            if (reachable)
                http_->reply("POST", functionUrl(name), status, body);
        }
        const QList<std::optional<QString>> answers { finish(service_->sendRecoveryEmail(kEmail)),
            finish(service_->sendWelcomeSetPasswordEmail(kEmail)),
            finish(service_->sendPinVerificationCode(kEmail, "acc-1", "123456")) };
        for (const auto& answer : answers) {
            // After this fixed beginning comes the text of the transport error, so only the
            // beginning is compared.
            if (expected && expected->startsWith("Something went wrong"))
                QVERIFY(answer && answer->startsWith(*expected));
            else
                QCOMPARE(answer, expected);
        }
    }

    void confirmationLinkOnlyForAFreeAddress_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::addColumn<bool>("written");
        QTest::newRow("used") << 200 << QByteArray(R"({"result":true})")
                              << std::optional<QString>(ErrorMessages::EMAIL_ALREADY_USE()) << false;
        // When the backend cannot say whether the address is in use, the link is not sent. An
        // error status and an unreadable body are treated alike.
        QTest::newRow("unknown: status")
            << 500 << QByteArray("down")
            << std::optional<QString>("Something went wrong. Please try again later") << false;
        QTest::newRow("unknown: unreadable")
            << 200 << QByteArray("<html>")
            << std::optional<QString>("Something went wrong. Please try again later") << false;
        // The answer may come as the text false as well as a boolean, and both forms have to be
        // understood.
        QTest::newRow("free") << 200 << QByteArray(R"({"result":"false"})") << std::optional<QString>()
                              << true;
    }
    void confirmationLinkOnlyForAFreeAddress()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<QString>, expected);
        QFETCH(bool, written);
        http_->reply("POST", functionUrl("isEmailAlreadyUsed"), status, reply);
        // Registered in each row, so a missing document in the refused cases comes from the check
        // of the address and not from a mail that could not be sent.
        http_->reply("POST", functionUrl("sendSignInLink"), 200);
        QCOMPARE(finish(service_->tryToSendConfirmationEmailLink("new@example.com", "acc-1", "link-1", "u1")),
            expected);
        const auto document = handOff("link-1");
        QCOMPARE(document.has_value(), written);
        if (written) {
            // The whole document is compared: it holds the address and nothing about the account
            // or the user.
            QCOMPARE(document->data(), (DocumentMap { { "email", "new@example.com" } }));
            // The mail request is the last one made, and the link in its path carries the same id
            // as the document, so that the confirmation page can find it.
            const DocumentMap body = JsonCodec::parse(http_->lastRequest().body).toMap();
            QCOMPARE(body.value("path"), DocumentValue("/confirm_email_route?uuid=link-1&inner_verify=true"));
        }
    }

    void reactivationClearsTheSuspension()
    {
        QVERIFY(finish(store_->admin->collection("accounts")
                           .doc("acc-1")
                           .set({ { "suspendedAt", Timestamp::fromMillisecondsSinceEpoch(kNow) } }))
                    .ok());
        QVERIFY(finish(service_->reactivateAccount("acc-1")).ok());
        const auto read = finish(store_->admin->collection("accounts").doc("acc-1").get());
        // Holds both when the field was removed and when it was set to null.
        QVERIFY(read.value().data().value("suspendedAt").isNull());
        // An account that does not exist gives an error and is not treated as reactivated.
        QVERIFY(!finish(service_->reactivateAccount("missing")).ok());
    }

    void accountCreation_data()
    {
        QTest::addColumn<qint64>("delayMs");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("code");
        QTest::newRow("created") << qint64(0) << QString() << QString();
        QTest::newRow("address taken")
            << qint64(0) << auth_error::emailAlreadyInUse << auth_error::emailAlreadyInUse;
        // Together with the row for 31 s this places the time limit between 29 and 31 seconds.
        QTest::newRow("slow but in time") << qint64(29'000) << QString() << QString();
        QTest::newRow("timeout") << qint64(31'000) << QString() << QStringLiteral("timeout");
    }
    void accountCreation()
    {
        QFETCH(qint64, delayMs);
        QFETCH(QString, error);
        QFETCH(QString, code);
        // The routes from init were installed without a delay or an error, so they are cleared and
        // installed again with the values of this row.
        http_->clearRoutes();
        server_->signUpDelayMs = delayMs;
        server_->signUpError = error;
        server_->install();
        // Steps of 100 ms are needed here, as the default would allow 50 s in all but take
        // thousands of turns to pass the limit. In the timeout row the reply is still due after
        // the answer has come.
        const auto answer = settle(service_->createOnboardingAccount(kEmail), 100);
        // Let a late reply arrive, so that nothing is left waiting.
        clock_->advance(2000);
        spin();
        // No answer means that the account was created; otherwise the first part of the pair is
        // the error code.
        QCOMPARE(answer ? answer->first : QString(), code);
        const DocumentMap body = JsonCodec::parse(http_->requests().constFirst().body).toMap();
        // The caller gives just an address, so the password in the request is one that the service
        // generated, of the length UUIDService sets.
        QCOMPARE(body.value("password").toText().size(), UUIDService::passwordLength);
    }

    void onboardingAnswersTravelInTheEnvelope_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("nobody") << false;
    }
    void onboardingAnswersTravelInTheEnvelope()
    {
        QFETCH(bool, signedIn);
        if (signedIn)
            signIn();
        // Success is a 200 whose result is null, and the call then returns nothing.
        http_->reply("POST", functionUrl("applyOnBoardDataNew"), 200, R"({"result":null})");
        const OnboardingEntity record("Ann", "Lee", kEmail, true);
        QCOMPARE(finish(service_->applyOnBoardDataNew(record, "acc-1", "GB")), std::nullopt);
        const HttpRequest& request = http_->lastRequest();
        QCOMPARE(request.header("Authorization").startsWith("Bearer "), signedIn);
        // There are two levels named data: the outer one is the envelope of the call and holds the
        // account id, the inner one holds the answers.
        const DocumentMap outer = JsonCodec::parse(request.body).toMap().value("data").toMap();
        QCOMPARE(outer.value("accountId"), DocumentValue("acc-1"));
        const DocumentMap inner = outer.value("data").toMap();
        QCOMPARE(inner.value("nickname"), DocumentValue("Ann"));
        QCOMPARE(inner.value("lang"), DocumentValue("en"));
        // Derived from the country passed in: GB gives GBP.
        QCOMPARE(inner.value("currency"), DocumentValue("GBP"));
        // The version is sent without a build part joined on by a plus sign between spaces.
        QVERIFY(!inner.value("appVersion").toText().contains(" + "));

        http_->reply("POST", functionUrl("applyOnBoardDataNew"), 500, "boom");
        QCOMPARE(finish(service_->applyOnBoardDataNew(record, "acc-1", "GB")),
            std::optional<QString>("Something went wrong. Please try again later"));
        // A result text under status 200 is an error from the backend and is passed on as it
        // stands, while a 500 gives a general text and its body is not shown.
        http_->reply("POST", functionUrl("applyOnBoardDataNew"), 200, R"({"result":"No such account"})");
        QCOMPARE(finish(service_->applyOnBoardDataNew(record, "acc-1", "GB")),
            std::optional<QString>("No such account"));
    }
};

QTEST_GUILESS_MAIN(TestAuthService)
#include "test_auth_service.moc"
