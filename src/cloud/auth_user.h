#pragma once

#include "foundation/document_map.h"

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

    // {uid, email, providers}: the user part of a session reply and of the session file.
    DocumentMap toMap() const;
    // Missing or mistyped fields read as empty; providers that are not texts are left out; the
    // address is lower-cased.
    static AuthUser fromMap(const DocumentMap& map);

    bool operator==(const AuthUser&) const = default;
};

} // namespace zentavo
