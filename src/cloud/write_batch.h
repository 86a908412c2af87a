#pragma once

#include "cloud/staged_writes.h"

namespace zentavo {

// Up to 500 writes committed together: all of them or none.
class WriteBatch : public StagedWrites<WriteBatch> {
public:
    explicit WriteBatch(std::shared_ptr<DocumentDatabase> database);

    QCoro::Task<Outcome<void>> commit() const;

private:
    std::shared_ptr<DocumentDatabase> database_;
};

} // namespace zentavo
