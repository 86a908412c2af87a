#include "app/opener_rows.h"

#include "app/service_registry.h"
#include "cloud/http_client.h"
#include "foundation/time_service.h"
#include "hub/desktop_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "hub/tracking_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "services/session_service.h"
#include "services/time_bar_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/create_activity_child_style_dialog.h"
#include "ui/activities/dialogs/mobile_preview_activity.h"
#include "ui/child_dashboard/child_dashboard_pages.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_details/child_details_services.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "ui/devices/devices_services.h"
#include "ui/devices/mobile_device_detail_screen.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/mobile_child_style_exchange.h"
#include "ui/economy/mobile_child_style_transactions.h"
#include "ui/economy/mobile_new_top_bar_balance.h"
#include "ui/economy/transactions_services.h"
#include "ui/maps/avatar_history_map_view.h"
#include "ui/maps/maps_services.h"
#include "ui/mode_rules/access_pass_user_dialog.h"
#include "ui/mode_rules/block_user_dialog.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "ui/modes/mobile_mode_view.h"
#include "ui/modes/modes_services.h"
#include "ui/sessions/session_detail_dialog.h"
#include "ui/sessions/sessions_services.h"
#include "ui/switch_user/mobile_switch_user_view.h"
#include "ui/switch_user/switch_user_services.h"
#include "ui/user_settings/mobile_avatar_settings_view.h"
#include "ui/user_settings/user_settings_services.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/images/http_network_image_source.h"
#include "widgets/media/qt_text_to_speech_factory.h"
#include "widgets/media/qt_video_player_factory.h"
#include "widgets/mode/switch_profile_services.h"
#include "widgets/mode/switch_profile_view.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/navigation/screen_pages.h"
#include "widgets/pin/pin_services.h"

#include <QDir>

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

void addScreenOpenerRow(ServiceRegistry& r)
{
    // The views kit widgets open (a chip's detail view, …).
    r.add<PageScreenOpeners>(
        [](const Scope& s) {
            ScreenPages pages;
            pages.switchProfileView = [](const MobileSwitchProfileArgs& args) {
                return std::make_unique<SwitchProfileView>(args);
            };
            // The sheet reads the program's shared set.
            s.get<SwitchProfileServices>();
            const SwitchUserServices* switchUser = &s.get<SwitchUserServices>();
            pages.mobileSwitchUserView
                = [switchUser] { return std::make_unique<MobileSwitchUserView>(*switchUser); };
            const ChildDetailsServices* details = &s.get<ChildDetailsServices>();
            pages.mobileAvatarSessionsOverlay = [details](const QString& avatarId) {
                return std::make_unique<MobileAvatarSessionsOverlay>(*details, avatarId);
            };
            // The child cards' and details' quick block and access pass.
            const ModeRulesServices* modeRules = &s.get<ModeRulesServices>();
            pages.blockUserDialog = [modeRules](const Avatar& avatar, const std::optional<ModeRule>& rule) {
                return std::make_unique<BlockUserDialog>(*modeRules, avatar, rule);
            };
            pages.accessPassUserDialog
                = [modeRules](const Avatar& avatar, const std::optional<ModeRule>& rule) {
                      return std::make_unique<AccessPassUserDialog>(*modeRules, avatar, rule);
                  };
            // The mode chips' and rows' mode view.
            const ModesServices* modes = &s.get<ModesServices>();
            pages.mobileModeView = [modes](const MobileModeViewArguments& args) {
                return std::make_unique<MobileModeView>(*modes, args);
            };
            // The members' settings, from chips, cards, the shells and the users page.
            const UserSettingsServices* userSettings = &s.get<UserSettingsServices>();
            pages.mobileAvatarSettingsView = [userSettings](const MobileAvatarSettingsArgs& args) {
                return std::make_unique<MobileAvatarSettingsView>(*userSettings, args);
            };
            const SessionsServices* sessions = &s.get<SessionsServices>();
            pages.sessionDetailDialog = [sessions](const QString& sessionId) {
                return std::make_unique<SessionDetailDialog>(*sessions, sessionId);
            };
            const DevicesServices* devices = &s.get<DevicesServices>();
            pages.mobileDeviceDetailScreen = [devices](const QString& deviceId, bool scrollToEnd) {
                return std::make_unique<MobileDeviceDetailScreen>(*devices, deviceId, scrollToEnd);
            };
            const MapsServices* maps = &s.get<MapsServices>();
            pages.avatarHistoryMapView = [maps](const QString& avatarId, bool expanded) {
                return std::make_unique<AvatarHistoryMapView>(*maps, avatarId, expanded);
            };
            auto openers = std::make_unique<PageScreenOpeners>(std::move(pages));
            ScreenOpeners::setShared(openers.get());
            return openers;
        },
        [](PageScreenOpeners& openers) {
            if (ScreenOpeners::installed() == &openers)
                ScreenOpeners::setShared(nullptr);
        });
}

