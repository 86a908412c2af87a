#pragma once

#include "cloud/document_snapshot.h"
#include "cloud/listener_registration.h"
#include "cloud/set_options.h"
#include "cloud/write_operation.h"
#include "foundation/outcome.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace zentavo {

class CollectionReference;
class DocumentDatabase;

// A document of the store, reached through one handle (and its principal). Every write
// completes after its commit with success or a store error.
class DocumentReference {
public:
    DocumentReference(std::shared_ptr<DocumentDatabase> database, QString collectionPath, QString id);

    const QString& id() const { return id_; }
    const QString& collectionPath() const { return collectionPath_; }
    QString path() const { return collectionPath_ + QLatin1Char('/') + id_; }
    CollectionReference collection(const QString& relativePath) const;

    QCoro::Task<Outcome<DocumentSnapshot>> get() const;
    QCoro::Task<Outcome<void>> set(const DocumentMap& data, SetOptions options = SetOptions::Replace) const;
    // Each key is a dotted field path whose value replaces the field. Paths that overlap (a
    // field twice, a field and a field inside it) and dotted paths holding "~", "*", "/", "["
    // or "]" are refused with invalid-argument; nothing is written.
    QCoro::Task<Outcome<void>> update(const DocumentMap& fields) const;
    QCoro::Task<Outcome<void>> update(const QList<FieldUpdate>& fields) const;
    QCoro::Task<Outcome<void>> create(const DocumentMap& data) const;
    QCoro::Task<Outcome<void>> remove() const;

    // Every snapshot, the first included, on the event loop; an error ends the listener.
    ListenerRegistration snapshots(std::function<void(const DocumentSnapshot&)> onNext,
        std::function<void(const Error&)> onError = {}) const;

    const std::shared_ptr<DocumentDatabase>& database() const { return database_; }

    // The write operations of the calls above, for batches and transactions.
    WriteOperation setOperation(const DocumentMap& data, SetOptions options) const;
    Outcome<WriteOperation> updateOperation(const DocumentMap& fields) const;
    WriteOperation updateOperation(const QList<FieldUpdate>& fields) const;
    WriteOperation createOperation(const DocumentMap& data) const;
    WriteOperation removeOperation() const;

    bool operator==(const DocumentReference& other) const;

private:
    std::shared_ptr<DocumentDatabase> database_;
    QString collectionPath_;
    QString id_;
};

} // namespace zentavo
