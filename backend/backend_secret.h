#pragma once

#include "foundation/outcome.h"

#include <QByteArray>
#include <QString>

namespace zentavo {

// The backend's signing secret: 32 random bytes made on first run and kept in a
// file only this user may read. It signs tokens and link hashes and is never logged.
class BackendSecret {
public:
    static constexpr qsizetype size = 32;
    [[nodiscard]] static Outcome<QByteArray> loadOrCreate(const QString& path);
};

} // namespace zentavo
