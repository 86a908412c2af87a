#pragma once

#include "foundation/outcome.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace zentavo {

// The write ids of the commits the store server applied, per principal, kept a day: a
// commit re-sent with a kept id (its answer was lost with the connection) is answered
// without being applied again. A small SQLite file of its own in the backend's folder
// (synchronous FULL, so an id recorded survives a power cut), or memory only.
class AppliedWriteIds {
public:
    static constexpr qint64 keepMs = 24LL * 3600 * 1000;

    // An empty path keeps the ids in memory (tests).
    [[nodiscard]] static Outcome<std::unique_ptr<AppliedWriteIds>> open(const QString& filePath);
    ~AppliedWriteIds();
    AppliedWriteIds(const AppliedWriteIds&) = delete;
    AppliedWriteIds& operator=(const AppliedWriteIds&) = delete;

    // Whether the principal's commit with this id was applied in the last day.
    bool contains(const QString& principal, const QString& writeId);
    // Records an applied commit (at the clock source's time); ids older than a day go now
    // and then.
    void record(const QString& principal, const QString& writeId);
    // Forgets the ids older than a day.
    void prune();

private:
    explicit AppliedWriteIds(sqlite3* db);

    sqlite3* db_;
    int recordsSincePrune_ = 0;
};

} // namespace zentavo
