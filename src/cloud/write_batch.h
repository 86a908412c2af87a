#pragma once

#include "cloud/document_reference.h"

#include <optional>

namespace zentavo {

// Up to 500 writes committed together: all of them or none.
class WriteBatch {
public:
    explicit WriteBatch(std::shared_ptr<DocumentDatabase> database);

    WriteBatch& set(
        const DocumentReference& document, const DocumentMap& data, SetOptions options = SetOptions::Replace);
    WriteBatch& update(const DocumentReference& document, const DocumentMap& fields);
    WriteBatch& update(const DocumentReference& document, const QList<FieldUpdate>& fields);
    WriteBatch& create(const DocumentReference& document, const DocumentMap& data);
    WriteBatch& remove(const DocumentReference& document);

    qsizetype size() const { return writes_.size(); }
    QCoro::Task<Outcome<void>> commit() const;

private:
    std::shared_ptr<DocumentDatabase> database_;
    QList<WriteOperation> writes_;
    std::optional<Error> error_;
};

} // namespace zentavo
