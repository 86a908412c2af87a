#pragma once

#include <QString>
#include <QStringList>

namespace zentavo {

// The signed-in user as the authentication client knows it.
struct AuthUser {
    QString uid;
    // Lower-cased; empty for a user without one.
    QString email;
    // How the user has signed in so far: "password", "emailLink", "google.com", …
    QStringList providers;

    bool operator==(const AuthUser&) const = default;
};

} // namespace zentavo
