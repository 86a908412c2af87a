#pragma once

#include "foundation/document_map.h"

#include <QString>

namespace zentavo {

// Who an operation comes from: nobody signed in, a signed-in user with the claims of its
// token, or the backend's admin. Each store handle carries one.
class Principal {
public:
    enum class Kind { SignedOut, User, Admin };

    Principal() = default;
    static Principal signedOut() { return Principal(); }
    static Principal user(const QString& uid, const DocumentMap& claims);
    static Principal admin();

    Kind kind() const { return kind_; }
    bool isSignedOut() const { return kind_ == Kind::SignedOut; }
    bool isUser() const { return kind_ == Kind::User; }
    bool isAdmin() const { return kind_ == Kind::Admin; }
    const QString& uid() const { return uid_; }
    const DocumentMap& claims() const { return claims_; }

    // The account of the "account_id" claim, empty when it has none.
    QString accountId() const;
    // True for the backend admin and for users whose role claim says super-admin.
    bool isSuperAdmin() const;

    bool operator==(const Principal& other) const;

private:
    Kind kind_ = Kind::SignedOut;
    QString uid_;
    DocumentMap claims_;
};

} // namespace zentavo
