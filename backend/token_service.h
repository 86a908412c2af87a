#pragma once

#include "foundation/document_map.h"
#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

namespace zentavo {

// Mints and checks the backend's tokens: three-part JWTs signed with HMAC-SHA256
// by the backend secret, on the clock source. ID, custom and provider tokens hold
// one hour from issue; refresh tokens a year (a new password revokes them). The
// kinds differ by audience, so none passes for another.
class TokenService {
public:
    // Provider tokens stand for the credentials an outside sign-in provider would give.
    enum class Kind { Id, Custom, Refresh, Provider };
    static constexpr qint64 lifetimeSeconds = 3600;
    static constexpr qint64 refreshLifetimeSeconds = 365LL * 24 * 3600;

    explicit TokenService(QByteArray secret);

    // The claims given plus uid, iat and exp.
    QString mint(Kind kind, const QString& uid, const DocumentMap& claims = {}) const;
    // The claims of a well-signed token of that kind that has not run out:
    // "invalid-credential" for anything malformed or badly signed,
    // "user-token-expired" once the hour is over.
    [[nodiscard]] Outcome<DocumentMap> verify(Kind kind, const QString& token) const;
    // HMAC-SHA256 of data with the backend secret (also for link hashes).
    QByteArray sign(const QByteArray& data) const;
    static bool equalInConstantTime(const QByteArray& a, const QByteArray& b);

private:
    QByteArray m_secret;
};

} // namespace zentavo
