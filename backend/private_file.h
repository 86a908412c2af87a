#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

namespace zentavo {

// Files only this user may read (secrets, identities): written whole through a
// temporary file and a rename, with owner-only permissions from the start.
class PrivateFile {
public:
    [[nodiscard]] static Outcome<void> write(const QString& path, const QByteArray& bytes);
    // A missing file reads as none.
    [[nodiscard]] static Outcome<std::optional<QByteArray>> read(const QString& path);
    // Creates the folder (and its parents) readable by the owner only.
    [[nodiscard]] static Outcome<void> makeFolder(const QString& path);
};

} // namespace zentavo