void addChildDashboardRow(ServiceRegistry& r)
{
    // The child's dashboard and history, with the views of other features it shows or opens
    // (the main screen adds the update notice).
    r.add<ChildDashboardServices>([](const Scope& s) {
        ChildDashboardPages pages;
        const ActivityDialogsServices* dialogs = &s.get<ActivityDialogsServices>();
        pages.chooseBonusesView = [dialogs](const Activity& activity) {
            return std::make_unique<ChooseBonusesView>(
                *dialogs, ChooseBonusesDialogArguments { .approveMode = true, .activity = activity });
        };
        const ActivityEditorServices* editors = &s.get<ActivityEditorServices>();
        pages.mobilePreviewActivity = [editors](const Activity& activity) {
            return std::make_unique<MobilePreviewActivity>(*editors, activity);
        };
        pages.createActivityChildStyleDialog = [editors](const QString& avatarId) {
            return std::make_unique<CreateActivityChildStyleDialog>(*editors, avatarId);
        };
        s.get<SwitchProfileServices>();
        pages.switchProfileView
            = [](const MobileSwitchProfileArgs& args) { return std::make_unique<SwitchProfileView>(args); };
        const SwitchUserServices* switchUser = &s.get<SwitchUserServices>();
        pages.switchUserView = [switchUser] { return std::make_unique<MobileSwitchUserView>(*switchUser); };
        const ChildGoalsServices* goals = &s.get<ChildGoalsServices>();
        pages.childGoalsScreen = [goals](const QString& avatarId) {
            return std::make_unique<ChildGoalsScreenMobileWeb>(*goals, avatarId);
        };
        const ChildCardModel::Services card {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .sessions = s.get<SessionService>(),
            .timeBar = s.get<TimeBarService>(),
            .modeRules = s.get<ModeRuleService>(),
            .calendars = s.get<CalendarService>(),
            .actions = s.get<ActionService>(),
        };
        pages.childStyleCard = [card](const QString& avatarId) {
            return std::make_unique<ChildStyleCard>(card, avatarId, true);
        };
        const EconomyServices* economy = &s.get<EconomyServices>();
        pages.topBarBalance = [economy](const QString& avatarId) {
            return std::make_unique<MobileNewTopBarBalance>(
                economy->hub, avatarId, TopBarStyle::DESKTOP_CHILD);
        };
        pages.childStyleExchange = [economy](const QString& avatarId) {
            return std::make_unique<MobileChildStyleExchange>(*economy, avatarId);
        };
        const TransactionsServices* ledger = &s.get<TransactionsServices>();
        pages.childTransactions = [ledger](const QString& avatarId) {
            return std::make_unique<MobileChildStyleTransactions>(*ledger, avatarId, nullptr, false);
        };
        return std::make_unique<ChildDashboardServices>(ChildDashboardServices {
            .holder = s.get<GlobalDataHolder>(),
            .hub = s.get<SelectedDependenciesService>(),
            .activities = s.get<ActivityService>(),
            .time = s.get<TimeService>(),
            .pins = &s.get<PinServices>(),
            .tracking = s.find<TrackingService>(),
            .desktop = s.find<DesktopService>(),
            .pages = std::move(pages),
        });
    });
}

void addMediaRows(ServiceRegistry& r, const GlobalsProvider::Inputs& in)
{
    const QString cacheFolder = in.cacheFolder;
    r.add<HttpNetworkImageSource>(
        [cacheFolder](const Scope& s) {
            // The fetched files live in the cache folder, which the start-up guard empties.
            auto source = std::make_unique<HttpNetworkImageSource>(s.get<HttpClient>(),
                HttpNetworkImageSource::startupLimits,
                cacheFolder.isEmpty() ? QString() : QDir(cacheFolder).filePath(QStringLiteral("images")));
            NetworkImageSource::setShared(source.get());
            return source;
        },
        [](HttpNetworkImageSource& source) {
            if (NetworkImageSource::shared() == &source)
                NetworkImageSource::setShared(nullptr);
        });
    // Media views play videos kept in the cache folder while this lives.
    r.add<QtVideoPlayerFactory>([cacheFolder](const Scope& s) {
        return std::make_unique<QtVideoPlayerFactory>(s.get<HttpClient>(),
            cacheFolder.isEmpty() ? QString() : QDir(cacheFolder).filePath(QStringLiteral("videos")));
    });
    // The read-aloud buttons speak through the speech module while this lives.
    r.add<QtTextToSpeechFactory>([](const Scope&) { return std::make_unique<QtTextToSpeechFactory>(); });
}

} // namespace

void registerOpenerRows(ServiceRegistry& r, const GlobalsProvider::Inputs& in)
{
    addScreenOpenerRow(r);
    addChildDashboardRow(r);
    addMediaRows(r, in);
}

} // namespace zentavo
