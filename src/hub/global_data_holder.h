#pragma once

#include "foundation/async_lock.h"
#include "foundation/document_map.h"
#include "foundation/pair.h"
#include "foundation/value_stream_controller.h"
#include "hub/drawer_state.h"
#include "hub/sign_out_sequences.h"
#include "model/avatar.h"
#include "model/user.h"
#include "services/selected_ids_source.h"
#include "services/selected_ids_writer.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class TimeService;

// The selection the whole program works with: account, mode, user, child profile and
// device, the signed-in person's identity and roles, the desktop section, the current web
// page and the drawers. Six ids are kept in the preferences whenever they change, so a
// restarted program resumes the same selection. One instance lives as long as the program.
class GlobalDataHolder final : public SelectedIdsSource, public SelectedIdsWriter {
public:
    // A desktop route name and its arguments.
    using DesktopSection = Pair<QString, DocumentMap>;

    // Restores the six stored ids (in the order logged account, account, user, avatar, mode,
    // device), then attaches the listeners that keep them stored.
    GlobalDataHolder(TimeService& timeService, AppSharedPreferences& preferences);
    ~GlobalDataHolder() override;
    GlobalDataHolder(const GlobalDataHolder&) = delete;
    GlobalDataHolder& operator=(const GlobalDataHolder&) = delete;

    ValueStreamController<QString>& accountId() override { return accountId_; }
    ValueStreamController<QString>& profileId() override { return profileId_; }
    ValueStreamController<QString>& userId() override { return userId_; }
    ValueStreamController<QString>& avatarId() override { return avatarId_; }
    ValueStreamController<QString>& deviceId() override { return deviceId_; }
    ValueStreamController<QString>& loggedAccountId() { return loggedAccountId_; }
    ValueStreamController<QString>& webPage() { return webPage_; }
    ValueStreamController<DesktopSection>& desktopSection() { return desktopSection_; }
    ValueStreamController<QString>& authUid() override { return authUid_; }
    ValueStreamController<User>& loggedUser() override { return loggedUser_; }
    ValueStreamController<Avatar>& loggedAvatar() { return loggedAvatar_; }
    ValueStreamController<QString>& suspendedAccountId() { return suspendedAccountId_; }
    ValueStreamController<bool>& isSuperAdmin() override { return isSuperAdmin_; }
    ValueStreamController<bool>& isManager() { return isManager_; }
    DrawerState& drawerState() { return drawerState_; }
    // Serialises the two sign-out sequences.
    AsyncLock& signOutLock() { return signOutLock_; }

    TimeService& timeService() const { return timeService_; }
    AppSharedPreferences& preferences() const { return preferences_; }

    void publishAuthUid(std::optional<QString> uid) override;
    void publishAccountId(std::optional<QString> id) override;
    void publishLoggedAccountId(std::optional<QString> id) override;
    void publishSuspendedAccountId(std::optional<QString> id) override;
    void publishIsSuperAdmin(bool isSuperAdmin) override;
    void publishDeviceId(std::optional<QString> id) override;

    // The parts the sign-out sequences drive, bound by the application once they exist.
    SignOutSequences& signOutSequences() { return signOutSequences_; }
    HubShell* shell() const { return signOutSequences_.shell(); }
    SessionControl* sessionControl() const { return signOutSequences_.sessionControl(); }

    // Ends the account's session on this PC and returns to the splash (see SignOutSequences).
    QCoro::Task<void> signOut(SignOutOptions options = {});
    // Ends only the current child's use of this PC (desktop host only).
    QCoro::Task<void> avatarSignOut(std::optional<QString> reason = std::nullopt);

    // Keeps the section shown now for the screens built again in another language; the next
    // main screen opened on "/main" opens on it instead (takeSectionToRestore, once).
    void keepSectionForRebuild();
    std::optional<DesktopSection> takeSectionToRestore();

    // Back to the signed-out state: no ids, no identity, both role flags false, drawers
    // closed. The web page and the desktop section stay. Each publication runs its listeners
    // before the next one, so the stored ids are removed on the way.
    void clearIdsCache();

private:
    using Store = QCoro::Task<bool> (AppSharedPreferences::*)(std::optional<QString>);

    void setStorageListeners();
    void persist(ValueStreamController<QString>& stream, Store store, const QString& key);

    TimeService& timeService_;
    AppSharedPreferences& preferences_;
    AsyncLock signOutLock_;
    ValueStreamController<QString> accountId_;
    ValueStreamController<QString> profileId_;
    ValueStreamController<QString> userId_;
    ValueStreamController<QString> avatarId_;
    ValueStreamController<QString> deviceId_;
    ValueStreamController<QString> loggedAccountId_;
    ValueStreamController<QString> webPage_;
    ValueStreamController<DesktopSection> desktopSection_;
    ValueStreamController<QString> authUid_;
    ValueStreamController<User> loggedUser_;
    ValueStreamController<Avatar> loggedAvatar_;
    ValueStreamController<QString> suspendedAccountId_;
    ValueStreamController<bool> isSuperAdmin_;
    ValueStreamController<bool> isManager_ { false };
    DrawerState drawerState_;
    std::optional<DesktopSection> sectionToRestore_;
    SignOutSequences signOutSequences_ { *this };
};

} // namespace zentavo
