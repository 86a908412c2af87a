#pragma once

#include "cloud/http_reply.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace zentavo {

class FakeHttpClient;

// The sign-in endpoint as far as tests need it, on a FakeHttpClient: one user whose token
// claims the test sets (e-mail and password "right-pw", the custom token "ct-good" or the
// access token "at-good" sign in), and a token renewal that can be made unreachable or refused.
struct FakeAuthServer {
    static inline const QString password = QStringLiteral("right-pw");

    FakeHttpClient& http;
    QUrl endpoint = QUrl(QStringLiteral("http://auth.test/v1"));
    // The time the tokens are issued at (milliseconds).
    qint64 nowMs = 0;
    QString uid = QStringLiteral("uid-1");
    QString email = QStringLiteral("parent@example.com");
    DocumentMap claims { { "email", QStringLiteral("parent@example.com") }, { "account_id", "acc-1" } };
    // "" answers; auth_error::unavailable cannot be reached; any other code refuses.
    QString renewal {};
    int renewals = 0;
    qint64 signUpDelayMs = 0;
    QString signUpError {};

    // Installs the routes (again after a change of the sign-up fields).
    void install();
    QUrl operationUrl(const QString& operation) const;
    Outcome<HttpReply> session() const;

    static Outcome<HttpReply> refusal(const QString& code);
    static QByteArray base64Url(const QByteArray& bytes);
    // An unsigned token carrying the claims.
    static QString jwtOf(const DocumentMap& claims);
    static HttpReply jsonReply(int status, const DocumentMap& body);
};

} // namespace zentavo
