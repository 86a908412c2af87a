#pragma once

#include <QByteArray>
#include <QString>

namespace zentavo {

// What makes a program the same program under any name or in any folder: the build id its
// linker wrote into an ELF executable (a note that a copy, a rename or bytes appended after it
// keep), and, for an executable without one, the digest of its content.
class ExecutableIdentity {
public:
    // Files larger than this are not read whole for a digest.
    static constexpr qint64 maxDigestBytes = 256LL * 1024 * 1024;

    // The build id of the ELF file ("gnu:" or "go:" and the id); empty when it has none or is
    // no ELF file.
    static QByteArray buildId(const QString& path);
    // The SHA-256 of the file's content; empty when it cannot be read or is too large.
    static QByteArray digest(const QString& path);
};

} // namespace zentavo
