#include "hub/selected_dependencies_service.h"

#include "cloud/localisation_service_new.h"
#include "foundation/action_type.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/time_service.h"
#include "hub/desktop_native_methods.h"
#include "hub/device_action_processor.h"
#include "hub/global_data_holder.h"
#include "hub/hub_shell.h"
#include "model/account_features.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_template_service.h"
#include "services/app_category_service.h"
#include "services/avatar_service.h"
#include "services/bonus_service.h"
#include "services/device_service.h"
#include "services/goal_service.h"
#include "services/mode_rule_service.h"
#include "services/profile_service.h"
#include "services/reward_service.h"
#include "services/service_writes.h"
#include "services/unlocked_goal_service.h"
#include "services/user_service.h"

#include <QMetaObject>

#include <algorithm>

namespace zentavo {

namespace {

const QString kClassName = QStringLiteral("SelectedDependenciesService");
const QString kBlacklistReason = QStringLiteral("User not allowed on that device");

// Replaces a list subscription: the old one ends before the new one starts.
template <class T, class OnList>
void follow(StreamSubscription& subscription, std::optional<Stream<QList<T>>> stream, OnList onList)
{
    subscription.cancel();
    subscription = StreamSubscription();
    if (!stream)
        return;
    subscription = stream->listen([onList](const QList<T>& list) { onList(list); });
}

// The tracking flag of a device: its own setting, else whether it is a child's device.
bool trackingFlag(const Device& device)
{
    return device.fields().enableTimeTracking.value_or(device.fields().childDevice);
}

template <class T> const T* findById(const std::optional<QList<T>>& list, const QString& id)
{
    if (!list)
        return nullptr;
    for (const T& record : *list) {
        if (record.id() == id)
            return &record;
    }
    return nullptr;
}

template <class T> bool sameRecord(const std::optional<T>& last, const T& found)
{
    return last && streamEquals(*last, found);
}

} // namespace

SelectedDependenciesService::SelectedDependenciesService(Dependencies dependencies)
    : d_(dependencies)
{
    GlobalDataHolder& holder = d_.holder;
    DeviceActionProcessor::Hooks hooks;
    hooks.shell = [&holder]() -> HubShell* {
        HubShell* shell = holder.shell();
        return shell && shell->hasNavigator() ? shell : nullptr;
    };
    hooks.signOut = [&holder]() { return holder.signOut(); };
    hooks.avatarSignOut
        = [&holder](std::optional<QString> reason) { return holder.avatarSignOut(std::move(reason)); };
    hooks.session = [&holder]() { return holder.sessionControl(); };
    deviceActions_ = std::make_unique<DeviceActionProcessor>(streams_, holder, d_.actions, d_.devices,
        d_.time, d_.log, d_.functions, d_.publicIp, std::move(hooks));

    daily_ = std::make_unique<HubDailyState>(HubDailyState::Dependencies {
        .streams = streams_,
        .ids = holder,
        .time = d_.time,
        .log = d_.log,
        .sessions = d_.sessions,
        .transactions = d_.transactions,
        .activities = d_.activities,
        .avatars = d_.avatars,
        .users = d_.users,
        .devices = d_.devices,
        .calendars = d_.calendars,
        .publicIp = d_.publicIp,
        .notifications = d_.notifications,
        .heartbeat = d_.heartbeat,
        .desktop = d_.desktop,
        .reloadUnhandledActions = [this](bool reset) { deviceActions_->getListOfUnhandledActions(reset); },
    });

    daily_->startUpdateDay();
    // Construction returns first; the ids are followed from the next turn of the event loop.
    QMetaObject::invokeMethod(
        &context_, [this] { init(); }, Qt::QueuedConnection);
}

SelectedDependenciesService::~SelectedDependenciesService()
{
    *alive_ = false;
    GlobalDataHolder& holder = d_.holder;
    holder.accountId().removeListener(accountIdHandle_);
    holder.avatarId().removeListener(avatarIdHandle_);
    holder.profileId().removeListener(profileIdHandle_);
    holder.deviceId().removeListener(deviceIdHandle_);
    holder.userId().removeListener(userIdHandle_);
    holder.authUid().removeListener(authUidHandle_);
}

std::optional<Device> SelectedDependenciesService::selectedDevice() const
{
    return streams_.selectedDevice.currentValue();
}

// ---- Following ----

void SelectedDependenciesService::init()
{
    if (following_)
        return;
    following_ = true;
    daily_->setupHeartbeatData();
    GlobalDataHolder& holder = d_.holder;
    // A new listener hears a present id at once, so ids restored at start-up take effect here.
    accountIdHandle_
        = holder.accountId().listen([this](const std::optional<QString>& id) { onAccountId(id); });
    avatarIdHandle_ = holder.avatarId().listen([this](const std::optional<QString>& id) { onAvatarId(id); });
    profileIdHandle_
        = holder.profileId().listen([this](const std::optional<QString>& id) { onProfileId(id); });
    deviceIdHandle_ = holder.deviceId().listen([this](const std::optional<QString>& id) { onDeviceId(id); });
    userIdHandle_ = holder.userId().listen([this](const std::optional<QString>& id) { onUserId(id); });
    authUidHandle_ = holder.authUid().listen([this](const std::optional<QString>& uid) { onAuthUid(uid); });
}

void SelectedDependenciesService::onAccountId(const std::optional<QString>& id)
{
    if (!id) {
        streams_.selectedAccount.add(std::nullopt);
        streams_.lastAccount.reset();
        dispose();
        daily_->setupHeartbeatData();
        return;
    }
    daily_->cancelAgenda();
    getAccount();
    getListOfAvatars();
    daily_->startBalanceListeners();
    getListOfUsers();
    getListOfProfiles();
    getListOfBonuses();
    getListOfRewards();
    getListOfGoals();
    getListOfUnlockedGoals();
    daily_->getListOfTodaysAccountSessions();
    getListOfActivityTemplates();
    getListOfDevices(*id);
    getListOfModeRules();
    getListOfAppCategories();
    daily_->setupHeartbeatData();
    deviceActions_->getListOfUnhandledActions(true);
}

void SelectedDependenciesService::onAvatarId(const std::optional<QString>& id)
{
    if (!id) {
        streams_.selectedAvatar.add(std::nullopt);
        daily_->setupHeartbeatData();
        streams_.lastAvatar.reset();
        return;
    }
    setAvatar(id);
    if (SecurePlatform::isDesktopHost())
        daily_->startUpdateTimezoneTimer();
}

void SelectedDependenciesService::onProfileId(const std::optional<QString>& id)
{
    if (!id) {
        streams_.selectedProfile.add(std::nullopt);
        streams_.lastProfile.reset();
        return;
    }
    setProfile(id);
}

void SelectedDependenciesService::onDeviceId(const std::optional<QString>& id)
{
    if (!id) {
        streams_.selectedDevice.add(std::nullopt);
        return;
    }
    setDevice(id);
}

void SelectedDependenciesService::onUserId(const std::optional<QString>& id)
{
    if (!id) {
        streams_.selectedUser.add(std::nullopt);
        streams_.lastUser.reset();
        return;
    }
    setUser(id);
}

void SelectedDependenciesService::onAuthUid(const std::optional<QString>&)
{
    settleRolesLater();
}

// ---- Subscriptions ----

void SelectedDependenciesService::getAccount()
{
    accountSubscription_.cancel();
    accountSubscription_ = StreamSubscription();
    const std::optional<QString> id = d_.holder.accountId().currentValue();
    if (!id)
        return;
    std::optional<Stream<std::optional<Account>>> stream = d_.accounts.accountStream(*id);
    if (!stream)
        return;
    accountSubscription_
        = stream->listen([this](const std::optional<Account>& account) { setAccount(account); });
}

void SelectedDependenciesService::getListOfAvatars()
{
    follow<Avatar>(avatarsSubscription_, d_.avatars.avatarsStream(),
        [this](const QList<Avatar>& list) { setListOfAvatars(list); });
}

void SelectedDependenciesService::getListOfUsers()
{
    const std::optional<QString> id = d_.holder.accountId().currentValue();
    std::optional<Stream<QList<User>>> stream;
    if (id)
        stream = d_.users.usersStream(*id);
    follow<User>(usersSubscription_, stream, [this](const QList<User>& list) { setListOfUsers(list); });
}

void SelectedDependenciesService::getListOfProfiles()
{
    follow<Profile>(profilesSubscription_, d_.profiles.profilesStream(),
        [this](const QList<Profile>& list) { setListOfProfiles(list); });
}

void SelectedDependenciesService::getListOfBonuses()
{
    follow<Bonus>(bonusesSubscription_, d_.bonuses.bonusesStream(),
        [this](const QList<Bonus>& list) { streams_.listOfBonuses.add(list); });
}

void SelectedDependenciesService::getListOfRewards()
{
    follow<Reward>(rewardsSubscription_, d_.rewards.rewardsStream(),
        [this](const QList<Reward>& list) { streams_.listOfRewards.add(list); });
}

void SelectedDependenciesService::getListOfGoals()
{
    follow<Goal>(goalsSubscription_, d_.goals.goalsStream(),
        [this](const QList<Goal>& list) { streams_.listOfGoals.add(list); });
}

void SelectedDependenciesService::getListOfUnlockedGoals()
{
    follow<UnlockedGoal>(unlockedGoalsSubscription_, d_.unlockedGoals.unlockedGoalsStream(),
        [this](const QList<UnlockedGoal>& list) { streams_.listOfUnlockedGoals.add(list); });
}

void SelectedDependenciesService::getListOfModeRules()
{
    follow<ModeRule>(modeRulesSubscription_, std::optional(d_.modeRules.modeRuleStream()),
        [this](const QList<ModeRule>& list) { streams_.listOfModeRules.add(list); });
}

void SelectedDependenciesService::getListOfAppCategories()
{
    follow<AppCategory>(appCategoriesSubscription_, d_.appCategories.stream(),
        [this](const QList<AppCategory>& list) { streams_.listOfAppCategories.add(list); });
}

void SelectedDependenciesService::getListOfDevices(const QString& accountId)
{
    follow<Device>(devicesSubscription_, d_.devices.devicesByAccountIdStream(accountId),
        [this](const QList<Device>& list) { setListOfDevices(list); });
}

void SelectedDependenciesService::getListOfActivityTemplates()
{
    follow<ActivityTemplate>(activityTemplatesSubscription_, d_.activityTemplates.activityTemplatesStream(),
        [this](const QList<ActivityTemplate>& list) { streams_.listOfActivityTemplates.add(list); });
}

// ---- Setters ----

bool SelectedDependenciesService::refusePlaceholder(const QString& kind, const QString& id, bool placeholder)
{
    const QString key = kind + QLatin1Char('/') + id;
    if (!placeholder) {
        refusedPlaceholders_.remove(key);
        return false;
    }
    if (!refusedPlaceholders_.contains(key)) {
        refusedPlaceholders_.insert(key);
        d_.log.warnN(
            QStringLiteral("Unreadable %1 %2 not selected; the last readable one stays").arg(kind, id),
            ServiceWrites::logInfo(kClassName, QStringLiteral("select")));
    }
    return true;
}

void SelectedDependenciesService::setAccount(const std::optional<Account>& account)
{
    if (account && refusePlaceholder(QStringLiteral("account"), account->id(), account->isPlaceholder()))
        return;
    streams_.lastAccount = account;
    streams_.selectedAccount.add(account);
    updateManagerPermission();
    if (account && !account->autoGenerated())
        updateLocalisation(account->lang());
}

void SelectedDependenciesService::updateLocalisation(std::optional<LangEnum> language)
{
    if (!language || *language == LocalisationServiceNew::selectedAppLocale())
        return;
    LocalisationServiceNew::setSelectedLanguage(*language);
    d_.holder.preferences().setSelectedLanguage(*language).then([log = &d_.log](bool stored) {
        if (!stored)
            log->warnN(QStringLiteral("Selected language not stored"));
    });
    // The screens of the old language are built anew from the splash, which leads back to the
    // section (the web build: the page) the parent changed the language on, not to the home.
    d_.holder.keepSectionForRebuild();
    if (!SecurePlatform::isDesktopHost()) {
        if (const std::optional<QString>& page = d_.holder.webPage().currentValue())
            d_.holder.preferences().setPostLoginRoute(*page);
    }
    d_.holder.desktopSection().setCurrentValue(std::nullopt);
    if (HubShell* shell = d_.holder.shell())
        shell->navigateToSplash();
}

void SelectedDependenciesService::setUser(const std::optional<QString>& userId)
{
    if (!userId)
        return;
    const User* found = findById(streams_.listOfUsers.currentValue(), *userId);
    if (!found || sameRecord(streams_.lastUser, *found))
        return;
    streams_.lastUser = *found;
    streams_.selectedUser.add(*found);
    updateManagerPermission();
}

void SelectedDependenciesService::setProfile(const std::optional<QString>& profileId)
{
    if (!profileId)
        return;
    const Profile* found = findById(streams_.listOfProfiles.currentValue(), *profileId);
    if (!found || refusePlaceholder(QStringLiteral("mode"), found->id(), found->isPlaceholder())
        || sameRecord(streams_.lastProfile, *found))
        return;
    streams_.lastProfile = *found;
    streams_.selectedProfile.add(*found);
}

void SelectedDependenciesService::setAvatar(const std::optional<QString>& avatarId)
{
    if (!avatarId)
        return;
    const Avatar* found = findById(streams_.listOfAvatars.currentValue(), *avatarId);
    if (!found || refusePlaceholder(QStringLiteral("avatar"), found->id(), found->isPlaceholder())
        || sameRecord(streams_.lastAvatar, *found))
        return;
    const Avatar avatar = *found;
    if ((!streams_.lastAvatar || streams_.lastAvatar->id() != avatar.id()) && SecurePlatform::isDesktopHost())
        daily_->getListOfScheduledActivities(avatar.id());
    streams_.lastAvatar = avatar;
    streams_.selectedAvatar.add(avatar);
    daily_->setupHeartbeatData();
    updateManagerPermission();
}

void SelectedDependenciesService::setDevice(const std::optional<QString>& deviceId)
{
    if (!deviceId)
        return;
    const Device* found = findById(streams_.listOfDevices.currentValue(), *deviceId);
    if (!found || refusePlaceholder(QStringLiteral("device"), found->id(), found->isPlaceholder()))
        return;
    const Device device = *found;
    const std::optional<Device> old = streams_.selectedDevice.currentValue();

    const std::optional<bool> oldFlag = old ? std::optional<bool>(trackingFlag(*old)) : std::nullopt;
    if (oldFlag != trackingFlag(device))
        daily_->setupRestoringScript(trackingFlag(device));
    streams_.selectedDevice.add(device);
    if (!old || old->id() != device.id()) {
        deviceActions_->getListOfUnhandledActions(false);
        [[maybe_unused]] auto syncing = daily_->syncSystemTimezone();
    }
    d_.time.setTimeZone(device.fields().timezone, device.fields().timeOffset.value_or(0));
    if (device.fields().uploadLog)
        uploadLogs(device);
    denyBlacklistedUser(device);
}

void SelectedDependenciesService::uploadLogs(const Device& device)
{
    // One upload at a time: the flag stays set until an upload succeeded, so every delivery
    // of the device meanwhile would start another.
    if (uploadingLogs_ || !d_.logUploader)
        return;
    std::optional<QCoro::Task<LogUpload>> upload = d_.log.uploadLogs(*d_.logUploader,
        d_.holder.accountId().currentValue(), device.id(), AppSharedPreferences::storageBucketLogs());
    if (!upload)
        return;
    uploadingLogs_ = true;
    std::move(*upload).then([this, alive = alive_, deviceId = device.id()](LogUpload result) {
        if (!*alive)
            return;
        uploadingLogs_ = false;
        const DocumentMap info = ServiceWrites::logInfo(kClassName, QStringLiteral("setDevice"));
        if (!result.outcome.ok()) {
            // The request stays open, so the next delivery of the device tries again.
            d_.log.warnN(QStringLiteral("Log upload failed: ") + result.outcome.error().message(), info);
            return;
        }
        // Only what the upload carried: lines written meanwhile wait for the next request.
        d_.log.clearLogs(result.keys).then([log = &d_.log, info](bool cleared) {
            if (!cleared)
                log->warnN(QStringLiteral("Uploaded log entries not cleared"), info);
        });
        d_.devices.update(deviceId, DocumentMap { { QStringLiteral("uploadLog"), false } })
            .then([log = &d_.log, info](const Outcome<void>& written) {
                if (!written.ok())
                    log->warnN(QStringLiteral("Log request not cleared: ") + written.error().message(), info);
            });
    });
}

void SelectedDependenciesService::denyBlacklistedUser(const Device& device)
{
    const std::optional<QString> userId = d_.holder.userId().currentValue();
    if (!userId || d_.holder.isManager().currentValue().value_or(false)
        || !device.fields().usersBlackList.contains(DocumentValue(*userId)))
        return;
    Action::Fields fields;
    fields.action = wireValue(ActionType::avatarLogout);
    fields.createdAt = d_.time.now();
    fields.deviceId = device.id();
    fields.targetDeviceId = device.id();
    fields.reason = kBlacklistReason;
    fields.userId = *userId;
    fields.targetUserId = *userId;
    d_.actions.set(Action(std::move(fields))).then([log = &d_.log](const Outcome<void>& written) {
        if (!written.ok())
            log->error(
                QStringLiteral("Avatar logout for a blocked user not written: ") + written.error().message(),
                ServiceWrites::logInfo(kClassName, QStringLiteral("setDevice")));
    });
}

void SelectedDependenciesService::setListOfDevices(const QList<Device>& list)
{
    streams_.listOfDevices.add(list);
    setDevice(d_.holder.deviceId().currentValue());
}

void SelectedDependenciesService::setListOfUsers(const QList<User>& list)
{
    streams_.listOfUsers.add(list);
    settleRolesLater();
    setUser(d_.holder.userId().currentValue());
}

void SelectedDependenciesService::setListOfProfiles(const QList<Profile>& list)
{
    const std::optional<QString> profileId = d_.holder.profileId().currentValue();
    if (profileId && SecurePlatform::isDesktopHost() && !findById(std::optional(list), *profileId)) {
        [[maybe_unused]] auto signingOut = d_.holder.avatarSignOut(
            QStringLiteral("The  mode '") + *profileId + QStringLiteral("' was removed from the account."));
    }
    streams_.listOfProfiles.add(list);
    setProfile(d_.holder.profileId().currentValue());
}

void SelectedDependenciesService::setListOfAvatars(const QList<Avatar>& list)
{
    const std::optional<QList<Avatar>> before = streams_.listOfAvatars.currentValue();
    if (list.size() != before.value_or(QList<Avatar> {}).size() || !daily_->hasAgendaSubscription())
        daily_->getAvatarsTodaysAgenda(list);
    streams_.listOfAvatars.add(list);
    if (HubDailyState::storedBalancesChanged(before.value_or(QList<Avatar> {}), list))
        daily_->calculateRealBalance();
    const std::optional<QString> avatarId = d_.holder.avatarId().currentValue();
    if (avatarId && SecurePlatform::isDesktopHost() && !findById(std::optional(list), *avatarId)) {
        [[maybe_unused]] auto signingOut = d_.holder.avatarSignOut(
            QStringLiteral("The avatar '") + *avatarId + QStringLiteral("' was removed from the account."));
    }
    settleRolesLater();
    setAvatar(d_.holder.avatarId().currentValue());
}

void SelectedDependenciesService::settleRolesLater()
{
    GlobalDataHolder& holder = d_.holder;
    [[maybe_unused]] auto settling = rolesLock_.run(
        [this, alive = alive_, users = streams_.listOfUsers.currentValue(),
            avatars = streams_.listOfAvatars.currentValue(), accountId = holder.accountId().currentValue(),
            authUid = holder.authUid().currentValue()] {
            if (*alive)
                setLoggedUserAndRoles(users, avatars, accountId, authUid);
        });
}

void SelectedDependenciesService::setLoggedUserAndRoles(const std::optional<QList<User>>& users,
    const std::optional<QList<Avatar>>& avatars, const std::optional<QString>& accountId,
    const std::optional<QString>& authUid)
{
    GlobalDataHolder& holder = d_.holder;
    if (holder.loggedUser().currentValue() || !users || !avatars || !accountId || !authUid)
        return;
    std::optional<User> user;
    for (const User& candidate : *users) {
        if (candidate.fields().googleId == authUid) {
            user = candidate;
            break;
        }
    }
    std::optional<Avatar> avatar;
    if (user) {
        std::optional<QString> avatarId = holder.avatarId().currentValue();
        if (!avatarId && !user->avatarsMap().isEmpty())
            avatarId = user->avatarsMap().keys().first();
        if (avatarId) {
            if (const Avatar* found = findById(avatars, *avatarId))
                avatar = *found;
        }
    }
    holder.isManager().add(avatar && avatar->userType() == UserType::ACCOUNT_MANAGER);
    holder.loggedUser().add(user);
    holder.loggedAvatar().add(avatar);
}

void SelectedDependenciesService::setUninstallProtection(bool enabled)
{
    if (!SecurePlatform::isDesktopHost() || !d_.native)
        return;
    d_.native->setUninstallProtection(enabled).then([log = &d_.log, enabled](bool on) {
        if (on != enabled)
            log->warnN(QStringLiteral("Uninstall protection not switched ")
                + (enabled ? QStringLiteral("on") : QStringLiteral("off")));
    });
}

void SelectedDependenciesService::updateManagerPermission()
{
    const std::optional<Avatar>& avatar = streams_.selectedAvatar.currentValue();
    const bool manager = avatar && avatar->userType() == UserType::ACCOUNT_MANAGER;
    // A child, or nobody chosen yet, must not be able to remove the program.
    setUninstallProtection(!manager);
    d_.holder.isManager().add(manager);
}

void SelectedDependenciesService::dispose()
{
    accountSubscription_.cancel();
    deviceActions_->cancel();
    for (StreamSubscription* subscription :
        { &avatarsSubscription_, &usersSubscription_, &profilesSubscription_, &bonusesSubscription_,
            &rewardsSubscription_, &goalsSubscription_, &unlockedGoalsSubscription_, &modeRulesSubscription_,
            &activityTemplatesSubscription_, &appCategoriesSubscription_, &devicesSubscription_ })
        subscription->cancel();
    daily_->cancelSubscriptions();

    // The values go as a reset would take them, but the listeners stay: components that live
    // as long as the program (analytics) must hear the next account's records.
    streams_.listOfUsers.setCurrentValue(std::nullopt);
    streams_.listOfProfiles.setCurrentValue(std::nullopt);
    streams_.listOfBonuses.setCurrentValue(std::nullopt);
    streams_.listOfRewards.setCurrentValue(std::nullopt);
    streams_.listOfModeRules.setCurrentValue(std::nullopt);
    streams_.listOfDevices.setCurrentValue(std::nullopt);
    streams_.listOfAvatars.setCurrentValue(std::nullopt);
    streams_.listOfActivityTemplates.setCurrentValue(std::nullopt);
    streams_.selectedDevice.setCurrentValue(std::nullopt);
    streams_.selectedProfile.setCurrentValue(std::nullopt);
    streams_.selectedUser.setCurrentValue(std::nullopt);
    streams_.selectedAvatar.setCurrentValue(std::nullopt);
    streams_.selectedAccount.setCurrentValue(std::nullopt);
    streams_.todaysAvatarsAgenda.setCurrentValue(std::nullopt);
    streams_.todaysActivities.setCurrentValue(std::nullopt);
    // Readers rely on the maps always having a value.
    streams_.lastSessionByAvatarAndDevice.setCurrentValue(HubStreams::LastSessionByDevice {});
    streams_.lastSessionByAvatarAndMode.setCurrentValue(HubStreams::LastSessionByMode {});
    // With their streams cleared, the next account's records must be published even when
    // equal to these.
    streams_.lastUser.reset();
    streams_.lastAvatar.reset();
    streams_.lastProfile.reset();
    refusedPlaceholders_.clear();
}

// ---- Getters ----

QStringList SelectedDependenciesService::adminPins() const
{
    QStringList pins;
    const std::optional<QList<User>>& users = streams_.listOfUsers.currentValue();
    const std::optional<QList<Avatar>>& avatars = streams_.listOfAvatars.currentValue();
    if (!users || !avatars)
        return pins;
    for (const Avatar& avatar : *avatars) {
        if (!avatar.isAdmin() || avatar.userId().isEmpty())
            continue;
        const User* user = findById(users, avatar.userId());
        if (user && user->pin() && !user->pin()->isEmpty())
            pins.append(*user->pin());
    }
    return pins;
}

bool SelectedDependenciesService::isWebBlockingEnabled() const
{
    const std::optional<Account>& account = streams_.selectedAccount.currentValue();
    return account && account->isFeautureEnabled(AccountFeatures::WEB_BLOCKING);
}

bool SelectedDependenciesService::isLocationTrackingEnabled() const
{
    const std::optional<Account>& account = streams_.selectedAccount.currentValue();
    return account && account->isFeautureEnabled(AccountFeatures::LOCATION_TRACKING);
}

bool SelectedDependenciesService::hasZentavoBox() const
{
    const std::optional<QList<Device>>& devices = streams_.listOfDevices.currentValue();
    return devices
        && std::any_of(devices->begin(), devices->end(), [](const Device& d) { return d.isZentavoBox(); });
}

std::optional<AppCategory> SelectedDependenciesService::alwaysAllowedAppCategory() const
{
    const std::optional<QList<AppCategory>>& categories = streams_.listOfAppCategories.currentValue();
    if (!categories)
        return std::nullopt;
    for (const AppCategory& category : *categories) {
        if (category.isAlwaysAllowedCategory())
            return category;
    }
    return std::nullopt;
}

QList<Activity> SelectedDependenciesService::currentActivities(const std::optional<QString>& avatarId) const
{
    QList<Activity> found;
    const std::optional<QList<Activity>>& activities = streams_.todaysActivities.currentValue();
    if (!avatarId || !activities)
        return found;
    for (const Activity& activity : *activities) {
        if (activity.isAssignedTo(*avatarId))
            found.append(activity);
    }
    return found;
}

QList<ModeRule> SelectedDependenciesService::currentModeRules(const QString& avatarId) const
{
    QList<ModeRule> found;
    const std::optional<QList<ModeRule>>& rules = streams_.listOfModeRules.currentValue();
    if (!rules)
        return found;
    for (const ModeRule& rule : *rules) {
        if (rule.enabled()
            && (rule.avatars().contains(avatarId) || rule.avatars().contains(QStringLiteral("ALL"))))
            found.append(rule);
    }
    return found;
}

std::optional<Avatar> SelectedDependenciesService::getCurrentAvatar() const
{
    if (streams_.selectedAvatar.currentValue())
        return streams_.selectedAvatar.currentValue();
    const std::optional<User>& user = d_.holder.loggedUser().currentValue();
    if (!user || user->avatarsMap().isEmpty())
        return std::nullopt;
    if (const Avatar* found
        = findById(streams_.listOfAvatars.currentValue(), user->avatarsMap().keys().first()))
        return *found;
    return std::nullopt;
}

std::optional<Avatar> SelectedDependenciesService::commandActor() const
{
    if (const std::optional<Avatar>& selected = streams_.selectedAvatar.currentValue())
        return selected;
    std::optional<User> user = streams_.selectedUser.currentValue();
    if (!user)
        user = d_.holder.loggedUser().currentValue();
    if (!user)
        return std::nullopt;
    for (const Avatar& avatar : streams_.listOfAvatars.currentValue().value_or(QList<Avatar>())) {
        if (avatar.userId() == user->id())
            return avatar;
    }
    return std::nullopt;
}

QString SelectedDependenciesService::commandDeviceId() const
{
    if (!SecurePlatform::isDesktopHost())
        return QString();
    return d_.holder.deviceId().currentValue().value_or(QString());
}

bool SelectedDependenciesService::isMobile()
{
    return SecurePlatform::isAnyMobile();
}

// ---- The helpers' operations ----

void SelectedDependenciesService::startUpdateDay()
{
    daily_->startUpdateDay();
}
void SelectedDependenciesService::stopUpdateDay()
{
    daily_->stopUpdateDay();
}
void SelectedDependenciesService::startUpdateTimezoneTimer()
{
    daily_->startUpdateTimezoneTimer();
}
void SelectedDependenciesService::stopUpdateAvatarTimezone()
{
    daily_->stopUpdateAvatarTimezone();
}
void SelectedDependenciesService::updateTimezone()
{
    daily_->updateTimezone();
}
double SelectedDependenciesService::getTimezoneOffset() const
{
    return daily_->getTimezoneOffset();
}
void SelectedDependenciesService::calculateRealBalance()
{
    daily_->calculateRealBalance();
}
Stream<QList<Activity>> SelectedDependenciesService::todaysOutstandingActivitiesStream()
{
    return daily_->todaysOutstandingActivitiesStream();
}
void SelectedDependenciesService::setupRestoringScript(bool enable)
{
    daily_->setupRestoringScript(enable);
}
void SelectedDependenciesService::setupHeartbeatData()
{
    daily_->setupHeartbeatData();
}
void SelectedDependenciesService::getListOfUnhandledActions(bool reset)
{
    deviceActions_->getListOfUnhandledActions(reset);
}

} // namespace zentavo
