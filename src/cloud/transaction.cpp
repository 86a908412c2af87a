#include "cloud/transaction.h"

#include "cloud/document_database.h"
#include "cloud/store_error.h"

namespace zentavo {

Transaction::Transaction(std::shared_ptr<DocumentDatabase> database)
    : database_(std::move(database))
{
}

QCoro::Task<Outcome<DocumentSnapshot>> Transaction::get(const DocumentReference& document)
{
    if (!writes_.isEmpty()) {
        co_return StoreError::make(QString::fromLatin1(StoreErrorCode::invalidArgument),
            QStringLiteral("A transaction reads before it writes"), document.path());
    }
    qint64 version = 0;
    Outcome<DocumentSnapshot> snapshot
        = co_await database_->getDocument(document.collectionPath(), document.id(), &version);
    if (snapshot.ok()) {
        reads_.append(ReadVersion { document.collectionPath(), document.id(), version });
    }
    co_return snapshot;
}

Transaction& Transaction::set(const DocumentReference& document, const DocumentMap& data, SetOptions options)
{
    writes_.append(document.setOperation(data, options));
    return *this;
}

Transaction& Transaction::update(const DocumentReference& document, const DocumentMap& fields)
{
    Outcome<WriteOperation> operation = document.updateOperation(fields);
    if (operation.ok()) {
        writes_.append(operation.takeValue());
    } else if (!error_) {
        error_ = operation.error();
    }
    return *this;
}

Transaction& Transaction::update(const DocumentReference& document, const QList<FieldUpdate>& fields)
{
    writes_.append(document.updateOperation(fields));
    return *this;
}

Transaction& Transaction::create(const DocumentReference& document, const DocumentMap& data)
{
    writes_.append(document.createOperation(data));
    return *this;
}

Transaction& Transaction::remove(const DocumentReference& document)
{
    writes_.append(document.removeOperation());
    return *this;
}

} // namespace zentavo
