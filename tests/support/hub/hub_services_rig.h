#pragma once

#include "cloud/firestore_provider_impl.h"
#include "cloud/function_client.h"
#include "cloud/public_ip_lookup.h"
#include "foundation/secure_platform.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/calendar_service.h"
#include "support/cloud/fake_http_client.h"
#include "support/cloud/store_fixture.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/fake_file_chooser.h"
#include "support/hub/call_journal.h"
#include "support/hub/fake_desktop_native_methods.h"
#include "support/hub/fake_hub_shell.h"
#include "support/hub/fake_session_control.h"
#include "support/services/fixed_device_id.h"
#include "support/services/recording_ids_writer.h"

#include <functional>
#include <memory>

namespace zentavo {

class AccountService;
class ActionService;
class ActivityService;
class ActivityTemplateService;
class AppCategoryService;
class AvatarService;
class BonusService;
class CachedPreferences;
class DesktopService;
class DeviceService;
class GoalService;
class LogUploader;
class ModeRuleService;
class ProfileService;
class RewardService;
class SessionService;
class TransactionService;
class UnlockedGoalService;
class UserService;

// One family's embedded store with every service the state hub follows, the holder as the
// selection (with recording fakes of the shell, the session engine and the native calls
// bound), on the desktop host and a fake clock. start() builds the hub.
struct HubServicesRig {
    // `storedIds` writes the selection a restarted program finds; the device is "pc".
    explicit HubServicesRig(qint64 nowMs, std::function<void(CachedPreferences&)> storedIds = {});
    ~HubServicesRig();
    HubServicesRig(const HubServicesRig&) = delete;
    HubServicesRig& operator=(const HubServicesRig&) = delete;

    // Builds the hub; it follows the ids from the next turn of the event loop. With a desktop
    // service the hub drives the host's monitoring process through it.
    SelectedDependenciesService& start(
        LogService* hubLog = nullptr, LogUploader* uploader = nullptr, DesktopService* desktop = nullptr);

    // Writes a document as the backend would (a failure fails the test).
    void put(const QString& path, const DocumentMap& data);
    // Runs the event loop until the condition holds (deliveries of the embedded store).
    bool settle(const std::function<bool()>& condition);
    void pump(int turns = 30);

    SecurePlatform::ScopedOverride desktop { SecurePlatform::Kind::Linux };
    ClockedPreferences clocked;
    StoreFixture store;
    FirestoreProviderImpl provider { store.admin };
    FakeHttpClient http;
    FunctionClient functions { http, QUrl(QStringLiteral("https://functions.test")) };
    PublicIpLookup publicIp { http, QStringLiteral("203.0.113.7"), QUrl() };
    CalendarService calendars;
    FakeFileChooser fileChooser;
    RecordingIdsWriter writer;
    FixedDeviceId hostId { QStringLiteral("pc") };
    CallJournal journal;
    FakeHubShell shell { journal };
    FakeSessionControl session { journal };
    FakeDesktopNativeMethods native { journal };

    std::unique_ptr<GlobalDataHolder> holder;
    std::unique_ptr<AccountService> accounts;
    std::unique_ptr<AvatarService> avatars;
    std::unique_ptr<UserService> users;
    std::unique_ptr<ProfileService> profiles;
    std::unique_ptr<BonusService> bonuses;
    std::unique_ptr<RewardService> rewards;
    std::unique_ptr<GoalService> goals;
    std::unique_ptr<TransactionService> transactions;
    std::unique_ptr<UnlockedGoalService> unlockedGoals;
    std::unique_ptr<DeviceService> devices;
    std::unique_ptr<SessionService> sessions;
    std::unique_ptr<ModeRuleService> modeRules;
    std::unique_ptr<ActionService> actions;
    std::unique_ptr<ActivityService> activities;
    std::unique_ptr<ActivityTemplateService> templates;
    std::unique_ptr<AppCategoryService> categories;
    std::unique_ptr<SelectedDependenciesService> hub;
};

} // namespace zentavo
