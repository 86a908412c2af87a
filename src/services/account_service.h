#pragma once

#include "cloud/collection_reference.h"
#include "foundation/document_map.h"
#include "foundation/outcome.h"
#include "foundation/stream.h"
#include "model/account.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class LogService;
class WriteBatch;

// The family accounts (root "accounts"): reads, live queries and writes.
class AccountService {
public:
    AccountService(std::shared_ptr<DocumentDatabase> database, LogService& log);

    // None for a missing document and, without logging, for a failed read: the sign-out
    // double check takes none as "the account cannot be read".
    [[nodiscard]] QCoro::Task<std::optional<Account>> accountFuture(QString id);
    // The account or none on each change; none for an id that cannot name a document.
    std::optional<Stream<std::optional<Account>>> accountStream(const QString& id);
    // None on failure.
    [[nodiscard]] QCoro::Task<std::optional<QList<Account>>> accountsFuture();
    Stream<QList<Account>> accountsStream();

    // Keys may be dotted paths and hold array-union or remove markers.
    [[nodiscard]] QCoro::Task<Outcome<void>> update(QString id, DocumentMap fields);
    [[nodiscard]] QCoro::Task<Outcome<void>> remove(QString id);
    void update(WriteBatch& batch, const QString& id, const DocumentMap& fields);
    void remove(WriteBatch& batch, const QString& id);

    const CollectionReference& accountCollection() const { return accounts_; }

private:
    std::shared_ptr<DocumentDatabase> database_;
    LogService& log_;
    CollectionReference accounts_;
};

} // namespace zentavo
