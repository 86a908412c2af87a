#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

namespace zentavo {

class DocumentDatabase;
class IdentityRegistry;

// What goes with a family account once its document is deleted: every document of
// its sub-collections, the account's entry in its users' "accountsMap", and the
// users that belong to no other account together with their sign-in.
class AccountCascade {
public:
    AccountCascade() = delete;

    // The sub-collections a family account holds.
    static const QStringList& subCollections();
    // Deletes every document of a collection in batches; the count deleted.
    [[nodiscard]] static QCoro::Task<Outcome<int>> clearCollection(
        std::shared_ptr<DocumentDatabase> store, QString collectionPath);
    // Safe to run again: what is gone stays gone.
    [[nodiscard]] static QCoro::Task<Outcome<void>> cascade(
        std::shared_ptr<DocumentDatabase> store, IdentityRegistry& identities, QString accountId);
};

} // namespace zentavo
