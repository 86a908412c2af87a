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
    if (!writes().isEmpty()) {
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

} // namespace zentavo
