#pragma once

#include "cloud/document_store.h"
#include "cloud/staged_writes.h"

namespace zentavo {

class Query;

// The reads and writes of one attempt of a transaction: reads come first; the writes commit
// only if nothing read has changed meanwhile, no document and no query's result (else the
// attempt is aborted and rerun).
class Transaction : public StagedWrites<Transaction> {
public:
    explicit Transaction(std::shared_ptr<DocumentDatabase> database);

    QCoro::Task<Outcome<DocumentSnapshot>> get(const DocumentReference& document);
    // A query read inside the transaction, such as a count that a write must keep under a
    // limit: the commit runs it again and aborts when its result differs.
    QCoro::Task<Outcome<QuerySnapshot>> get(const Query& query);

    const QList<ReadVersion>& reads() const { return reads_; }
    const QList<QueryRead>& queryReads() const { return queryReads_; }

private:
    std::shared_ptr<DocumentDatabase> database_;
    QList<ReadVersion> reads_;
    QList<QueryRead> queryReads_;
};

} // namespace zentavo
