#pragma once

#include "backend/token_signing_key.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

namespace zentavo {

// Mints and checks the backend's tokens: three-part JWTs signed ES256 (ECDSA P-256,
// SHA-256) by the backend's token key, on the clock source, so that a holder of the public
// key can check them but not make them. ID, custom and provider tokens hold one hour from
// issue; refresh tokens a year (a new password revokes them). The kinds differ by audience,
// so none passes for another. The HMAC secret signs what is not a user's token (link
// hashes, codes).
//
// Tokens of the earlier form (HS256 with the secret) are refused, except a refresh token:
// only this backend ever reads one, and a session kept from before holds one, so its
// program renews its ID token without being signed out (and is handed a new refresh token).
class TokenService {
public:
    // Provider tokens stand for the credentials an outside sign-in provider would give.
    enum class Kind { Id, Custom, Refresh, Provider };
    static constexpr qint64 lifetimeSeconds = 3600;
    static constexpr qint64 refreshLifetimeSeconds = 365LL * 24 * 3600;

    TokenService(QByteArray secret, TokenSigningKey key);

    // The claims given plus uid, iat and exp.
    QString mint(Kind kind, const QString& uid, const DocumentMap& claims = {}) const;
    // The claims of a well-signed token of that kind that has not run out:
    // "invalid-credential" for anything malformed or badly signed,
    // "user-token-expired" once the hour is over.
    [[nodiscard]] Outcome<DocumentMap> verify(Kind kind, const QString& token) const;
    // True for a token of the earlier form (its header names HS256), which is replaced when
    // it is used.
    static bool isEarlierForm(const QString& token);
    // The set of public keys that check the tokens: {"keys": [the key's JWK]}.
    DocumentMap publicKeySet() const;
    const TokenSigningKey& key() const { return m_key; }
    // HMAC-SHA256 of data with the backend secret (also for link hashes).
    QByteArray sign(const QByteArray& data) const;
    static bool equalInConstantTime(const QByteArray& a, const QByteArray& b);

private:
    QByteArray m_secret;
    TokenSigningKey m_key;
};

} // namespace zentavo
