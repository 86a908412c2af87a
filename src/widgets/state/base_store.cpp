/*
 * Mirrors the holder's two role flags and selected account, and signals each change by name. The
 * holder's values pass through the same public setters that other callers use, so both share one
 * comparison and one signal.
 */
#include "widgets/state/base_store.h"

#include "hub/global_data_holder.h"

namespace zentavo {

BaseStore::BaseStore(GlobalDataHolder& holder, QObject* parent)
    : QObject(parent)
    , holder_(holder)
{
    // A none from the holder reads as false for the two flags.
    superAdminListener_ = holder_.isSuperAdmin().listen(
        this, [this](const std::optional<bool>& value) { setIsSuperAdmin(value.value_or(false)); });
    managerListener_ = holder_.isManager().listen(
        this, [this](const std::optional<bool>& value) { setIsManager(value.value_or(false)); });
    accountListener_ = holder_.accountId().listen(
        this, [this](const std::optional<QString>& value) { setAccountId(value); });
}

BaseStore::~BaseStore()
{
    // A subclass's override does not run from here, so it must be called before destruction. The
    // holder must still exist, as dispose reaches it by reference.
    if (!disposed_)
        BaseStore::dispose();
}

void BaseStore::setIsSuperAdmin(bool value)
{
    if (isSuperAdmin_ == value)
        return;
    // Stored before the signal, so a directly connected slot reads the new value.
    isSuperAdmin_ = value;
    Q_EMIT changed(QStringLiteral("_BaseStore.isSuperAdmin"));
}

void BaseStore::setIsManager(bool value)
{
    if (isManager_ == value)
        return;
    isManager_ = value;
    Q_EMIT changed(QStringLiteral("_BaseStore.isManager"));
}

void BaseStore::setAccountId(std::optional<QString> value)
{
    if (accountId_ == value)
        return;
    accountId_ = std::move(value);
    Q_EMIT changed(QStringLiteral("_BaseStore.accountId"));
}

void BaseStore::dispose()
{
    if (disposed_)
        return;
    // Makes a second call, such as the destructor's, return early.
    disposed_ = true;
    holder_.isSuperAdmin().removeListener(superAdminListener_);
    holder_.isManager().removeListener(managerListener_);
    holder_.accountId().removeListener(accountListener_);
}

} // namespace zentavo

#include "moc_base_store.cpp"
