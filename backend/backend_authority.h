#pragma once

#include "backend/identity.h"
#include "backend/token_service.h"
#include "foundation/outcome.h"

#include <functional>
#include <optional>

namespace zentavo {

class IdentityRegistry;

// Turns identities into tokens and tokens back into identities, with the
// identity's state applied: disabled users and tokens issued before a revocation
// are refused.
class BackendAuthority {
public:
    // The account's suspension moment (ms) for an identity, read when a token is minted.
    using SuspensionSource = std::function<std::optional<qint64>(const Identity&)>;

    BackendAuthority(TokenService& tokens, IdentityRegistry& identities);

    void setSuspensionSource(SuspensionSource source) { m_suspension = std::move(source); }

    // An ID token carrying "email", the identity's own claims ("account_id", …),
    // "suspended" when the account is suspended and the role claim for staff.
    QString mintIdToken(const Identity& identity) const;
    QString mintCustomToken(const Identity& identity) const;
    [[nodiscard]] Outcome<Identity> verifyIdToken(const QString& token) const;
    [[nodiscard]] Outcome<Identity> verifyCustomToken(const QString& token) const;
    // The long-lived token a client keeps to get new ID tokens.
    QString mintRefreshToken(const Identity& identity) const;
    [[nodiscard]] Outcome<Identity> verifyRefreshToken(const QString& token) const;

    // The test sign-in provider: the credential an outside provider (Google, Apple)
    // would hand over for that address after its pop-up.
    QString mintProviderToken(
        const QString& email, const QString& providerId = QStringLiteral("google.com")) const;
    struct ProviderSignIn {
        QString email;
        QString providerId;
    };
    [[nodiscard]] Outcome<ProviderSignIn> verifyProviderToken(const QString& token) const;

    TokenService& tokens() const { return m_tokens; }
    IdentityRegistry& identities() const { return m_identities; }

private:
    [[nodiscard]] Outcome<Identity> verify(TokenService::Kind kind, const QString& token) const;

    TokenService& m_tokens;
    IdentityRegistry& m_identities;
    SuspensionSource m_suspension;
};

} // namespace zentavo
