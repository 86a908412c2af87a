#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// An ID token with what its payload says.
struct IdTokenResult {
    QString token;
    // The decoded payload: "uid", "email", "account_id", "suspended", the role claim, …
    DocumentMap claims;
    // Milliseconds since the epoch.
    qint64 issuedAtMs = 0;
    qint64 expirationMs = 0;
};

} // namespace zentavo
