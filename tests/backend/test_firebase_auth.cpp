/*
 * Runs FirebaseAuth against a real LocalBackend in the same process. Requests go through a
 * LocalBackendRoute to the backend, while the tests reach past the client to the backend's
 * identities, outbox, authority and token service to prepare a case or to check its result. A
 * typical test makes a user, calls the client, runs the returned task to its end with finish, and
 * compares the error code, the current user, the claims or the kept session file. Expiry is
 * reached by advancing a fake clock, not by waiting. Two tests replace the route: one talks to a
 * loopback TLS server, the other to a client that answers nothing.
 */
#include "backend/local_backend.h"
#include "backend/local_backend_route.h"
#include "backend/loopback_http_server.h"
#include "cloud/auth_error_codes.h"
#include "cloud/claim_names.h"
#include "cloud/document_database.h"
#include "cloud/firebase_auth.h"
#include "cloud/function_client.h"
#include "cloud/jwt_payload.h"
#include "cloud/network_http_client.h"
#include "cloud/server_endpoint.h"
#include "foundation/slow_digest.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/cloud/test_certificate.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include "foundation/json_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>
#include <QTest>

using namespace zentavo;

namespace {

// The tests start no listener on this port. The same addresses go to LocalBackend::open and to the
// clients, so a change here reaches both sides together.
const QUrl functionsBase(QStringLiteral("http://127.0.0.1:8780/functions"));
const QUrl authEndpoint(QStringLiteral("http://127.0.0.1:8780/auth"));
const QUrl webBase(QStringLiteral("http://127.0.0.1:8780/web"));

// Turns success and failure into one text, so a single QCOMPARE covers both and a mismatch prints
// the code that came back. It takes an outcome of whatever type; "ok" is the value the data tables
// use for success.
QString codeOf(const auto& outcome)
{
    return outcome.ok() ? QStringLiteral("ok") : outcome.error().code();
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each data row. A
// slot whose name ends in _data fills the table for the test of the same name, so the two must be
// renamed together.
class TestFirebaseAuth : public QObject {
    Q_OBJECT

private:
    // Declared in the order of dependence: the client is built on the route, the route on the
    // backend, and the backend keeps its data in the folder. Keep that order when adding a member.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<LocalBackendRoute> m_route;
    std::unique_ptr<FirebaseAuth> m_auth;

    // Clients made by makeAuth in one test share this file. Making a second client on it is how
    // the tests play a restart of the program.
    QString sessionFile() const { return m_dir->filePath(QStringLiteral("app/session.json")); }

    // When the result is assigned to m_auth, the new client is built before the old one is
    // destroyed, so for a moment both exist on the same session file. With a database given, the
    // client keeps that handle's principal in step with the signed-in user; without one there is
    // no handle to follow.
    std::unique_ptr<FirebaseAuth> makeAuth(std::shared_ptr<DocumentDatabase> database = {})
    {
        return std::make_unique<FirebaseAuth>(
            *m_route, FirebaseAuth::Settings { authEndpoint, sessionFile() }, std::move(database));
    }

    // Puts the user straight into the backend, so the client under test has signed nobody in. A
    // failure ends the program with qFatal, because QVERIFY returns without a value and cannot
    // stand in a function that returns an Identity.
    Identity makeUser(const QString& email, const QString& password = QStringLiteral("right-pw"))
    {
        auto created = finish(m_backend->identities().create(email, password, QStringLiteral("password")));
        if (!created.ok()) {
            qFatal("cannot create user: %s", qPrintable(created.error().toString()));
        }
        return created.value();
    }

    // The oobCode link of the newest mail to the address.
    QString mailedLink(const QString& address)
    {
        // No mail for the address, or a mail without links, gives an empty string, so the failure
        // shows in the caller's own check of the link or its code.
        const auto mail = m_backend->outbox().latestTo(address);
        return mail && !mail->links.isEmpty() ? mail->links.first() : QString();
    }

    // Changes the backend's record alone: a token already issued keeps its old claims until the
    // client gets a new one. The uid must belong to an existing user. byUid's result is copied, so
    // the change counts only after update.
    void setClaim(const QString& uid, const QString& name, const DocumentValue& value)
    {
        Identity identity = *m_backend->identities().byUid(uid);
        identity.claims.insert(name, value);
        QVERIFY(m_backend->identities().update(identity).ok());
    }

private Q_SLOTS:
    void initTestCase() { SlowDigest::setIterations(1000); }

    void init()
    {
        // The clock comes first because the backend and the client opened below live by it. It
        // counts milliseconds and stands still until a test advances it, so steps without an
        // advance between them happen at the same instant.
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000);
        m_dir = std::make_unique<QTemporaryDir>();
        auto opened = LocalBackend::open(
            { m_dir->filePath(QStringLiteral("backend")), functionsBase, webBase, authEndpoint, {}, {} });
        // When this check fails in init, Qt Test does not run the test function, so no test meets
        // a backend that did not open.
        QVERIFY(opened.ok());
        m_backend = opened.takeValue();
        m_route = std::make_unique<LocalBackendRoute>(*m_backend);
        m_auth = makeAuth();
    }

    void cleanup()
    {
        // The reverse of init: the client goes before the route it uses, the route before its
        // backend, and the folder is removed once the backend that keeps files in it is gone.
        m_auth.reset();
        m_route.reset();
        m_backend.reset();
        m_dir.reset();
        m_clock.reset();
    }

    void passwordSignInAndSignUp_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");
        QTest::addRow("right password") << "signIn"
                                        << "Parent@Example.com"
                                        << "right-pw"
                                        << "ok";
        // A wrong password, an unknown address and an empty password share one code, so the answer
        // does not tell whether the address has a user.
        QTest::addRow("wrong password") << "signIn"
                                        << "parent@example.com"
                                        << "wrong-pw" << auth_error::invalidCredential;
        QTest::addRow("unknown user") << "signIn"
                                      << "nobody@example.com"
                                      << "right-pw" << auth_error::invalidCredential;
        QTest::addRow("empty password") << "signIn"
                                        << "parent@example.com"
                                        << "" << auth_error::invalidCredential;
        // The password is right here: the refusal comes from the user's state and has a code of
        // its own.
        QTest::addRow("disabled user") << "signIn"
                                       << "off@example.com"
                                       << "right-pw" << auth_error::userDisabled;
        QTest::addRow("sign-up, address taken") << "signUp"
                                                << "PARENT@example.com"
                                                << "other-pw" << auth_error::emailAlreadyInUse;
        QTest::addRow("sign-up, new address") << "signUp"
                                              << "new@example.com"
                                              << "new-pw"
                                              << "ok";
    }

