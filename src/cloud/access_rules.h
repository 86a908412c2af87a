#pragma once

#include "cloud/principal.h"
#include "cloud/write_operation.h"
#include "foundation/document_map.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zentavo {

// The access rules of the store, checked for every operation against the principal of the
// handle it comes through. They stand in for the cloud's security rules, which this program
// cannot rely on: they are not filters, so a query that would return a forbidden document
// fails as a whole.
class AccessRules {
public:
    enum class Operation { Get, Query, Create, Set, Merge, Update, Delete };
    // The operation a write of this kind asks the rules for.
    static Operation operationOf(WriteOperation::Kind kind);
    // The field names a write gives, for the rules that look at them.
    static QStringList fieldsGivenBy(const WriteOperation& write);

    // Reads a document (collection path, id) for rules that depend on other documents.
    using Lookup
        = std::function<std::optional<DocumentMap>(const QString& collectionPath, const QString& id)>;

    explicit AccessRules(Lookup lookup);

    // Whether the principal may query the collection at all; each result document must also
    // pass canRead.
    bool canQuery(const Principal& principal, const QString& collectionPath) const;
    // Whether the principal may read the document (data is null when it is missing).
    bool canRead(const Principal& principal, const QString& collectionPath, const QString& id,
        const DocumentMap* data) const;
    // Whether the principal may write: old and next are null when the document is missing
    // before or after the write; writtenFields are the names the write gives (the keys of a
    // set or merge, the dotted paths of an update).
    bool canWrite(const Principal& principal, Operation operation, const QString& collectionPath,
        const QString& id, const DocumentMap* old, const DocumentMap* next,
        const QStringList& writtenFields = {}) const;

    // Forgets what was looked up for the caller's accounts; the engine calls it at the
    // start of each operation, so one query checks many documents with one lookup.
    void clearMemo() const { memo_.reset(); }

    static bool isLocalisationCollection(const QString& root);
    // The root collections every family shares: reports, votes and surveys.
    static bool isSharedBoardCollection(const QString& root);
    static const QString& authenticationCollection();
    // The collections whose documents decide access to others: a user's "accountsMap" (with
    // the token's account claim) makes its memberships, a device's "accountIds" its family.
    static const QString& usersCollection();
    static const QString& devicesCollection();

private:
    QStringList accountsOf(const Principal& principal) const;
    bool isMember(const Principal& principal, const QString& accountId) const;
    bool sharesAccount(const Principal& principal, const DocumentMap* user) const;
    bool holdsCallerAccount(const Principal& principal, const DocumentMap* device) const;
    bool isSetupTakeOver(const Principal& principal, const QString& id, const DocumentMap& next,
        const QStringList& writtenFields) const;
    bool familyMayWriteShared(const Principal& principal, Operation operation, const QString& root,
        const DocumentMap* old, const DocumentMap* next) const;
    bool userMayAccess(const Principal& principal, bool write, const QStringList& segments, const QString& id,
        const DocumentMap* data) const;

    Lookup lookup_;
    mutable std::optional<std::pair<QString, QStringList>> memo_;
};

} // namespace zentavo
