/*
 * Drives FunctionClient through a NetworkHttpClient against an in-process HTTP server, checking
 * both the request it sends and how it reads the reply. The table from calls() maps a function
 * name to a coroutine that makes the call with fixed arguments and flattens its outcome to text,
 * so one data-driven slot can cover functions with different return types. The server handler and
 * the token callback read fixture members when they run, so a test sets m_reply and m_idToken
 * before it runs a call through finish(). A last test stops the server first and expects the same
 * transport error from the whole table.
 */
#include "backend/loopback_http_server.h"
#include "cloud/function_client.h"
#include "cloud/function_error_codes.h"
#include "cloud/http_error_codes.h"
#include "cloud/network_http_client.h"
#include "foundation/json_codec.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {

using Call = std::function<QCoro::Task<QString>(FunctionClient&)>;

// Each call's outcome in one comparable text: "ok:<value>" or "error:<code>".
QString describe(const Outcome<std::optional<QString>>& o)
{
    if (!o.ok()) {
        return QStringLiteral("error:") + o.error().code();
    }
    // The "text:" prefix keeps a present value apart from an absent one: a reply of "none" becomes
    // "text:none", and a present but empty string becomes "text:".
    return o.value() ? QStringLiteral("text:") + *o.value() : QStringLiteral("none");
}
QString describe(const Outcome<bool>& o)
{
    // A failed call must not collapse into "false", so the error is tested before value() is read.
    return o.ok() ? (o.value() ? QStringLiteral("true") : QStringLiteral("false"))
                  : QStringLiteral("error:") + o.error().code();
}
QString describe(const Outcome<void>& o)
{
    return o.ok() ? QStringLiteral("ok") : QStringLiteral("error:") + o.error().code();
}

