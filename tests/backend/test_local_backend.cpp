/*
 * Runs a real LocalBackend on a temporary directory and a fake clock, and checks its identities,
 * tokens, action codes, mails and HTTP functions. Most calls go from FunctionClient through
 * LocalBackendRoute into the backend without a socket; where a test needs to see or change state,
 * it reaches into the backend's own parts, such as the outbox or the token authority. A fresh set
 * of objects is built for every test and torn down in reverse, since each is built on the one
 * before. Time moves only when a test moves the clock, so expiry is checked to the millisecond.
 */
#include "backend/local_backend.h"
#include "backend/local_backend_route.h"
#include "backend/loopback_http_server.h"
#include "cloud/auth_error_codes.h"
#include "cloud/claim_names.h"
#include "cloud/function_client.h"
#include "cloud/jwt_payload.h"
#include "cloud/network_http_client.h"
#include "foundation/json_codec.h"
#include "foundation/slow_digest.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

using namespace zentavo;

namespace {

const QUrl functionsBase(QStringLiteral("http://127.0.0.1:8780/functions"));
const QUrl webBase(QStringLiteral("http://127.0.0.1:8780/web"));

// Decodes the value fully, so a code escaped in the link comes back in the form the registry
// issued.
QString queryItem(const QString& link, const QString& name)
{
    return QUrlQuery(QUrl(link)).queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

class TestLocalBackend : public QObject {
    Q_OBJECT

private:
    // Declared in the order they are built: m_route works on m_backend and m_functions sends
    // through m_route, so neither may outlive what it was made from.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalBackend> m_backend;
    std::unique_ptr<LocalBackendRoute> m_route;
    std::unique_ptr<FunctionClient> m_functions;

    // Gives the same directory on every call within a test, so a second open() finds the files the
    // first one wrote.
    LocalBackend::Settings settings() const
    {
        return { m_dir->filePath("backend"), functionsBase, webBase, {}, {}, {} };
    }

    // Returns the stored identity as a value; a test that changes it must pass it to update() for
    // the backend to see the change. An empty password is accepted too, as the welcome mail test
    // relies on.
    Identity makeUser(const QString& email, const QString& password = QStringLiteral("secret-pw"))
    {
        auto created = finish(m_backend->identities().create(email, password, QStringLiteral("password")));
        // QVERIFY returns without a value, so it cannot be used in a function that returns an
        // Identity; qFatal ends the run instead.
        if (!created.ok()) {
            qFatal("cannot create user: %s", qPrintable(created.error().toString()));
        }
        return created.value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Full-strength digests take half a second each; the rules do not depend on the count.
        SlowDigest::setIterations(1000);
    }

    // Runs before each test function and again before each table row, so no row sees users, mails
    // or clock changes of another. If a QVERIFY fails here, QTest does not run the test itself.
    void init()
    {
        m_clock = std::make_unique<FakeClock>(1'767'358'245'000); // 2026-01-02 12:50:45 UTC
        m_dir = std::make_unique<QTemporaryDir>();
        auto opened = LocalBackend::open(settings());
        QVERIFY(opened.ok());
        m_backend = opened.takeValue();
        m_route = std::make_unique<LocalBackendRoute>(*m_backend);
        m_functions = std::make_unique<FunctionClient>(*m_route, functionsBase);
    }

    // Users go before what they use: client, route, backend, then the directory and the clock.
    // Resetting a null pointer does nothing, so this also works after a failed init() or a test
    // that has already dropped some of them.
    void cleanup()
    {
        m_functions.reset();
        m_route.reset();
        m_backend.reset();
        m_dir.reset();
        m_clock.reset();
    }

    void customTokenOnlyForAValidIdToken_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("granted");
        QTest::newRow("valid") << "valid" << true;
        QTest::newRow("expired after an hour") << "expired" << false;
        QTest::newRow("signature changed") << "tampered" << false;
        QTest::newRow("a custom token is no ID token") << "custom" << false;
        QTest::newRow("user disabled") << "disabled" << false;
        QTest::newRow("revoked by a new password") << "revoked" << false;
        QTest::newRow("not a token") << "garbage" << false;
    }
    // Each variant spoils one thing about a token that is otherwise good, or the user behind it,
    // then asks for a custom token through the function.
    void customTokenOnlyForAValidIdToken()
    {
        QFETCH(QString, variant);
        QFETCH(bool, granted);
        Identity user = makeUser("parent@example.com");
        QString idToken = m_backend->authority().mintIdToken(user);
        if (variant == "expired") {
            // Lands exactly on the expiry time, so the token must be refused from that second on,
            // not only after it.
            m_clock->advance(TokenService::lifetimeSeconds * 1000);
        } else if (variant == "tampered") {
            // The last base64url character can hold spare bits that a decoder ignores, so the one
            // before it is changed. Swapping A for B and all else for A makes sure it differs.
            idToken[idToken.size() - 2] = idToken.at(idToken.size() - 2) == u'A' ? u'B' : u'A';
        } else if (variant == "custom") {
            // Minted by the same authority for the same user, so only the kind of token can be the
            // reason to refuse it.
            idToken = m_backend->authority().mintCustomToken(user);
        } else if (variant == "disabled") {
            // The token is untouched; the refusal has to come from looking up the user's present
            // state.
            user.disabled = true;
            QVERIFY(m_backend->identities().update(user).ok());
        } else if (variant == "revoked") {
            // Tokens carry their issue time in whole seconds, so the new password must fall in a
            // later second for the older token to be told apart.
            m_clock->advance(5000);
            QVERIFY(finish(m_backend->identities().setPassword(user.uid, "new-pw")).ok());
        } else if (variant == "garbage") {
            idToken = "a.b";
        }
        const auto reply = finish(m_functions->createCustomTokenNew(idToken));
        // A refused token is still a successful call: the reply is ok but holds no custom token.
        QVERIFY(reply.ok());
        QCOMPARE(reply.value().has_value(), granted);
        if (granted) {
            const auto signedIn = m_backend->authority().verifyCustomToken(*reply.value());
            QVERIFY(signedIn.ok());
            QCOMPARE(signedIn.value().uid, user.uid);
        }
    }

    void idTokenCarriesTheClaims()
    {
        Identity user = makeUser("Staff@Example.com");
        user.staff = true;
        user.claims.insert(QLatin1String(ClaimNames::accountId), "acc-1");
        QVERIFY(m_backend->identities().update(user).ok());
        // Stands in for the account data; it must be set before the token is minted, as the claim
        // is written then.
        m_backend->authority().setSuspensionSource(
            [](const Identity&) { return std::optional<qint64>(123); });
        const auto claims = jwt_payload::decode(m_backend->authority().mintIdToken(user));
        QVERIFY(claims.has_value());
        QCOMPARE(claims->value(QLatin1String(ClaimNames::uid)), DocumentValue(user.uid));
        QCOMPARE(claims->value(QLatin1String(ClaimNames::email)), DocumentValue("staff@example.com"));
        QCOMPARE(claims->value(QLatin1String(ClaimNames::accountId)), DocumentValue("acc-1"));
        QCOMPARE(claims->value(QLatin1String(ClaimNames::suspended)), DocumentValue(123));
        QCOMPARE(claims->value(QLatin1String(ClaimNames::role)), DocumentValue(ClaimNames::superAdminRole));
        const qint64 issued = claims->value(QLatin1String(ClaimNames::issuedAt)).toInteger();
        // Milliseconds are cut to seconds: 1767358245000 gives 1767358245, and the expiry
        // 1767361845.
        QCOMPARE(issued, m_clock->nowMs() / 1000);
        QCOMPARE(claims->value(QLatin1String(ClaimNames::expiresAt)).toInteger(), issued + 3600);
    }

    void unknownUserAndWrongPasswordFailAlike()
    {
        makeUser("kid@example.com", "right-pw");
        const auto unknown = finish(m_backend->identities().checkPassword("nobody@example.com", "right-pw"));
        const auto wrong = finish(m_backend->identities().checkPassword("kid@example.com", "wrong-pw"));
        QVERIFY(!unknown.ok() && !wrong.ok());
        // Compares the whole errors, not just their codes, so that no difference tells a caller
        // which addresses have an account.
        QCOMPARE(unknown.error(), wrong.error());
        QCOMPARE(unknown.error().code(), auth_error::invalidCredential);
        QVERIFY(finish(m_backend->identities().checkPassword("KID@example.com", "right-pw")).ok());
        // Reads the stored file itself: the password must not appear in it as plain text, and
        // neither group nor others may read it.
        QFile file(m_dir->filePath("backend/identities.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("right-pw"));
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
            QFileDevice::Permissions());
    }

    void secretIsMadeOnceAndOwnerOnly()
    {
        const Identity user = makeUser("p@example.com");
        const QString token = m_backend->authority().mintIdToken(user);
        // The first backend is closed before the second opens the same directory, so a token that
        // still verifies proves the key was read back from disk.
        m_functions.reset();
        m_route.reset();
        m_backend.reset();
        auto reopened = LocalBackend::open(settings());
        QVERIFY(reopened.ok());
        QVERIFY(reopened.value()->authority().verifyIdToken(token).ok());
        for (const char* kept : { "backend/secret.key", "backend/token_key.pem" }) {
            const QFile::Permissions permissions = QFile::permissions(m_dir->filePath(kept));
            // Qt may report the current user's rights beside the owner's, so those bits are masked
            // out; what remains must be exactly read and write for the owner.
            QCOMPARE(permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // Handed back so that cleanup() destroys it before the directory. The route and client
        // stay null.
        m_backend = reopened.takeValue();
    }

    void resetMailCarriesASingleUseLink()
    {
        makeUser("parent@example.com");
        const auto sent = finish(m_functions->sendResetPassword("Parent@Example.com"));
        QVERIFY(sent.ok());
        QCOMPARE(sent.value(), std::nullopt);
        const auto mail = m_backend->outbox().latestTo("parent@example.com");
        QVERIFY(mail.has_value());
        QCOMPARE(mail->links.size(), 1);
        const QString link = mail->links.first();
        QVERIFY2(link.startsWith(webBase.toString() + "/reset_password?"), qPrintable(link));
        QCOMPARE(queryItem(link, "mode"), "resetPassword");
        const QString code = queryItem(link, "oobCode");
        // Checking does not use the code up: it is checked twice here and consume() still
        // succeeds, but only once.
        QVERIFY(m_backend->actionCodes().check(code).ok());
        QCOMPARE(m_backend->actionCodes().check(code).value().email, "parent@example.com");
        QVERIFY(m_backend->actionCodes().consume(code, "resetPassword").ok());
        const auto again = m_backend->actionCodes().consume(code, "resetPassword");
        QVERIFY(!again.ok());
        QCOMPARE(again.error().code(), auth_error::invalidActionCode);
    }

    // The answer equals the one for a known address, so only the outbox shows that nothing was
    // sent.
    void resetForAnUnknownAddressAnswersAlikeAndSendsNothing()
    {
        const auto sent = finish(m_functions->sendResetPassword("nobody@example.com"));
        QVERIFY(sent.ok());
        QCOMPARE(sent.value(), std::nullopt);
        QVERIFY(m_backend->outbox().all().isEmpty());
    }

    void actionCodesRunOutAfterAnHour()
    {
        const auto code = m_backend->actionCodes().issue("signIn", "a@example.com");
        QVERIFY(code.ok());
        // The limit is exclusive: valid one millisecond before the full lifetime, invalid exactly
        // at it. The check in between does not extend it.
        m_clock->advance(ActionCodeRegistry::lifetimeMs - 1);
        QVERIFY(m_backend->actionCodes().check(code.value().code).ok());
        m_clock->advance(1);
        QCOMPARE(
            m_backend->actionCodes().check(code.value().code).error().code(), auth_error::invalidActionCode);
    }

    void signInLinkKeepsThePathAndAddsModeAndCode()
    {
        // The path already has a query, so the mode is joined with "&"; the welcome link, whose
        // path has none, starts it with "?". No account exists for this address, and the mail is
        // sent all the same.
        const QString path = "/confirm_email_route?uuid=u-1&inner_verify=true";
        const auto sent = finish(m_functions->sendSignInLink("new@example.com", "acc-1", path));
        QVERIFY(sent.ok());
        QCOMPARE(sent.value(), std::nullopt);
        const auto mail = m_backend->outbox().latestTo("new@example.com");
        QVERIFY(mail.has_value());
        const QString link = mail->links.value(0);
        QVERIFY2(link.startsWith(webBase.toString() + path + "&mode=signIn&oobCode="), qPrintable(link));
        QCOMPARE(m_backend->actionCodes().check(queryItem(link, "oobCode")).value().mode, "signIn");
    }

    void welcomeMailLeadsToSetPassword()
    {
        // Made without a password. The link leads to another page than a reset does, but its mode
        // is resetPassword as well.
        makeUser("fresh@example.com", QString());
        QVERIFY(finish(m_functions->sendWelcomeSetPassword("fresh@example.com")).ok());
        const auto mail = m_backend->outbox().latestTo("fresh@example.com");
        QVERIFY(mail.has_value());
        QVERIFY(mail->links.value(0).startsWith(
            webBase.toString() + "/set_password?mode=resetPassword&oobCode="));
    }

    void appTimeForm_data()
    {
        QTest::addColumn<qint64>("nowMs");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("expected");
        // Berlin is one hour ahead of UTC in January, so 12:50:45 becomes 01:50:45 PM. The month
        // has no leading zero, the day has two digits.
        QTest::newRow("requested zone") << qint64(1'767'358'245'000) << "Europe/Berlin"
                                        << "1/02/2026, 01:50:45 PM|Europe/Berlin";
        // Hours 0 and 12 both show as 12; only AM or PM tells them apart.
        QTest::newRow("midnight is 12 AM") << qint64(1'767'312'000'000) << "UTC"
                                           << "1/02/2026, 12:00:00 AM|UTC";
        QTest::newRow("noon is 12 PM") << qint64(1'767'355'200'000) << "UTC"
                                       << "1/02/2026, 12:00:00 PM|UTC";
        QTest::newRow("two-digit month") << qint64(1'765'886'400'000) << "America/New_York"
                                         << "12/16/2025, 07:00:00 AM|America/New_York";
        QTest::newRow("unknown zone: this machine's") << qint64(1'767'358'245'000) << "Not/AZone"
                                                      << "1/02/2026, 12:50:45 PM|UTC";
        QTest::newRow("none: this machine's") << qint64(1'767'358'245'000) << ""
                                              << "1/02/2026, 12:50:45 PM|UTC";
    }
    void appTimeForm()
    {
        QFETCH(qint64, nowMs);
        QFETCH(QString, zone);
        QFETCH(QString, expected);
        // Only the fallback rows depend on the machine's own zone; the rows that ask for a zone by
        // a valid name run everywhere.
        if (QTimeZone::systemTimeZone().id() != "UTC" && expected.endsWith("|UTC") && zone != "UTC") {
            QSKIP("Needs TZ=UTC, as ctest sets it");
        }
        m_clock->setNow(nowMs);
        DocumentMap fields { { "ip", "127.0.0.1" } };
        // An empty zone leaves the field out altogether, which is the case of a client that sends
        // none.
        if (!zone.isEmpty()) {
            fields.insert("timezone", zone);
        }
        const auto reply = finish(m_functions->callPlain("getAppTime", fields));
        QVERIFY(reply.ok());
        QCOMPARE(reply.value().status, 200);
        const DocumentValue body = JsonCodec::parse(reply.value().body);
        QCOMPARE(body.toMap().value("clientTime").toText(), expected);
    }

    void sameBytesInProcessAndOverLoopback()
    {
        // Both ways end in serve() on the same backend, and the clock stands still between the
        // calls, so any difference comes from the transport. The server is local to the test and
        // gone before cleanup() drops the backend.
        LoopbackHttpServer server([this](HttpRequest r) { return m_backend->serve(std::move(r)); });
        QVERIFY(server.listen());
        NetworkHttpClient network;
        // The base URL is read after listen(), when the port is known.
        FunctionClient overWire(network, QUrl(server.baseUrl().toString() + "/functions"));
        const DocumentMap fields { { "ip", "1.2.3.4" }, { "timezone", "Asia/Tokyo" } };
        const auto local = finish(m_functions->callPlain("getAppTime", fields));
        const auto wire = finish(overWire.callPlain("getAppTime", fields));
        QVERIFY(local.ok() && wire.ok());
        QCOMPARE(wire.value().status, local.value().status);
        QCOMPARE(wire.value().body, local.value().body);
        QCOMPARE(wire.value().header("Content-Type"), local.value().header("Content-Type"));
    }

    void malformedRequests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown function")
            << "noSuchFunction" << QByteArray("POST") << QByteArray("{}") << 404;
        QTest::newRow("not JSON") << "getAppTime" << QByteArray("POST") << QByteArray("{") << 400;
        QTest::newRow("not an object") << "getAppTime" << QByteArray("POST") << QByteArray("[1]") << 400;
        QTest::newRow("GET") << "getAppTime" << QByteArray("GET") << QByteArray() << 405;
        // A missing id_token is a malformed request and answers 400, unlike a bad token, which
        // gets an ok reply without a custom token.
        QTest::newRow("custom token without id_token")
            << "createCustomTokenNew" << QByteArray("POST") << QByteArray("{}") << 400;
        QTest::newRow("mail without address")
            << "sendResetPassword" << QByteArray("POST") << QByteArray(R"({"email":"x"})") << 400;
    }
    void malformedRequests()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        HttpRequest request;
        request.method = method;
        request.url = m_functions->functionUrl(name);
        request.body = body;
        // Sent through the route directly, as FunctionClient would build a proper request. An
        // error status is still an ok result here: the call went through and the backend answered.
        const auto reply = finish(m_route->send(request));
        QVERIFY(reply.ok());
        QCOMPARE(reply.value().status, status);
    }
};

// Creates a QCoreApplication without a GUI, which gives the sockets and tasks their event loop.
QTEST_GUILESS_MAIN(TestLocalBackend)
#include "test_local_backend.moc"
