/*
 * Turns calls on one document into write operations and passes them to the shared database. The
 * builder methods only fill in kind, path, id and payload; set, update, create and remove each
 * commit a list holding one such operation, so a batch made with the same builders carries the
 * same operations. Of the writes, only the update with dotted keys can be refused here, before
 * anything is committed. Reads and listeners hand the stored path and id straight on.
 */
#include "cloud/document_reference.h"

#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "cloud/store_error.h"
#include "foundation/argument_error.h"

namespace zentavo {

DocumentReference::DocumentReference(
    std::shared_ptr<DocumentDatabase> database, QString collectionPath, QString id)
    : database_(std::move(database))
    , collectionPath_(std::move(collectionPath))
    , id_(std::move(id))
{
}

CollectionReference DocumentReference::collection(const QString& relativePath) const
{
    // Joined as plain text: for the document "users/u1", the relative path "orders" gives
    // "users/u1/orders".
    return CollectionReference(database_, path() + QLatin1Char('/') + relativePath);
}

QCoro::Task<Outcome<DocumentSnapshot>> DocumentReference::get() const
{
    return database_->getDocument(collectionPath_, id_);
}

WriteOperation DocumentReference::setOperation(const DocumentMap& data, SetOptions options) const
{
    WriteOperation operation;
    operation.kind = options == SetOptions::Merge ? WriteOperation::Kind::Merge : WriteOperation::Kind::Set;
    operation.collectionPath = collectionPath_;
    operation.id = id_;
    // Sentinels inside the data are carried along as they are; nothing is resolved when the
    // operation is built.
    operation.data = data;
    return operation;
}

// Turns each key into a FieldPath and lets the list overload build the operation. The first bad
// key ends the whole call with invalid-argument, so a partly converted update never gets out.
Outcome<WriteOperation> DocumentReference::updateOperation(const DocumentMap& fields) const
{
    QList<FieldUpdate> updates;
    try {
        for (const auto& [key, value] : fields) {
            // As the cloud database: these need an explicit field path, never a dotted one.
            for (const QChar c : key) {
                // Tested on the whole key before it is split, so "a.b*" is refused though "b*"
                // would pass as a segment. A caller with such a key uses the list overload with
                // explicit segments.
                if (c == u'~' || c == u'*' || c == u'/' || c == u'[' || c == u']') {
                    return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
                        QStringLiteral("A dotted field path cannot hold '%1': %2").arg(c).arg(key), path());
                }
            }
            updates.append({ FieldPath::fromDotted(key), value });
        }
    } catch (const ArgumentError& error) {
        // fromDotted throws on an empty segment, as in "a..b"; caught here, it reaches the caller
        // as an ordinary outcome.
        return StoreError::make(
            QString::fromLatin1(StoreErrorCode::invalidArgument), error.message(), path());
    }
    return updateOperation(updates);
}

WriteOperation DocumentReference::updateOperation(const QList<FieldUpdate>& fields) const
{
    WriteOperation operation;
    operation.kind = WriteOperation::Kind::Update;
    operation.collectionPath = collectionPath_;
    operation.id = id_;
    operation.fields = fields;
    return operation;
}

WriteOperation DocumentReference::createOperation(const DocumentMap& data) const
{
    // Replace only serves to fill in path, id and data; the kind it yields is overwritten on the
    // next line.
    WriteOperation operation = setOperation(data, SetOptions::Replace);
    operation.kind = WriteOperation::Kind::Create;
    return operation;
}

WriteOperation DocumentReference::removeOperation() const
{
    WriteOperation operation;
    operation.kind = WriteOperation::Kind::Delete;
    operation.collectionPath = collectionPath_;
    operation.id = id_;
    return operation;
}

QCoro::Task<Outcome<void>> DocumentReference::set(const DocumentMap& data, SetOptions options) const
{
    return database_->commitWrites({ setOperation(data, options) });
}

QCoro::Task<Outcome<void>> DocumentReference::update(const DocumentMap& fields) const
{
    Outcome<WriteOperation> operation = updateOperation(fields);
    if (!operation.ok()) {
        // The refusal still has to come back as a task, and commitWrites is not called.
        return database_->fail(operation.error());
    }
    return database_->commitWrites({ operation.takeValue() });
}

QCoro::Task<Outcome<void>> DocumentReference::update(const QList<FieldUpdate>& fields) const
{
    return database_->commitWrites({ updateOperation(fields) });
}

QCoro::Task<Outcome<void>> DocumentReference::create(const DocumentMap& data) const
{
    return database_->commitWrites({ createOperation(data) });
}

QCoro::Task<Outcome<void>> DocumentReference::remove() const
{
    return database_->commitWrites({ removeOperation() });
}

ListenerRegistration DocumentReference::snapshots(
    std::function<void(const DocumentSnapshot&)> onNext, std::function<void(const Error&)> onError) const
{
    // onQuery stays empty, since this listener is registered for a single document.
    ListenerCallbacks callbacks;
    callbacks.onDocument = std::move(onNext);
    callbacks.onError = std::move(onError);
    return database_->listenDocument(collectionPath_, id_, std::move(callbacks));
}

bool DocumentReference::operator==(const DocumentReference& other) const
{
    // Databases are compared by pointer, so equal paths reached through two database objects are
    // different references.
    return database_ == other.database_ && collectionPath_ == other.collectionPath_ && id_ == other.id_;
}

} // namespace zentavo
