/*
 * Builds JSON requests for named backend functions and reduces their replies to a small result.
 * Each named call fills a field map, sends it through callPlain or callEnvelope, and passes the
 * reply to one of the static readers, except where the reply is handed back whole or left unread.
 * A failed Outcome from the HTTP client is returned before any reader runs, so the readers see
 * real replies only. The calls are coroutines that use members after they resume, so the client
 * and its HttpClient must outlive every call in progress.
 */
#include "cloud/function_client.h"

#include "cloud/function_error_codes.h"
#include "cloud/http_client.h"
#include "foundation/format_error.h"
#include "foundation/json_codec.h"

namespace zentavo {

namespace {

// Carries the status in the message and the reply body as detail, so a caller can still show what
// the backend said.
Error statusError(const HttpReply& reply)
{
    return Error(function_error::status, QStringLiteral("Status %1").arg(reply.status), reply.text());
}

// The "result" member of an envelope reply; nullptr when absent.
Outcome<std::optional<DocumentValue>> envelopeResult(const HttpReply& reply)
{
    if (reply.status != 200) {
        return statusError(reply);
    }
    // A 200 with a blank body is a success without a result, not a parse error; the parser is not
    // asked to read it.
    if (reply.body.trimmed().isEmpty()) {
        return std::optional<DocumentValue>();
    }
    try {
        const DocumentValue parsed = JsonCodec::parse(reply.body);
        if (!parsed.isMap()) {
            return Error(function_error::invalidReply, QStringLiteral("The reply is not a JSON object"));
        }
        // A missing "result" gives no value, while a null one gives a value that is null. Both
        // readers below have to deal with the two cases.
        const DocumentValue* result = parsed.toMap().find(QStringLiteral("result"));
        return result ? std::optional<DocumentValue>(*result) : std::optional<DocumentValue>();
    } catch (const FormatError& e) {
        return Error(function_error::invalidReply, QStringLiteral("The reply is not JSON"), e.message());
    }
}

} // namespace

FunctionClient::FunctionClient(HttpClient& http, QUrl functionsBase, IdTokenSource idTokens)
    : m_http(http)
    , m_base(std::move(functionsBase))
    , m_idTokens(std::move(idTokens))
{
}

// Takes effect for headers built from now on. An empty source means that calls go out without a
// bearer.
void FunctionClient::setIdTokenSource(IdTokenSource idTokens)
{
    m_idTokens = std::move(idTokens);
}

// Trailing slashes of the base are cut so that exactly one separates it from the name: a base
// ending in "/api//" with "unlinkUser" ends in "/api/unlinkUser". The name is appended without
// escaping.
QUrl FunctionClient::functionUrl(const QString& name) const
{
    QString base = m_base.toString();
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return QUrl(base + u'/' + name);
}

QCoro::Task<QList<QPair<QByteArray, QByteArray>>> FunctionClient::bearerHeaders()
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (m_idTokens) {
        // The source is asked again for each request, and nothing is cached here. With no token or
        // an empty one the header is left out and the request still goes out.
        const std::optional<QString> token = co_await m_idTokens();
        if (token && !token->isEmpty()) {
            headers.emplaceBack("Authorization", "Bearer " + token->toUtf8());
        }
    }
    co_return headers;
}

// The arguments are taken by value because the coroutine may go on after the caller's own objects
// are gone. The fields form the whole body, and a bearer is added only on request.
QCoro::Task<Outcome<HttpReply>> FunctionClient::callPlain(
    QString name, DocumentMap fields, qint64 timeoutMs, Bearer bearer)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (bearer == Bearer::IfSignedIn) {
        QCoro::Task<QList<QPair<QByteArray, QByteArray>>> made = bearerHeaders();
        headers = co_await std::move(made);
    }
    co_return co_await m_http.postJson(
        functionUrl(name), JsonCodec::serialize(DocumentValue(fields)), headers, timeoutMs);
}

QCoro::Task<Outcome<HttpReply>> FunctionClient::callEnvelope(
    QString name, DocumentMap fields, qint64 timeoutMs)
{
    QCoro::Task<QList<QPair<QByteArray, QByteArray>>> made = bearerHeaders();
    const QList<QPair<QByteArray, QByteArray>> headers = co_await std::move(made);
    // The fields go under "data": a userId of "u1" is sent as {"data": {"userId": "u1"}}. Unlike a
    // plain call, this one asks for the bearer each time.
    const DocumentMap envelope { { QStringLiteral("data"), DocumentValue(fields) } };
    co_return co_await m_http.postJson(
        functionUrl(name), JsonCodec::serialize(DocumentValue(envelope)), headers, timeoutMs);
}

// No value means success here. A failed reply with an empty body still gives a text, though an
// empty one, so callers must test for presence and not for emptiness.
std::optional<QString> FunctionClient::bodyUnlessOk(const HttpReply& reply)
{
    if (reply.status == 200) {
        return std::nullopt;
    }
    return reply.text();
}

std::optional<QString> FunctionClient::bodyUnlessOkAndEmpty(const HttpReply& reply)
{
    // Some functions report an error with status 200 and a text, so a 200 with "no such user"
    // gives that text. The body is not trimmed: a lone line break counts as text as well.
    if (reply.status == 200 && reply.body.isEmpty()) {
        return std::nullopt;
    }
    return reply.text();
}

