/*
 * Hands out references to a collection's documents and adds new ones under fresh ids. The path
 * lives in the query's spec, so the class keeps no state of its own.
 */
#include "cloud/collection_reference.h"

#include "cloud/document_database.h"
#include "foundation/id_maker.h"

namespace zentavo {

namespace {

// Takes its arguments by value: the caller's map may be gone while the write is awaited.
QCoro::Task<Outcome<DocumentReference>> addDocument(DocumentReference reference, DocumentMap data)
{
    const Outcome<void> written = co_await reference.set(data);
    if (!written.ok()) {
        co_return written.error();
    }
    co_return reference;
}

} // namespace

CollectionReference::CollectionReference(std::shared_ptr<DocumentDatabase> database, const QString& path)
    : Query(std::move(database), QuerySpec(path))
{
}

QString CollectionReference::id() const
{
    // "users/u1/notes" gives "notes".
    return path().section(QLatin1Char('/'), -1);
}

DocumentReference CollectionReference::doc(const QString& id) const
{
    return DocumentReference(database(), path(), id);
}

DocumentReference CollectionReference::doc() const
{
    return doc(IdMaker::documentId());
}

QCoro::Task<Outcome<DocumentReference>> CollectionReference::add(const DocumentMap& data) const
{
    return addDocument(doc(), data);
}

} // namespace zentavo
