/*
 * Mirrors three values of the holder into members and emits changed() with a property name when
 * one really changes. Values flow from the holder's streams through the follow methods to the
 * setters, which drop repeats. dispose() ends the flow, and the holder must live until then.
 */
#include "widgets/base_store.h"

#include "hub/global_data_holder.h"

namespace zentavo {

BaseStore::BaseStore(GlobalDataHolder& holder, QObject* parent)
    : QObject(parent)
    , holder_(holder)
{
    superAdminListener_ = holder_.isSuperAdmin().listen(
        this, [this](const std::optional<bool>& value) { followSuperAdmin(value); });
    managerListener_ = holder_.isManager().listen(
        this, [this](const std::optional<bool>& value) { followManager(value); });
    accountListener_ = holder_.accountId().listen(
        this, [this](const std::optional<QString>& value) { followAccountId(value); });
}

BaseStore::~BaseStore()
{
    // The qualified call runs this class's own dispose(), as the subclass part is already
    // destroyed here.
    if (!disposed_)
        BaseStore::dispose();
}

void BaseStore::setIsSuperAdmin(bool value)
{
    if (isSuperAdmin_ == value)
        return;
    // The member is written before the signal, so a directly connected slot reads the new value.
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

void BaseStore::followSuperAdmin(const std::optional<bool>& value)
{
    // An empty value differs from false and passes this check, then becomes false: after true that
    // emits a change, after false the setter stops it.
    if (value != std::optional<bool>(isSuperAdmin_))
        setIsSuperAdmin(value.value_or(false));
}

void BaseStore::followManager(const std::optional<bool>& value)
{
    if (value != std::optional<bool>(isManager_))
        setIsManager(value.value_or(false));
}

void BaseStore::followAccountId(const std::optional<QString>& value)
{
    // Unlike the two flags, an empty id is kept as empty, so no account stays distinct from an
    // empty string.
    if (value != accountId_)
        setAccountId(value);
}

void BaseStore::dispose()
{
    if (disposed_)
        return;
    // Makes a second call, by hand or from the destructor, do nothing, so no handle is removed
    // twice.
    disposed_ = true;
    holder_.isSuperAdmin().removeListener(superAdminListener_);
    holder_.isManager().removeListener(managerListener_);
    holder_.accountId().removeListener(accountListener_);
}

} // namespace zentavo
