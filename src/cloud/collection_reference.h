#pragma once

#include "cloud/document_reference.h"
#include "cloud/query.h"

namespace zentavo {

// A collection of the store: a query over all its documents, and the way to its documents.
class CollectionReference : public Query {
public:
    CollectionReference(std::shared_ptr<DocumentDatabase> database, const QString& path);

    const QString& path() const { return spec().collectionPath(); }
    QString id() const;

    DocumentReference doc(const QString& id) const;
    // A document with a fresh random id, not yet written.
    DocumentReference doc() const;
    // Writes data under a fresh random id.
    QCoro::Task<Outcome<DocumentReference>> add(const DocumentMap& data) const;
};

} // namespace zentavo
