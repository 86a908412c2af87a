#pragma once

#include "cloud/document_store.h"
#include "cloud/staged_writes.h"

namespace zentavo {

// The reads and writes of one attempt of a transaction: reads come first; the writes commit
// only if no document read has changed meanwhile (else the attempt is aborted and rerun).
class Transaction : public StagedWrites<Transaction> {
public:
    explicit Transaction(std::shared_ptr<DocumentDatabase> database);

    QCoro::Task<Outcome<DocumentSnapshot>> get(const DocumentReference& document);

    const QList<ReadVersion>& reads() const { return reads_; }

private:
    std::shared_ptr<DocumentDatabase> database_;
    QList<ReadVersion> reads_;
};

} // namespace zentavo
