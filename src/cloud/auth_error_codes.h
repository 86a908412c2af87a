#pragma once

#include <QString>

// The failure codes of sign-in and tokens, shared by the authentication client,
// the sign-in services and the local backend.
namespace zentavo::auth_error {

// Unknown user and wrong password alike, so neither can be told from the other.
inline const QString invalidCredential = QStringLiteral("invalid-credential");
inline const QString userDisabled = QStringLiteral("user-disabled");
// A token that has run out or was revoked.
inline const QString userTokenExpired = QStringLiteral("user-token-expired");
inline const QString emailAlreadyInUse = QStringLiteral("email-already-in-use");
// A used, unknown or expired e-mail action code.
inline const QString invalidActionCode = QStringLiteral("invalid-action-code");
// An operation that needs a signed-in user was asked with nobody signed in.
inline const QString noCurrentUser = QStringLiteral("no-current-user");
// The backend could not be reached (connection failure or time-out); kept apart
// from every answer so that callers can fall back to what they know.
inline const QString unavailable = QStringLiteral("unavailable");
// The person closed a provider's sign-in pop-up before it finished.
inline const QString popupClosedByUser = QStringLiteral("popup-closed-by-user");

} // namespace zentavo::auth_error