Outcome<std::optional<QString>> FunctionClient::resultText(const HttpReply& reply)
{
    auto result = envelopeResult(reply);
    if (!result.ok()) {
        return result.error();
    }
    const std::optional<DocumentValue>& value = result.value();
    // A blank reply, a missing "result" and a null one all come out as no text.
    if (!value || value->isNull()) {
        return std::optional<QString>();
    }
    return std::optional<QString>(value->toString());
}

Outcome<bool> FunctionClient::resultIsTrue(const HttpReply& reply)
{
    auto result = envelopeResult(reply);
    if (!result.ok()) {
        return result.error();
    }
    const std::optional<DocumentValue>& value = result.value();
    // A missing result is a plain false, not an error, whereas a status other than 200 or
    // malformed JSON has already returned an error above.
    return value.has_value() && value->toString().toLower() == QStringLiteral("true");
}

QCoro::Task<Outcome<HttpReply>> FunctionClient::createCustomTokenReply(QString idToken)
{
    // The token travels in the body, and the call is made without a bearer.
    const DocumentMap fields { { QStringLiteral("id_token"), idToken } };
    co_return co_await callPlain(QStringLiteral("createCustomTokenNew"), fields);
}

QCoro::Task<Outcome<std::optional<QString>>> FunctionClient::createCustomTokenNew(QString idToken)
{
    auto reply = co_await createCustomTokenReply(std::move(idToken));
    if (!reply.ok()) {
        co_return reply.error();
    }
    // The refusal's status and body are dropped here; createCustomTokenReply keeps them. On 200
    // the body is taken as it is, without a check that it holds anything.
    if (reply.value().status != 200) {
        co_return std::optional<QString>();
    }
    co_return std::optional<QString>(reply.value().text());
}

QCoro::Task<Outcome<std::optional<QString>>> FunctionClient::sendSignInLink(
    QString email, QString accountId, QString path)
{
    const DocumentMap fields { { QStringLiteral("email"), email }, { QStringLiteral("accountId"), accountId },
        { QStringLiteral("path"), path } };
    auto reply = co_await callPlain(QStringLiteral("sendSignInLink"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    // Judged by status alone: text in a 200 reply is ignored, unlike in the three calls that
    // follow.
    co_return bodyUnlessOk(reply.value());
}

QCoro::Task<Outcome<std::optional<QString>>> FunctionClient::sendPinVerificationCode(
    QString email, QString accountId, QString verificationCode)
{
    const DocumentMap fields { { QStringLiteral("email"), email }, { QStringLiteral("accountId"), accountId },
        { QStringLiteral("verificationCode"), verificationCode } };
    auto reply = co_await callPlain(QStringLiteral("sendPinVerificationCode"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return bodyUnlessOkAndEmpty(reply.value());
}

QCoro::Task<Outcome<std::optional<QString>>> FunctionClient::sendResetPassword(QString email)
{
    const DocumentMap fields { { QStringLiteral("email"), email } };
    auto reply = co_await callPlain(QStringLiteral("sendResetPassword"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return bodyUnlessOkAndEmpty(reply.value());
}

QCoro::Task<Outcome<std::optional<QString>>> FunctionClient::sendWelcomeSetPassword(QString email)
{
    const DocumentMap fields { { QStringLiteral("email"), email } };
    auto reply = co_await callPlain(QStringLiteral("sendWelcomeSetPassword"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return bodyUnlessOkAndEmpty(reply.value());
}

QCoro::Task<Outcome<std::optional<QString>>> FunctionClient::applyOnBoardDataNew(
    QString accountId, DocumentMap data)
{
    // With the envelope around it this gives two levels of "data": the outer one is the
    // envelope's, the inner one holds the onboarding values next to accountId.
    const DocumentMap fields { { QStringLiteral("accountId"), accountId },
        { QStringLiteral("data"), DocumentValue(data) } };
    auto reply = co_await callEnvelope(QStringLiteral("applyOnBoardDataNew"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return resultText(reply.value());
}

QCoro::Task<Outcome<bool>> FunctionClient::createCredentials(QString email, QString password)
{
    // googleId is put in explicitly as null beside the e-mail and password.
    const DocumentMap fields { { QStringLiteral("googleId"), nullptr }, { QStringLiteral("email"), email },
        { QStringLiteral("password"), password } };
    auto reply = co_await callEnvelope(QStringLiteral("createCredentials"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    co_return resultIsTrue(reply.value());
}

QCoro::Task<Outcome<bool>> FunctionClient::isEmailAlreadyUsed(QString email, QString currentUserId)
{
    const DocumentMap fields { { QStringLiteral("email"), email },
        { QStringLiteral("currentUserId"), currentUserId } };
    auto reply = co_await callEnvelope(QStringLiteral("isEmailAlreadyUsed"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    // False also covers a 200 reply without a result, so it does not prove that the backend looked
    // the address up.
    co_return resultIsTrue(reply.value());
}

QCoro::Task<Outcome<void>> FunctionClient::unlinkUser(QString userId)
{
    const DocumentMap fields { { QStringLiteral("userId"), userId } };
    auto reply = co_await callEnvelope(QStringLiteral("unlinkUser"), fields);
    if (!reply.ok()) {
        co_return reply.error();
    }
    // A reply with an error status ends here as well, so success tells the caller that the backend
    // answered, not that the user was unlinked.
    co_return Outcome<void>();
}

} // namespace zentavo
