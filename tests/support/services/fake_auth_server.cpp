#include "support/services/fake_auth_server.h"

#include "cloud/auth_error_codes.h"
#include "cloud/http_request.h"
#include "foundation/json_codec.h"
#include "support/cloud/fake_http_client.h"

namespace zentavo {

QByteArray FakeAuthServer::base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString FakeAuthServer::jwtOf(const DocumentMap& claims)
{
    return QString::fromLatin1(base64Url(R"({"alg":"none"})") + '.'
        + base64Url(JsonCodec::serialize(DocumentValue(claims))) + ".sig");
}

HttpReply FakeAuthServer::jsonReply(int status, const DocumentMap& body)
{
    return HttpReply { status, { { "Content-Type", "application/json" } },
        JsonCodec::serialize(DocumentValue(body)) };
}

QUrl FakeAuthServer::operationUrl(const QString& operation) const
{
    return QUrl(endpoint.toString() + QLatin1Char('/') + operation);
}

Outcome<HttpReply> FakeAuthServer::session() const
{
    DocumentMap token = claims;
    token.insert("uid", uid);
    token.insert("iat", nowMs / 1000);
    token.insert("exp", nowMs / 1000 + 3600);
    return jsonReply(200,
        { { "uid", uid }, { "email", email }, { "providers", DocumentList { "password" } },
            { "idToken", jwtOf(token) }, { "refreshToken", "refresh-1" }, { "expiresIn", 3600 } });
}

Outcome<HttpReply> FakeAuthServer::refusal(const QString& code)
{
    return jsonReply(
        400, { { "error", DocumentMap { { "code", 400 }, { "message", code }, { "detail", "no" } } } });
}

void FakeAuthServer::install()
{
    http.respond("POST", operationUrl("signInWithPassword"), [this](const HttpRequest& request) {
        const DocumentMap body = JsonCodec::parse(request.body).toMap();
        return body.value("password").toText() == password ? session()
                                                           : refusal(auth_error::invalidCredential);
    });
    http.respond("POST", operationUrl("signInWithCustomToken"), [this](const HttpRequest& request) {
        const DocumentMap body = JsonCodec::parse(request.body).toMap();
        return body.value("token").toText() == "ct-good" ? session() : refusal(auth_error::invalidCredential);
    });
    http.respond("POST", operationUrl("signInWithIdp"), [this](const HttpRequest& request) {
        const DocumentMap body = JsonCodec::parse(request.body).toMap();
        return body.value("accessToken").toText() == "at-good" ? session()
                                                               : refusal(auth_error::invalidCredential);
    });
    http.respond("POST", operationUrl("token"), [this](const HttpRequest&) -> Outcome<HttpReply> {
        ++renewals;
        if (renewal.isEmpty())
            return session();
        if (renewal == auth_error::unavailable)
            return Error(QStringLiteral("unavailable"), QStringLiteral("unreachable"));
        return refusal(renewal);
    });
    http.respond(
        "POST", operationUrl("signUp"),
        [this](const HttpRequest&) { return signUpError.isEmpty() ? session() : refusal(signUpError); },
        signUpDelayMs);
}

} // namespace zentavo
