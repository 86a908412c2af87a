#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

namespace zentavo {

// One sign-in identity of the backend. The password is kept only as a salted
// PBKDF2-SHA256 digest.
struct Identity {
    QString uid;
    // Lower-cased.
    QString email;
    QByteArray passwordSalt;
    QByteArray passwordDigest;
    // "password", "emailLink", "custom", "google.com", ...
    QStringList providers;
    bool disabled = false;
    // Staff users get the super-admin role claim.
    bool staff = false;
    // Claims the backend adds to every ID token of this user ("account_id", ...).
    DocumentMap claims;
    qint64 createdAtMs = 0;
    // Tokens issued before this moment count as revoked.
    qint64 tokensValidAfterMs = 0;

    bool hasPassword() const { return !passwordDigest.isEmpty(); }
    DocumentMap toMap() const;
    static Identity fromMap(const DocumentMap& map);
};

} // namespace zentavo
