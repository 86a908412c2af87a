#pragma once

#include "cloud/auth_user.h"
#include "foundation/outcome.h"

#include <QString>

#include <optional>

namespace zentavo {

// The signed-in user and its refresh token, kept in a file only the user can
// read so that a restart finds the session. Never the password.
class AuthSessionFile {
public:
    struct Saved {
        AuthUser user;
        QString refreshToken;
    };

    // "" keeps nothing.
    explicit AuthSessionFile(QString path);

    // None when there is no file or it cannot be read.
    std::optional<Saved> load() const;
    [[nodiscard]] Outcome<void> save(const Saved& saved) const;
    void clear() const;

private:
    QString path_;
};

} // namespace zentavo
