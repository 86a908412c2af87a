#pragma once

#include "cloud/collection_reference.h"
#include "foundation/value_stream_controller.h"

#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class SelectedIdsSource;

// One sub-collection of the selected account ("accounts"/{account}/<name>), rebuilt on every
// change of the selected account id; nothing while no account (or an empty id) is selected.
// The selection must outlive it.
class AccountCollection {
public:
    AccountCollection(std::shared_ptr<DocumentDatabase> database, SelectedIdsSource& ids, QString name);
    ~AccountCollection();
    AccountCollection(const AccountCollection&) = delete;
    AccountCollection& operator=(const AccountCollection&) = delete;

    const std::optional<CollectionReference>& current() const { return current_; }

    // The same collection made from the selection as it is now, for stores that build the
    // path at each call.
    static std::optional<CollectionReference> of(
        const std::shared_ptr<DocumentDatabase>& database, SelectedIdsSource& ids, const QString& name);
    // The selected account id, "" when none.
    static QString selectedAccountId(SelectedIdsSource& ids);

private:
    static std::optional<CollectionReference> build(const std::shared_ptr<DocumentDatabase>& database,
        const std::optional<QString>& accountId, const QString& name);

    SelectedIdsSource& ids_;
    ValueStreamController<QString>::Handle listener_;
    std::optional<CollectionReference> current_;
};

} // namespace zentavo
