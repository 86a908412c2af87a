/*
 * Mints tokens for identities and, on the way back, accepts a token only if the identity behind it
 * is still in good standing. TokenService handles the tokens themselves, and the registry supplies
 * the identity's present state, so a change there takes effect on tokens already handed out. ID,
 * custom and refresh tokens share one verification; provider tokens have their own, as they need
 * not belong to a known identity. Both services are held by reference and must outlive this
 * object.
 */
#include "backend/backend_authority.h"

#include "backend/identity_registry.h"
#include "cloud/auth_error_codes.h"
#include "cloud/claim_names.h"

namespace zentavo {

BackendAuthority::BackendAuthority(TokenService& tokens, IdentityRegistry& identities)
    : m_tokens(tokens)
    , m_identities(identities)
{
}

QString BackendAuthority::mintIdToken(const Identity& identity) const
{
    DocumentMap claims;
    if (!identity.email.isEmpty()) {
        claims.insert(QLatin1String(ClaimNames::email), identity.email);
    }
    // The order matters for equal names: the identity's own claims come after the e-mail, and
    // "suspended" and the role come last, so that a stored claim does not replace them.
    for (const auto& [key, value] : identity.claims) {
        claims.insert(key, value);
    }
    // Without a suspension source no token carries the claim. Since it is read at minting, a
    // suspension shows in the next ID token and not in those already issued.
    if (m_suspension) {
        if (const std::optional<qint64> suspendedAt = m_suspension(identity)) {
            claims.insert(QLatin1String(ClaimNames::suspended), *suspendedAt);
        }
    }
    if (identity.staff) {
        claims.insert(QLatin1String(ClaimNames::role), ClaimNames::superAdminRole);
    }
    return m_tokens.mint(TokenService::Kind::Id, identity.uid, claims);
}

QString BackendAuthority::mintCustomToken(const Identity& identity) const
{
    return m_tokens.mint(TokenService::Kind::Custom, identity.uid);
}

Outcome<Identity> BackendAuthority::verifyIdToken(const QString& token) const
{
    return verify(TokenService::Kind::Id, token);
}

Outcome<Identity> BackendAuthority::verifyCustomToken(const QString& token) const
{
    return verify(TokenService::Kind::Custom, token);
}

QString BackendAuthority::mintRefreshToken(const Identity& identity) const
{
    return m_tokens.mint(TokenService::Kind::Refresh, identity.uid);
}

Outcome<Identity> BackendAuthority::verifyRefreshToken(const QString& token) const
{
    return verify(TokenService::Kind::Refresh, token);
}

// The address is trimmed and put in lower case before it goes into both the subject and the claim.
// The subject is the provider, a colon and that address, so one address at two providers gives two
// subjects.
QString BackendAuthority::mintProviderToken(const QString& email, const QString& providerId) const
{
    const QString address = email.trimmed().toLower();
    return m_tokens.mint(TokenService::Kind::Provider, providerId + QLatin1Char(':') + address,
        DocumentMap {
            { QLatin1String(ClaimNames::email), address }, { QStringLiteral("provider"), providerId } });
}

// Does not ask the registry: the address may have no identity yet, and the caller decides whether
// to make one.
Outcome<BackendAuthority::ProviderSignIn> BackendAuthority::verifyProviderToken(const QString& token) const
{
    auto claims = m_tokens.verify(TokenService::Kind::Provider, token);
    if (!claims.ok()) {
        return claims.error();
    }
    const DocumentValue email = claims.value().value(QLatin1String(ClaimNames::email));
    const DocumentValue provider = claims.value().value(QStringLiteral("provider"));
    if (!email.isText() || email.toText().isEmpty() || !provider.isText()) {
        return Error(auth_error::invalidCredential, QStringLiteral("The credential names no user"));
    }
    return ProviderSignIn { email.toText(), provider.toText() };
}

// Looks the identity up afresh instead of relying on the token's claims, then refuses it if it is
// missing, disabled or revoked, in that order.
Outcome<Identity> BackendAuthority::verify(TokenService::Kind kind, const QString& token) const
{
    auto claims = m_tokens.verify(kind, token);
    if (!claims.ok()) {
        return claims.error();
    }
    const QString uid = claims.value().value(QLatin1String(ClaimNames::uid)).toText();
    const std::optional<Identity> identity = m_identities.byUid(uid);
    if (!identity) {
        return Error(auth_error::invalidCredential, QStringLiteral("The user no longer exists"));
    }
    if (identity->disabled) {
        return Error(auth_error::userDisabled, QStringLiteral("This user has been disabled"));
    }
    // For example, a revocation at 1700000000900 ms divides down to 1700000000 s: a token issued
    // in that second passes, one issued at 1699999999 is refused.
    const qint64 issuedAt = claims.value().value(QLatin1String(ClaimNames::issuedAt)).toInteger();
    // Whole seconds, as tokens carry them: a token of the revoking second itself still holds.
    if (issuedAt < identity->tokensValidAfterMs / 1000) {
        return Error(auth_error::userTokenExpired, QStringLiteral("The token has been revoked"));
    }
    return *identity;
}

} // namespace zentavo
