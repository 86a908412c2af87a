#include "hub/global_data_holder.h"

#include "foundation/app_shared_keys.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"

#include <utility>

namespace zentavo {

GlobalDataHolder::GlobalDataHolder(TimeService& timeService, AppSharedPreferences& preferences)
    : timeService_(timeService)
    , preferences_(preferences)
{
    loggedAccountId_.add(preferences_.getLoggedAccountId());
    accountId_.add(preferences_.getAccountId());
    userId_.add(preferences_.getUserId());
    avatarId_.add(preferences_.getAvatarId());
    profileId_.add(preferences_.getProfileId());
    deviceId_.add(preferences_.getDeviceId());
    setStorageListeners();
}

GlobalDataHolder::~GlobalDataHolder() = default;

void GlobalDataHolder::setStorageListeners()
{
    persist(loggedAccountId_, &AppSharedPreferences::setLoggedAccountId,
        keyText(AppSharedKeys::LOGGED_ACCOUNT_ID));
    persist(accountId_, &AppSharedPreferences::setAccountId, keyText(AppSharedKeys::ACCOUNT_ID));
    persist(userId_, &AppSharedPreferences::setUserId, keyText(AppSharedKeys::USER_ID));
    persist(avatarId_, &AppSharedPreferences::setAvatarId, keyText(AppSharedKeys::AVATAR_ID));
    persist(profileId_, &AppSharedPreferences::setProfileId, keyText(AppSharedKeys::PROFILE_ID));
    persist(deviceId_, &AppSharedPreferences::setDeviceId, keyText(AppSharedKeys::DEVICE_ID));
}

void GlobalDataHolder::persist(ValueStreamController<QString>& stream, Store store, const QString& key)
{
    stream.listen([preferences = &preferences_, store, key](const std::optional<QString>& id) {
        // Removes the key for none. The id is in memory at once; only the file write can
        // fail, and then the log says so.
        (preferences->*store)(id).then([key](bool stored) {
            if (!stored)
                LogService::instance().warnN(QStringLiteral("Selected id not stored: ") + key);
        });
    });
}

void GlobalDataHolder::publishAuthUid(std::optional<QString> uid)
{
    authUid_.add(std::move(uid));
}

void GlobalDataHolder::publishAccountId(std::optional<QString> id)
{
    accountId_.add(std::move(id));
}

void GlobalDataHolder::publishLoggedAccountId(std::optional<QString> id)
{
    loggedAccountId_.add(std::move(id));
}

void GlobalDataHolder::publishSuspendedAccountId(std::optional<QString> id)
{
    suspendedAccountId_.add(std::move(id));
}

void GlobalDataHolder::publishIsSuperAdmin(bool isSuperAdmin)
{
    isSuperAdmin_.add(isSuperAdmin);
}

void GlobalDataHolder::publishDeviceId(std::optional<QString> id)
{
    deviceId_.add(std::move(id));
}

QCoro::Task<void> GlobalDataHolder::signOut(SignOutOptions options)
{
    return signOutSequences_.signOut(std::move(options));
}

QCoro::Task<void> GlobalDataHolder::avatarSignOut(std::optional<QString> reason)
{
    return signOutSequences_.avatarSignOut(std::move(reason));
}

void GlobalDataHolder::keepSectionForRebuild()
{
    sectionToRestore_ = desktopSection_.currentValue();
}

std::optional<GlobalDataHolder::DesktopSection> GlobalDataHolder::takeSectionToRestore()
{
    return std::exchange(sectionToRestore_, std::nullopt);
}

void GlobalDataHolder::clearIdsCache()
{
    loggedAccountId_.add(std::nullopt);
    accountId_.add(std::nullopt);
    authUid_.add(std::nullopt);
    loggedUser_.add(std::nullopt);
    loggedAvatar_.add(std::nullopt);
    profileId_.add(std::nullopt);
    userId_.add(std::nullopt);
    deviceId_.add(std::nullopt);
    avatarId_.add(std::nullopt);
    isSuperAdmin_.add(false);
    isManager_.add(false);
    suspendedAccountId_.add(std::nullopt);
    drawerState_.setValue({});
}

} // namespace zentavo
