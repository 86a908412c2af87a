#pragma once

#include "foundation/outcome.h"

#include <QString>

namespace zentavo {

// The check a store file passes before the store opens it: SQLite's quick check, and a file
// with tables must hold the store's "meta" table (another program's database is not ours).
// It never writes to the file, its write-ahead log or its shared-memory file. With a log or
// journal left over (a program that ended without closing, or one still running), it checks
// a copy: a connection on the file itself would copy the log into the file when it closes,
// and a file that fails must stay exactly as it was, for whoever recovers it.
class StoreFileCheck {
public:
    // Nothing for a missing or empty file. A failure is data-loss and names the files left.
    [[nodiscard]] static Outcome<void> run(const QString& filePath);

private:
    // The check on one file (the store file or its copy): true when it passes.
    static bool passes(const QString& filePath);
    static bool hasCompanions(const QString& filePath);
};

} // namespace zentavo