    void passwordSignInAndSignUp()
    {
        QFETCH(QString, operation);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, code);
        const Identity parent = makeUser(QStringLiteral("parent@example.com"));
        Identity off = makeUser(QStringLiteral("off@example.com"));
        // makeUser hands back a copy, so the flag has no effect on the backend until update stores
        // it.
        off.disabled = true;
        QVERIFY(m_backend->identities().update(off).ok());

        const auto outcome = operation == "signUp"
            ? finish(m_auth->createUserWithEmailAndPassword(email, password))
            : finish(m_auth->signInWithEmailAndPassword(email, password));
        QCOMPARE(codeOf(outcome), code);
        // Ties the client's state to the outcome: a refused sign-in or sign-up must leave nobody
        // signed in, and an accepted one must leave a current user.
        QCOMPARE(m_auth->currentUser().has_value(), outcome.ok());
        if (outcome.ok()) {
            QCOMPARE(m_auth->currentUser()->email, email.toLower());
            const auto token = finish(m_auth->getIdTokenResult());
            QCOMPARE(token.value().claims.value(QLatin1String(ClaimNames::uid)).toText(),
                m_auth->currentUser()->uid);
            // The same credentials again after a sign-up now sign in.
            QVERIFY(finish(m_auth->signOut()).ok());
            QVERIFY(finish(m_auth->signInWithEmailAndPassword(email, password)).ok());
        }
    }

    void claimsAppearAtTheNextTokenAndReachTheStoreHandle()
    {
        StoreFixture store;
        // The handle starts signed out. FirebaseAuth gets it through makeAuth and changes its
        // principal at sign-in, at a renewal that brings new claims, and at sign-out, which is
        // what the checks on database->principal() follow.
        const std::shared_ptr<DocumentDatabase> database = store.handle(Principal::signedOut());
        m_auth = makeAuth(database);
        const Identity user = makeUser(QStringLiteral("parent@example.com"));
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "right-pw")).ok());
        QCOMPARE(database->principal().uid(), user.uid);
        QCOMPARE(database->principal().accountId(), QString());

        // The account is made later; the cached token still says nothing of it.
        setClaim(user.uid, QLatin1String(ClaimNames::accountId), "acc-1");
        // Without an argument the client answers from its cached token while that has enough time
        // left. The second call must therefore give the identical token, still without the new
        // claim; passing true makes the client fetch a new one.
        const auto cached = finish(m_auth->getIdTokenResult());
        QVERIFY(!cached.value().claims.contains(QLatin1String(ClaimNames::accountId)));
        const auto cachedAgain = finish(m_auth->getIdTokenResult());
        QCOMPARE(cachedAgain.value().token, cached.value().token);
        QVERIFY(!cachedAgain.value().claims.contains(QLatin1String(ClaimNames::accountId)));
        const auto forced = finish(m_auth->getIdTokenResult(true));
        QCOMPARE(forced.value().claims.value(QLatin1String(ClaimNames::accountId)), DocumentValue("acc-1"));
        QCOMPARE(database->principal().accountId(), "acc-1");

        // A token near its end is renewed without being asked.
        setClaim(user.uid, QStringLiteral("probe"), 2);
        // The last token was issued at the current fake time. Advancing by its lifetime less the
        // refresh margin, plus 1000 ms, leaves it one second less than the margin: still valid,
        // yet due for renewal. The claim set just before shows that the token really is new.
        m_clock->advance(TokenService::lifetimeSeconds * 1000 - FirebaseAuth::refreshMarginMs + 1000);
        const auto renewed = finish(m_auth->getIdTokenResult());
        QCOMPARE(renewed.value().claims.value(QStringLiteral("probe")), DocumentValue(2));
        // The old token would have less than the refresh margin left, so an end more than 50
        // minutes away belongs to a new one.
        QVERIFY(renewed.value().expirationMs > m_clock->nowMs() + 3'000'000);

        // A renewal that changes no claim leaves the principal as it was, and is still told
        // (the family's server holds a connection's token until it hears of a new one).
        QStringList taken;
        const StreamSubscription follow
            = m_auth->idTokenChanges().listen([&taken](const QString& token) { taken.append(token); });
        const Principal before = database->principal();
        const auto again = finish(m_auth->getIdToken(true));
        QVERIFY(again.ok());
        QCOMPARE(database->principal(), before);
        // The token may be told on a later turn of the event loop, so this waits for it. The list
        // must hold exactly one entry, the token the forced renewal returned.
        QTRY_COMPARE(taken, QStringList { again.value() });

        // Signing out reaches both sides: the store handle's principal becomes signed out, and
        // asking for a token fails with a code instead of giving the cached one.
        QVERIFY(finish(m_auth->signOut()).ok());
        QVERIFY(database->principal().isSignedOut());
        QCOMPARE(codeOf(finish(m_auth->getIdToken())), auth_error::noCurrentUser);
    }

    void suspendedFollowsTheAccountAtTheNextToken()
    {
        // The source captures this variable by reference and reads it whenever it is asked, so
        // resetting it below is enough to lift the suspension. The token already issued keeps the
        // claim, which is why the second read forces a renewal. The claim's value is the time of
        // the suspension in milliseconds.
        std::optional<qint64> suspendedAt = 1'767'000'000'000;
        m_backend->authority().setSuspensionSource([&](const Identity&) { return suspendedAt; });
        makeUser(QStringLiteral("parent@example.com"));
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "right-pw")).ok());
        QCOMPARE(
            finish(m_auth->getIdTokenResult()).value().claims.value(QLatin1String(ClaimNames::suspended)),
            DocumentValue(1'767'000'000'000));
        suspendedAt.reset();
        QVERIFY(!finish(m_auth->getIdTokenResult(true))
                     .value()
                     .claims.contains(QLatin1String(ClaimNames::suspended)));
    }

    void tokenPayloadsDecodeWhateverTheirPadding_data()
    {
        // The first three payloads grow by one byte each, so between them they cover each length
        // the last Base64 group can have.
        QTest::addColumn<QString>("payloadJson");
        // Base64 of 1 and 2 trailing bytes leaves 2 and 3 characters in the last group.
        QTest::addRow("length 2 mod 4") << R"({"uid":"a"})";
        QTest::addRow("length 3 mod 4") << R"({"uid":"ab"})";
        QTest::addRow("length 0 mod 4") << R"({"uid":"abc"})";
        // In the URL alphabet the values 62 and 63 are written - and _. Here the first question
        // mark is the third byte of its group and ends in the value 63, and the last > is the
        // third byte of its group and ends in 62, so both characters occur in the encoded text.
        QTest::addRow("url alphabet") << R"({"uid":"?>?>~~"})";
    }

    void tokenPayloadsDecodeWhateverTheirPadding()
    {
        QFETCH(QString, payloadJson);
        const QByteArray body
            = payloadJson.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        // The third part is no real signature: decode reads the payload and does not check who
        // signed it. It does insist on three parts, as the same text without the last one is
        // refused below.
        const auto claims = jwt_payload::decode(QStringLiteral("e30.") + QString::fromLatin1(body) + ".sig");
        QVERIFY(claims.has_value());
        // Splitting {"uid":"a"} at the quotes gives {, uid, :, a and }, so field 3, counted from
        // 0, is the value the decoded claim must equal.
        QCOMPARE(claims->value("uid").toText(), payloadJson.section('"', 3, 3));
        QVERIFY(!jwt_payload::decode(QStringLiteral("e30.") + QString::fromLatin1(body)).has_value());
        QVERIFY(!jwt_payload::decode(QStringLiteral("a.!!!.c")).has_value());
        QVERIFY(!jwt_payload::decode(QStringLiteral("a.W10.c")).has_value()); // a list, not an object
    }

    void customTokensSignInWithinTheirHour()
    {
        const Identity user = makeUser(QStringLiteral("parent@example.com"));
        const QString token = m_backend->authority().mintCustomToken(user);
        QCOMPARE(finish(m_auth->signInWithCustomToken(token)).value().uid, user.uid);
        QVERIFY(finish(m_auth->signOut()).ok());
        // The clock lands exactly one lifetime after the token was minted, and that instant
        // already counts as expired. An advance shorter by a second or more would test something
        // else.
        m_clock->advance(TokenService::lifetimeSeconds * 1000);
        QCOMPARE(codeOf(finish(m_auth->signInWithCustomToken(token))), auth_error::userTokenExpired);
        // A fresh ID token of the same user is refused as well, with a different code: the kinds
        // of token do not stand in for one another even though the same backend issued both.
        QCOMPARE(codeOf(finish(m_auth->signInWithCustomToken(m_backend->authority().mintIdToken(user)))),
            auth_error::invalidCredential);
    }

    void mailedSignInLinksWorkOnceForTheirAddress()
    {
        // The function client shares the route with m_auth, so the mail it causes lands in the
        // outbox of the same backend, where mailedLink finds it.
        FunctionClient functions(*m_route, functionsBase);
        QVERIFY(finish(functions.sendSignInLink("new@example.com", "acc-1", "/confirm_email_route")).ok());
        const QString link = mailedLink(QStringLiteral("new@example.com"));
        QVERIFY(FirebaseAuth::isSignInWithEmailLink(link));
        // Neither the attempt with another address nor checkActionCode uses up the link, since the
        // sign-in after them still works. The successful sign-in does, so the same link fails
        // afterwards.
        QCOMPARE(codeOf(finish(m_auth->signInWithEmailLink("other@example.com", link))),
            auth_error::invalidActionCode);
        const auto info = finish(m_auth->checkActionCode(FirebaseAuth::actionCodeOf(link)));
        QCOMPARE(info.value().email, "new@example.com");
        QCOMPARE(info.value().mode, "signIn");
        const auto signedIn = finish(m_auth->signInWithEmailLink("New@Example.com", link));
        QVERIFY(signedIn.ok());
        QCOMPARE(signedIn.value().providers, QStringList { "emailLink" });
        QCOMPARE(codeOf(finish(m_auth->signInWithEmailLink("new@example.com", link))),
            auth_error::invalidActionCode);

        // A link that has waited more than an hour is refused.
        QVERIFY(finish(functions.sendSignInLink("late@example.com", "acc-1", "/confirm_email_route")).ok());
        // One millisecond more than an hour. The mail is still in the outbox then, so the refusal
        // comes from the age of its link and not from an empty one.
        m_clock->advance(3'600'001);
        QCOMPARE(
            codeOf(finish(m_auth->signInWithEmailLink("late@example.com", mailedLink("late@example.com")))),
            auth_error::invalidActionCode);
    }

    void signInLinksAreRecognisedPlainOrEncoded_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("isLink");
        QTest::addColumn<QString>("code");
        QTest::addRow("plain") << "http://h/c?mode=signIn&oobCode=AB12" << true << "AB12";
        // The outer address has just a link parameter; its percent-encoded value is a second
        // address that carries mode=signIn and oobCode=XY. Both functions must look inside it.
        QTest::addRow("encoded inside another address")
            << "http://h/?link=http%3A%2F%2Fh%2F%3Fmode%3DsignIn%26oobCode%3DXY" << true << "XY";
        // The two functions answer separately: actionCodeOf gives the code whatever the mode is,
        // while a sign-in link needs both mode=signIn and a code. The last row has the mode alone
        // and fails.
        QTest::addRow("reset, not sign-in") << "http://h/?mode=resetPassword&oobCode=AB" << false << "AB";
        QTest::addRow("no code") << "http://h/?mode=signIn" << false << "";
    }

    void signInLinksAreRecognisedPlainOrEncoded()
    {
        QFETCH(QString, link);
        QFETCH(bool, isLink);
        QFETCH(QString, code);
        QCOMPARE(FirebaseAuth::isSignInWithEmailLink(link), isLink);
        QCOMPARE(FirebaseAuth::actionCodeOf(link), code);
    }

    void passwordResetThroughTheOutboxRevokesEarlierSessions()
    {
        makeUser(QStringLiteral("parent@example.com"), QStringLiteral("old-pw"));
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "old-pw")).ok());
        FunctionClient functions(*m_route, functionsBase);
        QVERIFY(finish(functions.sendResetPassword("parent@example.com")).ok());
        const QString code = FirebaseAuth::actionCodeOf(mailedLink(QStringLiteral("parent@example.com")));
        // Verifying tells which address the code is for and leaves it usable: the confirmation
        // below still takes it. After that confirmation both confirming and verifying fail.
        QCOMPARE(finish(m_auth->verifyPasswordResetCode(code)).value(), "parent@example.com");
        // Puts the password change clearly after the sign-in. On a clock that stands still both
        // would carry the same time, and the session could not be told to be older than the
        // change.
        m_clock->advance(2000);
        QVERIFY(finish(m_auth->confirmPasswordReset(code, "new-pw")).ok());
        QCOMPARE(
            codeOf(finish(m_auth->confirmPasswordReset(code, "third-pw"))), auth_error::invalidActionCode);
        QCOMPARE(codeOf(finish(m_auth->verifyPasswordResetCode(code))), auth_error::invalidActionCode);

        // The session from before the reset ends at its next renewal.
        QCOMPARE(codeOf(finish(m_auth->getIdToken(true))), auth_error::userTokenExpired);
        QVERIFY(!m_auth->currentUser());
        QCOMPARE(codeOf(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "old-pw"))),
            auth_error::invalidCredential);
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "new-pw")).ok());
    }

    void aFirstPasswordFromTheWelcomeMailKeepsTheLinkSession()
    {
        // The family PC signed in with the mailed link; the parent then sets a first password
        // through the welcome mail, in the browser.
        FunctionClient functions(*m_route, functionsBase);
        QVERIFY(finish(functions.sendSignInLink("parent@example.com", "acc-1", "/confirm_email_route")).ok());
        QVERIFY(finish(m_auth->signInWithEmailLink(
                           "parent@example.com", mailedLink(QStringLiteral("parent@example.com"))))
                    .ok());
        QVERIFY(finish(functions.sendWelcomeSetPassword("parent@example.com")).ok());
        const QString code = FirebaseAuth::actionCodeOf(mailedLink(QStringLiteral("parent@example.com")));
        // The session is now older than the password about to be set, so its survival below comes
        // from the backend's rule and not from equal times.
        m_clock->advance(2000);
        QVERIFY(finish(m_auth->confirmPasswordReset(code, "first-pw")).ok());

        // Not a change of a known password: the PC stays signed in, and the password works.
        QVERIFY(finish(m_auth->getIdToken(true)).ok());
        QVERIFY(m_auth->currentUser());
        // This sign-in replaces the link session, so the renewal refused at the end of the test is
        // that of a session begun with the first password.
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "first-pw")).ok());

        // A second change is a change of a known password: the sessions before it end.
        QVERIFY(finish(functions.sendResetPassword("parent@example.com")).ok());
        const QString again = FirebaseAuth::actionCodeOf(mailedLink(QStringLiteral("parent@example.com")));
        m_clock->advance(2000);
        QVERIFY(finish(m_auth->confirmPasswordReset(again, "second-pw")).ok());
        QCOMPARE(codeOf(finish(m_auth->getIdToken(true))), auth_error::userTokenExpired);
    }

    // The sign-up on the family PC makes up a password nobody knows and signs in with it; the
    // parent then chooses one through the welcome mail, in the browser.
    void theWelcomeMailsPasswordKeepsThePcThatSignedUpSignedIn()
    {
        FunctionClient functions(*m_route, functionsBase);
        // Unlike the user of the mailed link above, this one has a password from the start. The
        // backend must still treat the welcome mail's choice as the first one and keep the
        // session.
        QVERIFY(finish(m_auth->createUserWithEmailAndPassword("parent@example.com", "made-up-7f3a")).ok());
        QVERIFY(finish(functions.sendWelcomeSetPassword("parent@example.com")).ok());
        const QString code = FirebaseAuth::actionCodeOf(mailedLink(QStringLiteral("parent@example.com")));
        m_clock->advance(2000);
        QVERIFY(finish(m_auth->confirmPasswordReset(code, "first-pw")).ok());
        QVERIFY(finish(m_auth->getIdToken(true)).ok());
        QVERIFY(m_auth->currentUser());

        // Once a person chose it, the welcome mail's link replaces a known password like any
        // other: the sessions before it end.
        QVERIFY(finish(functions.sendWelcomeSetPassword("parent@example.com")).ok());
        // The same function sent both mails, so the mail's kind does not decide whether sessions
        // end: what changed in between is that a password had been chosen through the first link.
        const QString again = FirebaseAuth::actionCodeOf(mailedLink(QStringLiteral("parent@example.com")));
        m_clock->advance(2000);
        QVERIFY(finish(m_auth->confirmPasswordReset(again, "second-pw")).ok());
        QCOMPARE(codeOf(finish(m_auth->getIdToken(true))), auth_error::userTokenExpired);
    }

    void aRestartKeepsTheSessionButNeverThePassword()
    {
        const Identity user = makeUser(QStringLiteral("parent@example.com"));
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "right-pw")).ok());
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        QVERIFY(!kept.contains("right-pw"));
        // The mask picks the permissions that would let others in, and comparing with an empty set
        // demands that none of the three is granted. Permissions outside the mask, such as the
        // owner's, are not looked at.
        QCOMPARE(
            file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());

        // Plays the restart. The user is known as soon as the client is built, from the session
        // file alone; the ID token is asked for afterwards.
        m_auth = makeAuth();
        QCOMPARE(m_auth->currentUser()->uid, user.uid);
        const auto token = finish(m_auth->getIdTokenResult());
        QCOMPARE(token.value().claims.value(QLatin1String(ClaimNames::email)),
            DocumentValue("parent@example.com"));

        QVERIFY(finish(m_auth->signOut()).ok());
        // The file itself goes at sign-out, so a client started later finds no session to restore.
        QVERIFY(!QFile::exists(sessionFile()));
        QVERIFY(!makeAuth()->currentUser());
    }

    // A session kept before tokens were signed ES256 holds an HS256 refresh token: the next
    // start renews its ID token with it, signs nobody out and keeps a new refresh token.
    void aSessionKeptFromTheEarlierFormRenewsWithoutASignOut()
    {
        const Identity user = makeUser(QStringLiteral("parent@example.com"));
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "right-pw")).ok());
        const AuthUser signedIn = *m_auth->currentUser();
        // The client that wrote the session is gone before the test replaces the file, so what the
        // next client reads is the hand-made session.
        m_auth.reset();

        // The earlier token must be signed with this backend's own secret, or the renewal would
        // fail on the signature. The whole content of the file is the key.
        QFile secretFile(m_dir->filePath(QStringLiteral("backend/secret.key")));
        QVERIFY(secretFile.open(QIODevice::ReadOnly));
        const QByteArray secret = secretFile.readAll();
        const QByteArray::Base64Options base64Url
            = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
        // Token times are whole seconds while the clock counts milliseconds. The end is set 365
        // days ahead, so the token is refused or taken for its form and not for its age.
        const qint64 now = m_clock->nowMs() / 1000;
        const DocumentMap payload { { QStringLiteral("uid"), user.uid },
            { QStringLiteral("aud"), QStringLiteral("zentavo-refresh") }, { QStringLiteral("iat"), now },
            { QStringLiteral("exp"), now + 365LL * 24 * 3600 } };
        // A JWT signature covers the encoded header and payload with the dot between them, so that
        // text is built once and used both as the input of the HMAC and as the start of the token.
        const QByteArray input = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(base64Url) + '.'
            + JsonCodec::serialize(DocumentValue(payload)).toBase64(base64Url);
        const QString earlier = QString::fromLatin1(input + '.'
            + QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256)
                  .toBase64(base64Url));
        QVERIFY(AuthSessionFile(sessionFile()).save({ signedIn, earlier }).ok());

        StoreFixture store;
        const std::shared_ptr<DocumentDatabase> database = store.handle(Principal::signedOut());
        m_auth = makeAuth(database);
        QList<std::optional<AuthUser>> changes;
        auto subscription
            = m_auth->userChanges().listen([&changes](const std::optional<AuthUser>& u) { changes << u; });
        // The saved session holds the user and the refresh token but no ID token, so even this
        // unforced call has to renew with the earlier refresh token.
        const auto token = finish(m_auth->getIdTokenResult());
        QVERIFY2(token.ok(), token.ok() ? "" : qPrintable(token.error().toString()));
        QCOMPARE(m_auth->currentUser()->uid, user.uid);
        QCOMPARE(database->principal().uid(), user.uid);
        QVERIFY(!TokenService::isEarlierForm(token.value().token));
        QVERIFY(m_backend->tokens().verify(TokenService::Kind::Id, token.value().token).ok());
        const std::optional<AuthSessionFile::Saved> kept = AuthSessionFile(sessionFile()).load();
        QVERIFY(kept.has_value());
        QVERIFY(kept->refreshToken != earlier);
        QVERIFY(!TokenService::isEarlierForm(kept->refreshToken));
        // Changes are told on a later turn, so the test waits for at least one. An empty optional
        // among them would mean that the user had been signed out on the way, which the loop rules
        // out.
        QTRY_VERIFY(!changes.isEmpty());
        for (const auto& seen : changes) {
            QVERIFY(seen.has_value());
        }
        subscription.cancel();

        // The next start renews with the new refresh token.
        m_auth = makeAuth();
        QVERIFY(finish(m_auth->getIdTokenResult(true)).ok());
    }

    // The public key that checks the tokens is served beside the operations; the private one
    // is not.
    void theTokensPublicKeyIsServedAsAKeySet()
    {
        makeUser(QStringLiteral("parent@example.com"));
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "right-pw")).ok());
        const QString token = finish(m_auth->getIdToken()).value();
        // The first part of a token is its header. Its kid names the signing key and must match
        // the single key served, since that is how a reader of the key set finds the key to check
        // with.
        const DocumentMap header = JsonCodec::parse(
            QByteArray::fromBase64(token.section(u'.', 0, 0).toLatin1(), QByteArray::Base64UrlEncoding))
                                       .toMap();
        const Outcome<HttpReply> reply = finish(m_route->get(QUrl(authEndpoint.toString() + "/keys")));
        QVERIFY(reply.ok());
        QCOMPARE(reply.value().status, 200);
        const DocumentList keys = JsonCodec::parse(reply.value().body).toMap().value("keys").toList();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.first().toMap().value("kid"), header.value("kid"));
        QCOMPARE(keys.first().toMap().value("alg"), DocumentValue("ES256"));
        // In a JSON Web Key the member d holds the private part of an elliptic curve key, so it
        // must be absent. The search of the raw body for PRIVATE also covers a key in PEM form.
        QVERIFY(!keys.first().toMap().contains("d"));
        QVERIFY(!reply.value().body.contains("PRIVATE"));
        HttpRequest post;
        post.method = "POST";
        post.url = QUrl(authEndpoint.toString() + "/keys");
        post.body = "{}";
        // The key set can be read but not posted to: the address exists, so the answer is 405,
        // method not allowed.
        QCOMPARE(finish(m_route->send(post)).value().status, 405);
    }

    // A program on another machine signs in through the family's server: over TLS, trusting
    // the server's own certificate once it is pinned.
    void signsInThroughTheFamilysServerOverTls()
    {
        const TestCertificate certificate = TestCertificate::make(
            QStringLiteral("localhost"), { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") });
        LoopbackHttpServer server(
            [this](HttpRequest request) { return m_backend->serve(std::move(request)); });
        server.setServedNames({ QStringLiteral("localhost") });
        QVERIFY(server.listenTls(QHostAddress::LocalHost, 0, certificate.serverConfiguration()));
        auto endpoint = std::make_shared<ServerEndpoint>(
            server.baseUrl(), m_dir->filePath(ServerEndpoint::pinsFileName));
        NetworkHttpClient http;
        http.setServer(endpoint);
        FirebaseAuth remote(http, FirebaseAuth::Settings { QUrl(server.baseUrl().toString() + "/auth"), {} });
        // The time allowed is 30 seconds, as this request crosses a real socket with a TLS
        // handshake, which the fake clock does not drive.
        const Outcome<AuthUser> signedUp
            = finish(remote.createUserWithEmailAndPassword("parent@example.com", "right-pw"), 30'000);
        QVERIFY2(signedUp.ok(), signedUp.ok() ? "" : qPrintable(signedUp.error().toString()));
        QVERIFY(m_backend->identities().byEmail("parent@example.com").has_value());
        const Outcome<QString> token = finish(remote.getIdToken(true), 30'000);
        QVERIFY(token.ok());
        QVERIFY(m_backend->tokens().verify(TokenService::Kind::Id, token.value()).ok());
        // No fingerprint was given to the endpoint: it starts with a pins file in the new test
        // folder, so the pin compared here was taken while the requests above ran.
        QCOMPARE(endpoint->pinnedFingerprint(),
            std::optional<QString>(ServerEndpoint::fingerprintOf(certificate.certificate())));
    }

    // A kept session another program wrote with the address in capitals reads it lower-cased,
    // as every address is compared (the input the session file's fuzz target failed on).
    void aKeptSessionReadsItsAddressLowerCased()
    {
        const QString root = qEnvironmentVariable("ZENTAVO_SOURCE_DIR", QStringLiteral("."));
        QFile found(root + "/fuzz/cloud/crashes/auth_session/address_in_capitals");
        QVERIFY(found.open(QIODevice::ReadOnly));
        // No client has saved a session in this test, so the folder of the session file may not
        // exist yet, and opening a file for writing does not create folders.
        QVERIFY(QDir().mkpath(QFileInfo(sessionFile()).absolutePath()));
        QFile file(sessionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(found.readAll());
        // Closing writes out what QFile still buffers, so the client made next reads the whole
        // session.
        file.close();
        m_auth = makeAuth();
        QVERIFY(m_auth->currentUser().has_value());
        QCOMPARE(m_auth->currentUser()->uid, QStringLiteral("u1"));
        QCOMPARE(m_auth->currentUser()->email, QStringLiteral("parent@example.com"));
    }

    void anUnreachableBackendIsNeverAnAnswer()
    {
        makeUser(QStringLiteral("parent@example.com"));
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "right-pw")).ok());
        FakeHttpClient offline; // answers nothing: every request is "unavailable"
        // Built on the session file the first client just wrote, so it knows the user but holds no
        // ID token and has to ask the backend. The failure must not be taken for a refusal: the
        // user stays signed in and the file stays in place.
        FirebaseAuth restored(offline, FirebaseAuth::Settings { authEndpoint, sessionFile() });
        QCOMPARE(codeOf(finish(restored.getIdToken())), auth_error::unavailable);
        QVERIFY(restored.currentUser().has_value());
        QCOMPARE(codeOf(finish(restored.signInWithEmailAndPassword("parent@example.com", "right-pw"))),
            auth_error::unavailable);
        QVERIFY(QFile::exists(sessionFile()));
    }

    void userChangesStartWithTheCurrentStateOnALaterTurn()
    {
        makeUser(QStringLiteral("parent@example.com"));
        QList<std::optional<AuthUser>> seen;
        auto subscription
            = m_auth->userChanges().listen([&](const std::optional<AuthUser>& u) { seen << u; });
        // Listening does not call back at once; the current state, here nobody signed in, arrives
        // when the event loop runs. A caller can therefore finish its own setup before the first
        // call.
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE(seen.size(), 1);
        QVERIFY(!seen.first().has_value());
        QVERIFY(finish(m_auth->signInWithEmailAndPassword("parent@example.com", "right-pw")).ok());
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.last()->email, "parent@example.com");
        // A renewed token is no change of user.
        QVERIFY(finish(m_auth->getIdToken(true)).ok());
        QCOMPARE(seen.size(), 2);

        // The planned failure applies to one sign-out. That attempt leaves the user in place and
        // tells the listeners nothing; the next one succeeds and brings the count from 2 to 3.
        m_auth->failNextSignOut(Error(QStringLiteral("internal-error"), QStringLiteral("planned")));
        QCOMPARE(codeOf(finish(m_auth->signOut())), "internal-error");
        QVERIFY(m_auth->currentUser().has_value());
        QVERIFY(finish(m_auth->signOut()).ok());
        QCOMPARE(seen.size(), 3);
        QVERIFY(!seen.last().has_value());

        QList<std::optional<AuthUser>> late;
        auto second = m_auth->userChanges().listen([&](const std::optional<AuthUser>& u) { late << u; });
        // Cancelled before the event loop has run, so the first state that was still due must be
        // dropped. Running the loop afterwards gives it the chance to arrive if it were not.
        second.cancel();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(late.isEmpty());
    }

    void providerCredentialsSignInOrCreateTheUser_data()
    {
        QTest::addColumn<bool>("asIdToken");
        QTest::addColumn<bool>("existing");
        QTest::addRow("id token, new user") << true << false;
        QTest::addRow("access token, new user") << false << false;
        QTest::addRow("id token, known user") << true << true;
    }

    void providerCredentialsSignInOrCreateTheUser()
    {
        QFETCH(bool, asIdToken);
        QFETCH(bool, existing);
        QString uid;
        if (existing) {
            uid = makeUser(QStringLiteral("kid@example.com")).uid;
        }
        const QString token = m_backend->authority().mintProviderToken("Kid@Example.com");
        // The first argument is the ID token and the second the access token. The same minted
        // token serves in either place, with the other left empty.
        const auto credential
            = asIdToken ? AuthCredential::google(token, QString()) : AuthCredential::google(QString(), token);
        const auto user = finish(m_auth->signInWithCredential(credential));
        QVERIFY(user.ok());
        QCOMPARE(user.value().email, "kid@example.com");
        QVERIFY(user.value().providers.contains("google.com"));
        // The provider's address matches the existing user apart from its capitals, so that user
        // is signed in under the same uid and gains the provider beside the password, instead of a
        // second user being made.
        if (existing) {
            QCOMPARE(user.value().uid, uid);
            QVERIFY(user.value().providers.contains("password"));
        }
        QCOMPARE(codeOf(finish(m_auth->signInWithCredential(AuthCredential::google("x.y.z", QString())))),
            auth_error::invalidCredential);
    }
};

// Runs the tests with a QCoreApplication, which gives the event loop that timers, sockets and QTRY
// checks need without a display. The moc include after it is required because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestFirebaseAuth)
#include "test_firebase_auth.moc"
