#pragma once

#include "cloud/http_reply.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <optional>

namespace zentavo {

class HttpClient;

// Calls the backend's functions: POST to the functions base + "/" + name with a
// JSON body, either plain or as the {"data": …} envelope that carries the
// signed-in user's ID token as a bearer. Failures to reach the backend are
// passed on as the HTTP client gave them, never read as an answer.
class FunctionClient {
public:
    // The signed-in user's ID token, or none when nobody is signed in.
    using IdTokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

    FunctionClient(HttpClient& http, QUrl functionsBase, IdTokenSource idTokens = {});

    void setIdTokenSource(IdTokenSource idTokens);
    QUrl functionUrl(const QString& name) const;

    // Whether a plain call carries the signed-in user's ID token as a bearer.
    enum class Bearer { None, IfSignedIn };

    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> callPlain(
        QString name, DocumentMap fields, qint64 timeoutMs = 0, Bearer bearer = Bearer::None);
    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> callEnvelope(
        QString name, DocumentMap fields, qint64 timeoutMs = 0);

    // The custom token (the whole body) on 200; none on any other status.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> createCustomTokenNew(QString idToken);
    // The same call's whole reply, for a caller that tells why no token came.
    [[nodiscard]] QCoro::Task<Outcome<HttpReply>> createCustomTokenReply(QString idToken);
    // None when sent; otherwise the reply body, the error to show.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> sendSignInLink(
        QString email, QString accountId, QString path);
    // None only for 200 with an empty body; otherwise the reply body.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> sendPinVerificationCode(
        QString email, QString accountId, QString verificationCode);
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> sendResetPassword(QString email);
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> sendWelcomeSetPassword(QString email);
    // None when applied; a text is the error to show. Another status than 200 fails.
    [[nodiscard]] QCoro::Task<Outcome<std::optional<QString>>> applyOnBoardDataNew(
        QString accountId, DocumentMap data);
    // True when "result" reads "true" in any letter case.
    [[nodiscard]] QCoro::Task<Outcome<bool>> createCredentials(QString email, QString password);
    [[nodiscard]] QCoro::Task<Outcome<bool>> isEmailAlreadyUsed(QString email, QString currentUserId);
    // The reply is not read; only a failure to reach the backend fails.
    [[nodiscard]] QCoro::Task<Outcome<void>> unlinkUser(QString userId);

    // The rules by which replies are read, shared with the tests.
    static std::optional<QString> bodyUnlessOk(const HttpReply& reply);
    static std::optional<QString> bodyUnlessOkAndEmpty(const HttpReply& reply);
    static Outcome<std::optional<QString>> resultText(const HttpReply& reply);
    static Outcome<bool> resultIsTrue(const HttpReply& reply);

private:
    // "Authorization: Bearer <ID token>" while somebody is signed in; nothing otherwise.
    QCoro::Task<QList<QPair<QByteArray, QByteArray>>> bearerHeaders();

    HttpClient& m_http;
    QUrl m_base;
    IdTokenSource m_idTokens;
};

} // namespace zentavo
