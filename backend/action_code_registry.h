#pragma once

#include "backend/shared_private_file.h"
#include "foundation/outcome.h"

#include <QHash>
#include <QString>

namespace zentavo {

// Single-use e-mail action codes (sign-in links, password resets), valid one
// hour on the clock source and kept in an owner-only file, which the backends of several
// programs on one family folder share: a code one issued another accepts, once.
class ActionCodeRegistry {
public:
    static constexpr qint64 lifetimeMs = 3'600'000;

    struct Code {
        QString code;
        // "signIn", "resetPassword", "setPassword"
        QString mode;
        QString email;
        qint64 expiresAtMs = 0;
        // A password link of the welcome mail: the first password a person chooses.
        bool firstPassword = false;
    };

    explicit ActionCodeRegistry(QString filePath);

    [[nodiscard]] Outcome<Code> issue(const QString& mode, const QString& email, bool firstPassword = false);
    // The code while it is unused and unexpired, left unused; else "invalid-action-code".
    [[nodiscard]] Outcome<Code> check(const QString& code) const;
    // As check(), of the given mode, and uses the code up.
    [[nodiscard]] Outcome<Code> consume(const QString& code, const QString& mode);

private:
    // Reads the file again when another program changed it.
    void refresh() const;
    [[nodiscard]] Outcome<void> save() const;

    mutable SharedPrivateFile m_file;
    mutable QHash<QString, Code> m_codes;
};

} // namespace zentavo
