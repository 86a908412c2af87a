#pragma once

#include "backend/identity.h"
#include "backend/shared_private_file.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <functional>
#include <optional>

namespace zentavo {

// The backend's sign-in identities, kept in one owner-only file that no
// document query reaches. Every change is written before it is reported. Programs whose
// backends share the file see each other's changes at their next look, and an identity another
// program made is told to `setOnCreated` as one made here.
// Passwords are digested and checked on the slow-digest worker, so a sign-in
// never holds the event loop.
class IdentityRegistry {
public:
    // Reads the file when it exists; a broken file throws FormatError.
    explicit IdentityRegistry(QString filePath);

    // Told the uid of each identity made, once it is saved (here or by another program).
    void setOnCreated(std::function<void(const QString& uid)> onCreated)
    {
        m_onCreated = std::move(onCreated);
    }

    const QString& path() const { return m_file.path(); }
    // Reads the file again when another program changed it.
    void refresh() const;

    std::optional<Identity> byUid(const QString& uid) const;
    std::optional<Identity> byEmail(const QString& email) const;
    QList<Identity> all() const
    {
        refresh();
        return m_byUid.values();
    }

    // "email-already-in-use" when the address is taken. An empty password makes
    // an identity that signs in only by link or token. A uid is drawn unless one is
    // given (credentials made for an existing user document); a taken uid fails.
    [[nodiscard]] QCoro::Task<Outcome<Identity>> create(
        QString email, QString password, QString provider, QString uid = {});
    // The identity for that address and password: "invalid-credential" for an
    // unknown address and a wrong password alike (both take a full digest),
    // "user-disabled" when disabled.
    [[nodiscard]] QCoro::Task<Outcome<Identity>> checkPassword(QString email, QString password) const;
    // How a password comes: replacing the one in use, or as the first one a person chooses (the
    // welcome mail's link), which takes the place of the password the program made up at sign-up.
    enum class PasswordChange { replace, first };
    // A new password revokes the tokens issued so far when it replaces a known one; a first
    // password does not (nor any password of an identity that had none): nobody but the
    // program knew the one before, so no sign-in made with it is a stranger's.
    [[nodiscard]] QCoro::Task<Outcome<Identity>> setPassword(
        QString uid, QString password, PasswordChange change = PasswordChange::replace);
    // Adds the sign-in provider to the identity's list when it is not there yet.
    [[nodiscard]] Outcome<Identity> addProvider(const QString& uid, const QString& provider);
    [[nodiscard]] Outcome<Identity> update(const Identity& identity);
    [[nodiscard]] Outcome<void> remove(const QString& uid);

private:
    [[nodiscard]] Outcome<void> save() const;

    mutable SharedPrivateFile m_file;
    mutable QHash<QString, Identity> m_byUid;
    std::function<void(const QString&)> m_onCreated;
};

} // namespace zentavo
