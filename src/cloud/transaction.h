#pragma once

#include "cloud/document_reference.h"
#include "cloud/document_store.h"

#include <optional>

namespace zentavo {

// The reads and writes of one attempt of a transaction: reads come first; the writes commit
// only if no document read has changed meanwhile (else the attempt is aborted and rerun).
class Transaction {
public:
    explicit Transaction(std::shared_ptr<DocumentDatabase> database);

    QCoro::Task<Outcome<DocumentSnapshot>> get(const DocumentReference& document);
    Transaction& set(
        const DocumentReference& document, const DocumentMap& data, SetOptions options = SetOptions::Replace);
    Transaction& update(const DocumentReference& document, const DocumentMap& fields);
    Transaction& update(const DocumentReference& document, const QList<FieldUpdate>& fields);
    Transaction& create(const DocumentReference& document, const DocumentMap& data);
    Transaction& remove(const DocumentReference& document);

    const QList<ReadVersion>& reads() const { return reads_; }
    const QList<WriteOperation>& writes() const { return writes_; }
    const std::optional<Error>& error() const { return error_; }

private:
    std::shared_ptr<DocumentDatabase> database_;
    QList<ReadVersion> reads_;
    QList<WriteOperation> writes_;
    std::optional<Error> error_;
};

} // namespace zentavo
