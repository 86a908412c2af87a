#pragma once

#include <QString>

// The operations of the authentication endpoint: each is a POST of a JSON object
// to the endpoint + "/" + name. Success is 200 with a JSON object; a failure is
// another status with {"error": {"code": status, "message": one of auth_error's
// codes, "detail": text}}.
namespace zentavo::auth_operation {

// {email, password} → session. Session replies: {uid, email, providers, idToken,
// refreshToken, expiresIn (seconds)}.
inline const QString signUp = QStringLiteral("signUp");
// {email, password} → session.
inline const QString signInWithPassword = QStringLiteral("signInWithPassword");
// {token} → session.
inline const QString signInWithCustomToken = QStringLiteral("signInWithCustomToken");
// {idToken, accessToken} (either may be empty) → session.
inline const QString signInWithIdp = QStringLiteral("signInWithIdp");
// {email, oobCode} → session; uses the code up.
inline const QString signInWithEmailLink = QStringLiteral("signInWithEmailLink");
// {oobCode} → {email, mode}; leaves the code unused.
inline const QString checkActionCode = QStringLiteral("checkActionCode");
// {oobCode} → {email} of a password-reset code; leaves it unused.
inline const QString verifyPasswordResetCode = QStringLiteral("verifyPasswordResetCode");
// {oobCode, newPassword} → {email}; uses the code up and revokes earlier tokens.
inline const QString confirmPasswordReset = QStringLiteral("confirmPasswordReset");
// {refreshToken} → session with a new ID token (and a new refresh token when the one sent
// is of the earlier form).
inline const QString token = QStringLiteral("token");
// A GET, not a POST: the JWK set of the public keys that check the backend's tokens
// ({"keys": [{kty, crv, x, y, use, alg, kid}]}).
inline const QString publicKeys = QStringLiteral("keys");

} // namespace zentavo::auth_operation
