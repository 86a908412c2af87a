#pragma once

#include <QString>

namespace zentavo {

// What an outside sign-in provider hands over after its own sign-in; either token
// may be empty.
struct AuthCredential {
    QString providerId;
    QString idToken;
    QString accessToken;

    static AuthCredential google(const QString& idToken, const QString& accessToken)
    {
        return AuthCredential { QStringLiteral("google.com"), idToken, accessToken };
    }
};

} // namespace zentavo
