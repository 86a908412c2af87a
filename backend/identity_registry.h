#pragma once

#include "backend/identity.h"
#include "foundation/outcome.h"

#include <QHash>

#include <optional>

namespace zentavo {

// The backend's sign-in identities, kept in one owner-only file that no
// document query reaches. Every change is written before it is reported.
class IdentityRegistry {
public:
    static constexpr int digestIterations = 120'000;

    // Reads the file when it exists; a broken file throws FormatError.
    explicit IdentityRegistry(QString filePath);

    std::optional<Identity> byUid(const QString& uid) const;
    std::optional<Identity> byEmail(const QString& email) const;
    QList<Identity> all() const { return m_byUid.values(); }

    // "email-already-in-use" when the address is taken. An empty password makes
    // an identity that signs in only by link or token.
    [[nodiscard]] Outcome<Identity> create(
        const QString& email, const QString& password, const QString& provider);
    // The identity for that address and password: "invalid-credential" for an
    // unknown address and a wrong password alike, "user-disabled" when disabled.
    [[nodiscard]] Outcome<Identity> checkPassword(const QString& email, const QString& password) const;
    // A new password also revokes the tokens issued so far.
    [[nodiscard]] Outcome<Identity> setPassword(const QString& uid, const QString& password);
    [[nodiscard]] Outcome<Identity> update(const Identity& identity);
    [[nodiscard]] Outcome<void> remove(const QString& uid);

    static QByteArray digest(const QString& password, const QByteArray& salt);

private:
    [[nodiscard]] Outcome<void> save() const;

    QString m_path;
    QHash<QString, Identity> m_byUid;
};

} // namespace zentavo
