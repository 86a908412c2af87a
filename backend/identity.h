#pragma once

#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

namespace zentavo {

// One sign-in identity of the backend. The password is kept only as a salted
// slow digest (SlowDigest's stored form).
struct Identity {
    QString uid;
    // Lower-cased.
    QString email;
    // "pbkdf2-sha256$<iterations>$<salt>$<digest>"; empty without a password.
    QString passwordVerifier;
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
    // The password is one a person chose through a mailed link, not the one the program made up
    // at sign-up (which nobody knows).
    bool passwordChosen = false;

    bool hasPassword() const { return !passwordVerifier.isEmpty(); }
    DocumentMap toMap() const;
    // Also reads the earlier form with "passwordSalt" and "passwordDigest" (the same
    // digest at 120,000 rounds), so files written before keep their passwords.
    static Identity fromMap(const DocumentMap& map);
};

} // namespace zentavo