// The keys do double duty: they select the call, and requestForm() appends them to the base path
// to get the expected URL. A key must therefore match the name the client puts on the wire. A name
// that is not in the table yields an empty std::function, which throws std::bad_function_call when
// invoked. The lambdas capture nothing, so a suspended coroutine does not depend on the closure
// that started it.
QHash<QString, Call> calls()
{
    QHash<QString, Call> all;
    all.insert("createCustomTokenNew", [](FunctionClient& c) -> QCoro::Task<QString> {
        co_return describe(co_await c.createCustomTokenNew("ID-TOKEN"));
    });
    all.insert("sendSignInLink", [](FunctionClient& c) -> QCoro::Task<QString> {
        // The path argument holds '?', '&' and '='; the expected body in requestForm_data() shows
        // it travelling inside the JSON unescaped.
        co_return describe(
            co_await c.sendSignInLink("a@b.c", "acc1", "/confirm_email_route?uuid=u1&inner_verify=true"));
    });
    all.insert("sendPinVerificationCode", [](FunctionClient& c) -> QCoro::Task<QString> {
        co_return describe(co_await c.sendPinVerificationCode("a@b.c", "acc1", "1,2,3,4"));
    });
    all.insert("sendResetPassword", [](FunctionClient& c) -> QCoro::Task<QString> {
        co_return describe(co_await c.sendResetPassword("a@b.c"));
    });
    all.insert("sendWelcomeSetPassword", [](FunctionClient& c) -> QCoro::Task<QString> {
        co_return describe(co_await c.sendWelcomeSetPassword("a@b.c"));
    });
    all.insert("applyOnBoardDataNew", [](FunctionClient& c) -> QCoro::Task<QString> {
        DocumentMap data;
        data.insert("lang", "en");
        co_return describe(co_await c.applyOnBoardDataNew("acc1", data));
    });
    all.insert("createCredentials", [](FunctionClient& c) -> QCoro::Task<QString> {
        co_return describe(co_await c.createCredentials("a@b.c", "pw"));
    });
    all.insert("isEmailAlreadyUsed", [](FunctionClient& c) -> QCoro::Task<QString> {
        co_return describe(co_await c.isEmailAlreadyUsed("a@b.c", "u1"));
    });
    all.insert("unlinkUser",
        [](FunctionClient& c) -> QCoro::Task<QString> { co_return describe(co_await c.unlinkUser("u2")); });
    return all;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row starts with a new server, an
// empty request list and no signed-in user.
class TestFunctionClientWire : public QObject {
    Q_OBJECT

private:
    // Answer the server gives to any request; the handler reads it on arrival, so a test may
    // replace it after init() has started listening.
    HttpReply m_reply;
    QList<HttpRequest> m_received;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<NetworkHttpClient> m_http;
    // Token handed out by the callback in client(); an empty optional stands for signed out.
    std::optional<QString> m_idToken;

    // Needs init() to have run, because it dereferences m_http and takes the base URL from the
    // running server. The trailing slash of the URL leaves room for the function name as the last
    // path segment. The token callback captures the fixture and looks up m_idToken when called,
    // not when the client is built.
    std::unique_ptr<FunctionClient> client()
    {
        return std::make_unique<FunctionClient>(*m_http,
            QUrl(m_server->baseUrl().toString() + "/zentavo-local/functions/"),
            [this]() -> QCoro::Task<std::optional<QString>> { co_return m_idToken; });
    }

private Q_SLOTS:
    void init()
    {
        m_reply = HttpReply { 200, {}, {} };
        m_received.clear();
        m_idToken.reset();
        m_server = std::make_unique<LoopbackHttpServer>([this](HttpRequest r) -> QCoro::Task<HttpReply> {
            // Recorded before replying, so the request is already in the list when the client sees
            // its answer.
            m_received.append(r);
            co_return m_reply;
        });
        QVERIFY(m_server->listen());
        m_http = std::make_unique<NetworkHttpClient>();
    }

    void cleanup()
    {
        m_http.reset();
        m_server.reset();
    }

    void requestForm_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("signedIn");
        // Byte columns need explicit QByteArray values in the rows, since Qt Test stores a bare
        // string literal as a QString.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("authorization");
        // Expected header value when no token may be sent; a null QByteArray compares equal to an
        // empty one.
        const QByteArray none;
        const QByteArray bearer("Bearer ID-OF-USER");
        // Signed-in rows that expect no header prove that the token is withheld from this
        // function, not merely unavailable. The same holds for the sendPinVerificationCode row.
        QTest::newRow("createCustomTokenNew, plain even when signed in")
            << "createCustomTokenNew" << true << QByteArray(R"({"id_token":"ID-TOKEN"})") << none;
        QTest::newRow("sendSignInLink")
            << "sendSignInLink" << false
            << QByteArray(
                   R"({"email":"a@b.c","accountId":"acc1","path":"/confirm_email_route?uuid=u1&inner_verify=true"})")
            << none;
        QTest::newRow("sendPinVerificationCode")
            << "sendPinVerificationCode" << true
            << QByteArray(R"({"email":"a@b.c","accountId":"acc1","verificationCode":"1,2,3,4"})") << none;
        QTest::newRow("sendResetPassword")
            << "sendResetPassword" << false << QByteArray(R"({"email":"a@b.c"})") << none;
        QTest::newRow("sendWelcomeSetPassword")
            << "sendWelcomeSetPassword" << false << QByteArray(R"({"email":"a@b.c"})") << none;
        // This row and the next differ in sign-in state alone: the body stays the same and just
        // the Authorization header comes or goes.
        QTest::newRow("applyOnBoardDataNew signed in")
            << "applyOnBoardDataNew" << true
            << QByteArray(R"({"data":{"accountId":"acc1","data":{"lang":"en"}}})") << bearer;
        QTest::newRow("applyOnBoardDataNew signed out")
            << "applyOnBoardDataNew" << false
            << QByteArray(R"({"data":{"accountId":"acc1","data":{"lang":"en"}}})") << none;
        // The call passes an email and a password, yet googleId is expected as an explicit null,
        // ahead of the other keys.
        QTest::newRow("createCredentials")
            << "createCredentials" << true
            << QByteArray(R"({"data":{"googleId":null,"email":"a@b.c","password":"pw"}})") << bearer;
        QTest::newRow("isEmailAlreadyUsed")
            << "isEmailAlreadyUsed" << true
            << QByteArray(R"({"data":{"email":"a@b.c","currentUserId":"u1"}})") << bearer;
        QTest::newRow("unlinkUser signed out")
            << "unlinkUser" << false << QByteArray(R"({"data":{"userId":"u2"}})") << none;
    }
    void requestForm()
    {
        QFETCH(QString, function);
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, authorization);
        if (signedIn) {
            m_idToken = QStringLiteral("ID-OF-USER");
        }
        auto functions = client();
        // The outcome is dropped on purpose: the default reply is 200 with an empty body, and this
        // test judges the request alone.
        finish(calls().value(function)(*functions));
        // Guards first() below and also catches a call that sends a second request, such as a
        // retry.
        QCOMPARE(m_received.size(), 1);
        const HttpRequest& got = m_received.first();
        QCOMPARE(got.method, QByteArray("POST"));
        QCOMPARE(got.url.path(), "/zentavo-local/functions/" + function);
        QCOMPARE(got.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        // Compared byte for byte, so key order and the absence of whitespace are part of the
        // contract, not just equivalent JSON.
        QCOMPARE(got.body, body);
        QCOMPARE(got.header("Authorization"), authorization);
    }

    void replyRules_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("custom token: 200 body")
            << "createCustomTokenNew" << 200 << QByteArray("CUSTOM") << "text:CUSTOM";
        // A refused token exchange counts as an absent value, not as an error outcome.
        QTest::newRow("custom token: 401 none")
            << "createCustomTokenNew" << 401 << QByteArray("no") << "none";
        // Here the status decides and the body "sent" is ignored, whereas sendResetPassword below
        // turns a 200 with the body "quota" into "text:quota".
        QTest::newRow("sign-in link: 200 with body is success")
            << "sendSignInLink" << 200 << QByteArray("sent") << "none";
        QTest::newRow("sign-in link: 500 body is the error")
            << "sendSignInLink" << 500 << QByteArray("Mailer down") << "text:Mailer down";
        QTest::newRow("reset: 200 empty") << "sendResetPassword" << 200 << QByteArray() << "none";
        QTest::newRow("reset: 200 with body is the error")
            << "sendResetPassword" << 200 << QByteArray("quota") << "text:quota";
        QTest::newRow("welcome: 500") << "sendWelcomeSetPassword" << 500 << QByteArray("bad") << "text:bad";
        QTest::newRow("pin: 200 empty") << "sendPinVerificationCode" << 200 << QByteArray() << "none";
        QTest::newRow("onboard: result null")
            << "applyOnBoardDataNew" << 200 << QByteArray(R"({"result":null})") << "none";
        QTest::newRow("onboard: result absent") << "applyOnBoardDataNew" << 200 << QByteArray("{}") << "none";
        QTest::newRow("onboard: result text")
            << "applyOnBoardDataNew" << 200 << QByteArray(R"({"result":"No such account"})")
            << "text:No such account";
        // Unlike the mail functions, whose 500 body becomes the returned text, this one turns a
        // 500 into an error outcome and the body "x" is not surfaced.
        QTest::newRow("onboard: 500 fails")
            << "applyOnBoardDataNew" << 500 << QByteArray("x") << "error:" + function_error::status;
        QTest::newRow("credentials: true")
            << "createCredentials" << 200 << QByteArray(R"({"result":true})") << "true";
        // A string result counts as true regardless of case, while null here and "yes" below give
        // false without an error.
        QTest::newRow("credentials: \"TRUE\"")
            << "createCredentials" << 200 << QByteArray(R"({"result":"TRUE"})") << "true";
        QTest::newRow("credentials: null")
            << "createCredentials" << 200 << QByteArray(R"({"result":null})") << "false";
        QTest::newRow("email used: text")
            << "isEmailAlreadyUsed" << 200 << QByteArray(R"({"result":"yes"})") << "false";
        QTest::newRow("email used: not JSON")
            << "isEmailAlreadyUsed" << 200 << QByteArray("<html>") << "error:" + function_error::invalidReply;
        // The status is disregarded for unlinkUser: a 500 still ends as "ok". A server that cannot
        // be reached is still an error, as the last test checks.
        QTest::newRow("unlink: 500 not read") << "unlinkUser" << 500 << QByteArray("x") << "ok";
    }
    void replyRules()
    {
        QFETCH(QString, function);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // Plain-text bodies such as "CUSTOM" go out under this JSON content type too, so the
        // expected results hold whatever the header claims about the body.
        m_reply = HttpReply { status, { { "Content-Type", "application/json; charset=utf-8" } }, body };
        auto functions = client();
        QCOMPARE(finish(calls().value(function)(*functions)), expected);
    }

    // Being unable to ask is never read as an answer, for any function.
    void unreachableBackendIsAnErrorNotAnAnswer()
    {
        // The port has to be read before the server is destroyed; afterwards nothing of this
        // fixture listens there and the connection attempt fails.
        const quint16 port = m_server->port();
        m_server.reset();
        FunctionClient functions(*m_http, QUrl(QStringLiteral("http://127.0.0.1:%1/f").arg(port)));
        const QHash<QString, Call> all = calls();
        // Walking the table means a function added to calls() is covered here without a new row.
        // This matters most for results such as "false", "none" or "ok", which a swallowed
        // connection failure could imitate.
        for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
            QCOMPARE(finish(it.value()(functions)), "error:" + http_error::unavailable);
        }
    }
};

// Runs under a QCoreApplication, which gives the network code an event loop without needing a
// display. The moc include that follows is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestFunctionClientWire)
#include "test_function_client_wire.moc"
