/*
 * Keeps a reference to one sub-collection in step with the selected account id: the constructor
 * registers a listener that replaces current_, and the destructor takes it off. The listener and
 * the static of share build, so both treat a missing selection alike.
 */
#include "services/account_collection.h"

#include "cloud/account_path.h"
#include "cloud/document_database.h"
#include "services/selected_ids_source.h"

namespace zentavo {

AccountCollection::AccountCollection(
    std::shared_ptr<DocumentDatabase> database, SelectedIdsSource& ids, QString name)
    : ids_(ids)
{
    // The lambda holds this, so the object must stay at its address and remove the listener before
    // it dies.
    listener_ = ids_.accountId().listen(
        [this, database = std::move(database), name = std::move(name)](
            const std::optional<QString>& id) { current_ = build(database, id, name); });
}

AccountCollection::~AccountCollection()
{
    ids_.accountId().removeListener(listener_);
}

std::optional<CollectionReference> AccountCollection::of(
    const std::shared_ptr<DocumentDatabase>& database, SelectedIdsSource& ids, const QString& name)
{
    return build(database, ids.accountId().currentValue(), name);
}

QString AccountCollection::selectedAccountId(SelectedIdsSource& ids)
{
    return ids.accountId().currentValue().value_or(QString());
}

std::optional<CollectionReference> AccountCollection::build(const std::shared_ptr<DocumentDatabase>& database,
    const std::optional<QString>& accountId, const QString& name)
{
    // An empty id would leave a gap in the document path.
    if (!accountId || accountId->isEmpty()) {
        return std::nullopt;
    }
    return database->collection(account_path::collection(*accountId, name));
}

} // namespace zentavo
