/*
 * Registers, under fixed text names, the factories that build the program's screens, dialogs and
 * cards from a map of arguments. Each group function fetches the shared openers and the service
 * structs it needs, then stores lambdas that capture pointers to them. When a name is opened
 * later, its lambda turns the loosely typed arguments into constructor values and returns a new
 * view for the caller to own. The registry and its structs must therefore outlive the openers'
 * use. Small helpers at the top fix how absent, empty and alternative arguments are read.
 */
#include "app/feature_views.h"

#include "app/service_registry.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/auth_service.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "services/session_service.h"
#include "services/time_bar_service.h"
#include "ui/account_settings/account_settings_screen_mobile_web.h"
#include "ui/account_settings/account_settings_services.h"
#include "ui/account_tools/account_tools_services.h"
#include "ui/account_tools/account_tools_view.h"
#include "ui/activities/activities_screen_mobile_web.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/create_activity_child_style_dialog.h"
#include "ui/activities/dialogs/create_activity_dialog.h"
#include "ui/activities/dialogs/mobile_preview_activity.h"
#include "ui/activities/dialogs/reminder_dialog.h"
#include "ui/activities/dialogs/template_dialog.h"
#include "ui/app_categories/always_allowed_app_category_dialog.h"
#include "ui/app_categories/app_categories_screen_mobile_web.h"
#include "ui/app_categories/app_categories_services.h"
#include "ui/app_categories/app_category_dialog.h"
#include "ui/app_rating/app_rating_services.h"
#include "ui/app_rating/follow_up_app_rating_prompt.h"
#include "ui/app_rating/initial_app_rating_prompt.h"
#include "ui/avatars/avatars_screen_mobile_web.h"
#include "ui/avatars/avatars_services.h"
#include "ui/bonuses_and_rewards/bonus_dialog.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"
#include "ui/bonuses_and_rewards/bonuses_screen_mobile_web.h"
#include "ui/bonuses_and_rewards/rewards_screen_mobile_web.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/child_details/child_details_services.h"
#include "ui/child_details/mobile_avatar_sessions_overlay.h"
#include "ui/child_details/mobile_parent_selected_user_dashboard.h"
#include "ui/daily_summaries/daily_summaries_screen_mobile_web.h"
#include "ui/daily_summaries/daily_summaries_services.h"
#include "ui/dev_tools/demo_widgets_list.h"
#include "ui/dev_tools/demo_widgets_services.h"
#include "ui/devices/devices_screen_mobile_web.h"
#include "ui/devices/devices_services.h"
#include "ui/economy/economy_services.h"
#include "ui/economy/mobile_change_balance.h"
#include "ui/economy/mobile_child_style_exchange.h"
#include "ui/economy/mobile_child_style_transactions.h"
#include "ui/economy/mobile_exchange.h"
#include "ui/economy/mobile_new_top_bar_balance.h"
#include "ui/economy/transactions_screen_mobile_web.h"
#include "ui/economy/transactions_services.h"
#include "ui/email_link/email_link_services.h"
#include "ui/email_link/one_off_action_view.h"
#include "ui/events/events_screen_mobile_web.h"
#include "ui/events/events_services.h"
#include "ui/goals/goal_preview.h"
#include "ui/goals/goals_screen_mobile_web.h"
#include "ui/goals/goals_services.h"
#include "ui/goals/unlock_goal_confirmation_dialog.h"
#include "ui/goals/unlocked_goal_card.h"
#include "ui/goals/unlocked_goal_sent_dialog.h"
#include "ui/ideas_and_issues/ideas_and_issues_screen_mobile_web.h"
#include "ui/ideas_and_issues/ideas_and_issues_services.h"
#include "ui/learning_cards/learning_cards_screen_mobile_web.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "ui/learning_cards/parents_leaning_cards.h"
#include "ui/learning_cards/steps_widget.h"
#include "ui/localisation/localisation_services.h"
#include "ui/localisation/localisation_view.h"
#include "ui/maps/avatar_map_view.h"
#include "ui/maps/family_map_view.h"
#include "ui/maps/maps_services.h"
#include "ui/mode_rules/access_pass_user_dialog.h"
#include "ui/mode_rules/block_user_dialog.h"
#include "ui/mode_rules/mode_rules_services.h"
#include "ui/mode_rules/mode_rules_view.h"
#include "ui/modes/avatar_profiles_tab.h"
#include "ui/modes/modes_screen_mobile_web.h"
#include "ui/modes/modes_services.h"
#include "ui/notification_settings/notification_settings_services.h"
#include "ui/notification_settings/settings_notifications_mobile_web.h"
#include "ui/parent_home/mobile_parent_home.h"
#include "ui/parent_home/parent_home_services.h"
#include "ui/parent_menu/mobile_parent_settings_view.h"
#include "ui/parent_menu/parent_menu_services.h"
#include "ui/quizzes/edit_quiz_dialog.h"
#include "ui/quizzes/play_quiz_dialog.h"
#include "ui/quizzes/quizzes_services.h"
#include "ui/quizzes/quizzes_view.h"
#include "ui/releases/releases_services.h"
#include "ui/releases/releases_view.h"
#include "ui/report_issue/report_issue_dialog.h"
#include "ui/report_issue/report_issue_preview.h"
#include "ui/report_issue/report_issue_services.h"
#include "ui/schedules/delete_scheduled_activity_dialog.h"
#include "ui/schedules/manage_activity_schedule_dialog.h"
#include "ui/schedules/manage_transaction_schedule_dialog.h"
#include "ui/schedules/schedules_services.h"
#include "ui/sessions/add_manual_session_dialog.h"
#include "ui/sessions/mobile_device_sessions_overlay.h"
#include "ui/sessions/session_detail_dialog.h"
#include "ui/sessions/sessions_screen_mobile_web.h"
#include "ui/sessions/sessions_services.h"
#include "ui/surveys/surveys_screen_mobile_web.h"
#include "ui/surveys/surveys_services.h"
#include "ui/switch_user/mobile_switch_user_view.h"
#include "ui/switch_user/switch_user_services.h"
#include "ui/testing/testing_services.h"
#include "ui/testing/testing_view.h"
#include "ui/user_settings/avatar_allowance_time_dialog.h"
#include "ui/user_settings/mobile_avatar_base_time_settings_tab.h"
#include "ui/user_settings/mobile_avatar_details_settings_tab.h"
#include "ui/user_settings/mobile_avatar_modes_settings_tab.h"
#include "ui/user_settings/user_settings_services.h"
#include "ui/web_history/mobile_web_history_view.h"
#include "ui/web_history/web_history_services.h"
#include "widgets/admin/super_admin_top_bar.h"
#include "widgets/cards/child_style_card.h"
#include "widgets/cards/full_styled_card.h"
#include "widgets/dialogs/mobile_reset_password_dialog.h"
#include "widgets/mode/mobile_switch_profile_args.h"
#include "widgets/mode/switch_profile_services.h"
#include "widgets/mode/switch_profile_view.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/sessions/device_status_icon.h"

namespace zentavo {

namespace {
// Tells an absent argument from an empty one: no "avatarId" gives nullopt, while {"avatarId": ""}
// gives an optional that holds empty text. Callers that want both treated alike have to test for
// emptiness themselves, as the mode sheet does for its device.
std::optional<QString> optionalText(const QVariantMap& arguments, const QString& key)
{
    // value() returns an invalid QVariant for a missing key and does not insert anything. A number
    // is accepted as well, since toString turns 42 into "42".
    const QVariant value = arguments.value(key);
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The first of the keys the arguments hold.
QVariant firstOf(const QVariantMap& arguments, std::initializer_list<QString> keys)
{
    // The order of the keys is their priority, and being present is what counts, not being true.
    // With {"showCloseButton": false, "first": true} the first key wins and the result is false.
    for (const QString& key : keys) {
        const QVariant value = arguments.value(key);
        if (value.isValid() && !value.isNull())
            return value;
    }
    // An invalid QVariant converts to false, 0 or empty text, so callers can convert the result
    // without testing it.
    return {};
}

// The mode sheet's arguments as its openers name them: the dashboard names the target and the
// acting avatar and device, the child's details one device for both.
MobileSwitchProfileArgs switchProfileArgs(const QVariantMap& arguments)
{
    // {"deviceId": "d1"} makes d1 both the target and the acting device. {"targetDeviceId": "d1",
    // "actingDeviceId": "d2"} keeps them apart, because the specific names are looked up before
    // the common one.
    const QString device
        = firstOf(arguments, { QStringLiteral("targetDeviceId"), QStringLiteral("deviceId") }).toString();
    // An empty target device becomes nullopt, while the acting device stays plain text and may be
    // empty. Flags that are missing under both of their names read as false. A flag given as text
    // is false for "", "0" and "false" in any case, and true for other text, as QVariant converts
    // it.
    return MobileSwitchProfileArgs {
        .showClose
        = firstOf(arguments, { QStringLiteral("showCloseButton"), QStringLiteral("first") }).toBool(),
        .avatarId = arguments.value(QStringLiteral("targetAvatarId")).toString(),
        .deviceId = device.isEmpty() ? std::nullopt : std::optional<QString>(device),
        .currentAvatarId = arguments.value(QStringLiteral("actingAvatarId")).toString(),
        .currentDeviceId
        = firstOf(arguments, { QStringLiteral("actingDeviceId"), QStringLiteral("deviceId") }).toString(),
        .viewOnly = firstOf(arguments, { QStringLiteral("viewOnly"), QStringLiteral("second") }).toBool(),
    };
}

// A one-off action link's parameters, as the link names them.
WebPages::OneOffAction oneOffAction(const QVariantMap& arguments)
{
    // Parameters missing from the link stay nullopt and are not replaced by empty text, so the
    // view can tell an incomplete link from one with empty values. No value is checked or
    // converted here, the timestamp included.
    return WebPages::OneOffAction {
        .email = optionalText(arguments, QStringLiteral("e")),
        .deviceId = optionalText(arguments, QStringLiteral("did")),
        .timestamp = optionalText(arguments, QStringLiteral("ts")),
        .action = optionalText(arguments, QStringLiteral("act")),
        .hash = optionalText(arguments, QStringLiteral("h")),
    };
}

// The sessions screen's filter: none for the section, else the avatar and how it filters.
std::optional<SessionsScreenMobileWeb::AvatarFilter> sessionsFilter(const QVariantMap& arguments)
{
    const std::optional<QString> avatar = optionalText(arguments, QStringLiteral("avatarId"));
    const std::optional<QString> type = optionalText(arguments, QStringLiteral("filterType"));
    // Either argument alone is enough for a filter. {"filterType": "DB"} gives a filter without an
    // avatar, and an empty map gives none at all.
    if (!avatar && !type)
        return std::nullopt;
    // Only the exact text "DB" selects that kind; another text or no type falls to DATA_GRID. So
    // {"avatarId": "a1"} becomes a filter on a1 with DATA_GRID.
    return SessionsScreenMobileWeb::AvatarFilter { avatar,
        type == QStringLiteral("DB") ? DataFilterTypeEnum::DB : DataFilterTypeEnum::DATA_GRID };
}
// The transactions screen's filter: none for the section, else the child and how it filters
// ("DATA_GRID" from the child's details, "DB" in the queries).
std::optional<TransactionsScreenMobileWeb::AvatarFilter> transactionsFilter(const QVariantMap& arguments)
{
    const std::optional<QString> avatar = optionalText(arguments, QStringLiteral("avatarId"));
    const std::optional<QString> type = optionalText(arguments, QStringLiteral("filterType"));
    // Follows the same rule as the sessions' filter, though for a separate type. A change to what
    // counts as filtered should be made in both, or the two tabs of a child's details will read
    // the same arguments differently.
    if (!avatar && !type)
        return std::nullopt;
    // {"avatarId": "a1", "filterType": "DB"} gives a1 with DB; leaving out the type gives a1 with
    // DATA_GRID. An absent type compares unequal to the text, so it needs no test of its own.
    return TransactionsScreenMobileWeb::AvatarFilter { avatar,
        type == QStringLiteral("DB") ? DataFilterTypeEnum::DB : DataFilterTypeEnum::DATA_GRID };
}

// Like the other groups, this one looks up its structs while registering and captures their
// addresses. The rows for them must already be in the registry when it runs, and the structs must
// stay in place while the names can still be opened.
void addActivityEditorViews(ServiceRegistry& services)
{
    // The openers are an entry of the same registry. A reference is enough here, as the lambdas do
    // not use it after this function returns.
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    const ChildGoalsServices* goals = &services.get<ChildGoalsServices>();
    // A missing avatarId arrives as empty text, because an invalid QVariant converts to that. The
    // view is still made, so it has to cope with an id that matches nobody.
    openers.setNamedView(QStringLiteral("ChildGoalsScreenMobileWeb"), [goals](const QVariantMap& arguments) {
        return std::make_unique<ChildGoalsScreenMobileWeb>(
            *goals, arguments.value(QStringLiteral("avatarId")).toString());
    });
    // The bonus chooser, as a sheet: {"approveAtOnce", "activity" (the record, which may be an
    // unsaved occurrence of a schedule) or "activityId"}.
    const ActivityDialogsServices* dialogs = &services.get<ActivityDialogsServices>();
    // The argument map is passed on whole, since it may hold a record and not just texts. Reading
    // it is left to the view's own makeNamed, so new arguments for such views need no change here.
    openers.setNamedView(QStringLiteral("ChooseBonusesView"), [dialogs](const QVariantMap& arguments) {
        return ChooseBonusesView::makeNamed(*dialogs, arguments);
    });
    // The activity and template editors ({"activity"}, {"activityTemplate"}, records that may be
    // unsaved) and the reminder picker ({"reminders"}).
    const ActivityEditorServices* editors = &services.get<ActivityEditorServices>();
    // The editors, the preview and both ways of creating an activity share this one struct, so
    // they also share its picture picker and its store.
    openers.setNamedView(QStringLiteral("ActivityDialog"),
        [editors](const QVariantMap& arguments) { return ActivityDialog::makeNamed(*editors, arguments); });
    openers.setNamedView(QStringLiteral("TemplateDialog"),
        [editors](const QVariantMap& arguments) { return TemplateDialog::makeNamed(*editors, arguments); });
    // Captures nothing: the picker works from its arguments alone and can be opened without any
    // service.
    openers.setNamedView(QStringLiteral("ReminderDialog"),
        [](const QVariantMap& arguments) { return ReminderDialog::makeNamed(arguments); });
    // The activity preview ({"activity" (the record) or "activityId", "showAssignees"}), the
    // parent's new-activity chooser ({"avatarId"} or none) and the child's request dialog
    // ({"avatarId"}).
    openers.setNamedView(QStringLiteral("MobilePreviewActivity"), [editors](const QVariantMap& arguments) {
        // Uses the editors' struct though it shows a preview, so this name also depends on the
        // activity editor's row.
        return MobilePreviewActivity::makeNamed(*editors, arguments);
    });
    openers.setNamedView(QStringLiteral("CreateActivityDialog"), [editors](const QVariantMap& arguments) {
        return CreateActivityDialog::makeNamed(*editors, arguments);
    });
    openers.setNamedView(
        QStringLiteral("CreateActivityChildStyleDialog"), [editors](const QVariantMap& arguments) {
            // The same services as the parent's chooser get. What differs between the two is the
            // view and how it reads the arguments.
            return CreateActivityChildStyleDialog::makeNamed(*editors, arguments);
        });
}

// The views here draw on four separate structs. The names for a child's sessions and a device's
// sessions look alike, but the first takes the child details' services and the second the
// sessions' services.
void addMapSessionAndDeviceViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The children's maps: one child's ({"avatarId"}) and the family's ({"type"}: "COMPACT",
    // the card, or "FULL", the dialog).
    const MapsServices* maps = &services.get<MapsServices>();
    openers.setNamedView(QStringLiteral("AvatarMapView"), [maps](const QVariantMap& arguments) {
        // The id is passed as plain text, so an absent one becomes an empty id and not a missing
        // one.
        return std::make_unique<AvatarMapView>(*maps, arguments.value(QStringLiteral("avatarId")).toString());
    });
    openers.setNamedView(QStringLiteral("FamilyMapView"), [maps](const QVariantMap& arguments) {
        // Kept as text until the comparison below, as the argument may come from a caller that
        // knows no enum.
        const QString type = arguments.value(QStringLiteral("type")).toString();
        // Only the exact text "FULL" gives the dialog form. A missing, misspelt or lower-case type
        // gives the compact card, so a wrong argument still shows a map.
        return std::make_unique<FamilyMapView>(
            *maps, type == QStringLiteral("FULL") ? FamilyMapViewType::FULL : FamilyMapViewType::COMPACT);
    });
    const ChildDetailsServices* details = &services.get<ChildDetailsServices>();
    openers.setNamedView(
        QStringLiteral("MobileAvatarSessionsOverlay"), [details](const QVariantMap& arguments) {
            // Hands over the whole child details struct, the same one the selected user's
            // dashboard is built with in another group, so both work on the same services.
            return std::make_unique<MobileAvatarSessionsOverlay>(
                *details, arguments.value(QStringLiteral("avatarId")).toString());
        });
    // The sessions section, a session's details, the manual session and a device's sessions.
    const SessionsServices* sessions = &services.get<SessionsServices>();
    openers.setNamedView(QStringLiteral("SessionDetailDialog"), [sessions](const QVariantMap& arguments) {
        // The session is named by its id and not by a record, so the dialog has to find it itself.
        // A missing id arrives as empty text.
        return std::make_unique<SessionDetailDialog>(
            *sessions, arguments.value(QStringLiteral("sessionId")).toString());
    });
    openers.setNamedView(QStringLiteral("AddManualSessionDialog"), [sessions](const QVariantMap& arguments) {
        // Here the avatar is optional: without the argument the dialog gets nullopt and not an
        // empty id, so it can tell that no child was named.
        return std::make_unique<AddManualSessionDialog>(
            *sessions, optionalText(arguments, QStringLiteral("avatarId")));
    });
    openers.setNamedView(QStringLiteral("SessionsScreenMobileWeb"), [sessions](const QVariantMap& arguments) {
        // The section and a child's tab share this one name. Opened without arguments it gets no
        // filter, and with an avatar or a filter type it gets one.
        return std::make_unique<SessionsScreenMobileWeb>(*sessions, sessionsFilter(arguments));
    });
    // The devices section, with the section's arguments (the web address's texts, or the parent
    // home's warnings: a list of health names and real flags).
    const DevicesServices* devices = &services.get<DevicesServices>();
    openers.setNamedView(QStringLiteral("DevicesScreenMobileWeb"), [devices](const QVariantMap& arguments) {
        // The conversion belongs to the arguments' own type, which takes both forms of the values.
        // Reading single keys here instead would have to repeat that handling.
        return std::make_unique<DevicesScreenMobileWeb>(
            *devices, DevicesScreenArguments::fromRoutingData(arguments));
    });
    openers.setNamedView(
        QStringLiteral("MobileDeviceSessionsOverlay"), [sessions](const QVariantMap& arguments) {
            // Built from the sessions' services and not the devices', since what it lists are
            // sessions. The device is only the id they are chosen by.
            return std::make_unique<MobileDeviceSessionsOverlay>(
                *sessions, arguments.value(QStringLiteral("deviceId")).toString());
        });
    openers.setNamedView(QStringLiteral("DeviceStatusIcon"), [](const QVariantMap& arguments) {
        // Looks for the enum value whose name equals the given text exactly. An unknown or missing
        // status ends as FINISHED_NORMAL, so the icon is drawn in each case and a mistyped name
        // does not show up as an error.
        return std::make_unique<DeviceStatusIcon>(findEnum<SessionStatusEnum>(
            [name = arguments.value(QStringLiteral("status")).toString()](SessionStatusEnum status) {
                // The wanted name is stored in the lambda's capture, so the argument is looked up
                // and converted once and not again for each value compared.
                return valueName(status) == name;
            }).value_or(SessionStatusEnum::FINISHED_NORMAL));
    });
}

// The two child cards fetch their services each time a card is made, through the registry pointer,
// while the learning card views keep a struct found at registration. A service missing for a child
// card would therefore show only when that card is first opened.
void addFamilyCardViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The family's cards the parent home, the child summary and the shell place.
    ServiceRegistry* registry = &services;
    // A function and not a ready struct: each call fills a new set from the registry. It captures
    // just the registry's address, so the lambdas below can hold their own copies of it cheaply.
    const auto childCardServices = [registry] {
        return ChildCardModel::Services {
            .hub = registry->get<SelectedDependenciesService>(),
            .holder = registry->get<GlobalDataHolder>(),
            .time = registry->get<TimeService>(),
            .sessions = registry->get<SessionService>(),
            .timeBar = registry->get<TimeBarService>(),
            .modeRules = registry->get<ModeRuleService>(),
            .calendars = registry->get<CalendarService>(),
            .actions = registry->get<ActionService>(),
        };
    };
    openers.setNamedView(QStringLiteral("ChildStyleCard"), [childCardServices](const QVariantMap& arguments) {
        // The services are given as a temporary, so each card starts from its own freshly filled
        // set.
        return std::make_unique<ChildStyleCard>(
            childCardServices(), arguments.value(QStringLiteral("avatarId")).toString(), false);
    });
    openers.setNamedView(
        QStringLiteral("FullStyledCard"), [registry, childCardServices](const QVariantMap& arguments) {
            // Needs two sets: a smaller one for the parent's side of the card and the full child
            // card set. Both are filled from the same registry entries, so the two halves of the
            // card see the same hub, clock and rules.
            return std::make_unique<FullStyledCard>(
                ParentHomeCardModel::Services {
                    .hub = registry->get<SelectedDependenciesService>(),
                    .time = registry->get<TimeService>(),
                    .modeRules = registry->get<ModeRuleService>(),
                    .calendars = registry->get<CalendarService>(),
                    .actions = registry->get<ActionService>(),
                },
                childCardServices(), arguments.value(QStringLiteral("avatarId")).toString());
        });
    const LearningCardsServices* learning = &services.get<LearningCardsServices>();
    openers.setNamedView(QStringLiteral("ParentsLeaningCards"), [learning](const QVariantMap& arguments) {
        // The default of 1 applies only when the key is absent. {"cardsPerPage": "3"} gives 3, but
        // a text that is not a number converts to 0 and does not fall back to 1.
        return std::make_unique<ParentsLeaningCards>(
            *learning, arguments.value(QStringLiteral("cardsPerPage"), 1).toInt());
    });
    // Shares the learning struct with the parents' cards above and the steps below, so progress
    // kept in those services is common to all three.
    openers.setNamedView(QStringLiteral("LearningCardsScreenMobileWeb"),
        [learning](const QVariantMap&) { return std::make_unique<LearningCardsScreenMobileWeb>(*learning); });
    // One learning card step by step, opened by the editors and dialogs that offer a card's help;
    // the caller chooses popup or sheet.
    openers.setNamedView(QStringLiteral("StepsWidget"),
        [learning](const QVariantMap& arguments) { return StepsWidget::makeNamed(*learning, arguments); });
}

// Several names in this group are built from one struct: the mode rules' services also serve the
// block and access pass dialogs, and the modes' services also serve a child's modes tab. Removing
// a section therefore does not mean that its struct can go.
void addMemberAndModeViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The mode rules section and the quick block and access pass the child's details open.
    const ModeRulesServices* modeRules = &services.get<ModeRulesServices>();
    // Arguments given under this name are ignored; the section opens the same way for each caller.
    openers.setNamedView(QStringLiteral("ModeRulesView"),
        [modeRules](const QVariantMap&) { return std::make_unique<ModeRulesView>(*modeRules); });
    // The users section.
    const AvatarsServices* members = &services.get<AvatarsServices>();
    // Local names differ from the view's here: what the code calls members is the avatars'
    // services struct.
    openers.setNamedView(QStringLiteral("AvatarsScreenMobileWeb"),
        [members](const QVariantMap&) { return std::make_unique<AvatarsScreenMobileWeb>(*members); });
    // The per-user settings' tabs and the allowance dialog (also the add-user wizard's).
    const UserSettingsServices* userSettings = &services.get<UserSettingsServices>();
    openers.setNamedView(
        QStringLiteral("MobileAvatarBaseTimeSettingsTab"), [userSettings](const QVariantMap& arguments) {
            // The three settings tabs take the same struct and leave the reading of their
            // arguments to makeNamed, so this function does not decide which keys they need.
            return MobileAvatarBaseTimeSettingsTab::makeNamed(*userSettings, arguments);
        });
    openers.setNamedView(
        QStringLiteral("MobileAvatarDetailsSettingsTab"), [userSettings](const QVariantMap& arguments) {
            return MobileAvatarDetailsSettingsTab::makeNamed(*userSettings, arguments);
        });
    openers.setNamedView(
        QStringLiteral("MobileAvatarModesSettingsTab"), [userSettings](const QVariantMap& arguments) {
            return MobileAvatarModesSettingsTab::makeNamed(*userSettings, arguments);
        });
    // No services are captured, so the dialog depends on its arguments alone. That lets a caller
    // with a user not yet stored open it too.
    openers.setNamedView(QStringLiteral("AvatarAllowanceTimeDialog"),
        [](const QVariantMap& arguments) { return AvatarAllowanceTimeDialog::makeNamed(arguments); });
    // The modes section.
    const ModesServices* modes = &services.get<ModesServices>();
    openers.setNamedView(QStringLiteral("ModesScreenMobileWeb"),
        [modes](const QVariantMap&) { return std::make_unique<ModesScreenMobileWeb>(*modes); });
    // A child's modes tab on the child's details: {"avatarId", "filterType"}; only the child is
    // read (the filter kind names how the details filter their tables).
    openers.setNamedView(QStringLiteral("AvatarProfilesTab"), [modes](const QVariantMap& arguments) {
        // The id is read as plain text, so a missing avatarId gives a tab for an empty id and not
        // a failure.
        return std::make_unique<AvatarProfilesTab>(
            *modes, arguments.value(QStringLiteral("avatarId")).toString());
    });
    openers.setNamedView(QStringLiteral("BlockUserDialog"), [modeRules](const QVariantMap& arguments) {
        // modeRules was looked up at the top of this function for the section. Only the pointer is
        // copied into this lambda, so the dialog and the section act through the same services.
        return BlockUserDialog::makeNamed(*modeRules, arguments);
    });
    openers.setNamedView(QStringLiteral("AccessPassUserDialog"), [modeRules](const QVariantMap& arguments) {
        return AccessPassUserDialog::makeNamed(*modeRules, arguments);
    });
    // A person's notification settings, the per-user settings view's fourth tab: {"avatarId"}.
    const NotificationSettingsServices* notifications = &services.get<NotificationSettingsServices>();
    openers.setNamedView(
        QStringLiteral("SettingsNotificationsMobileWeb"), [notifications](const QVariantMap& arguments) {
            // Uses the notification settings' own struct, not the one of the other settings tabs,
            // although it is placed beside them.
            return std::make_unique<SettingsNotificationsMobileWeb>(
                *notifications, arguments.value(QStringLiteral("avatarId")).toString());
        });
}

// Two structs carry this group: one for the bonuses and rewards, one for the goals. The unlock
// notice is the exception and takes neither.
void addEconomyAndGoalViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The bonuses and rewards sections, and the bonus editor the bonus chooser opens by name:
    // "saveAction" "add", or "update" with "bonusId".
    const BonusesAndRewardsServices* economyItems = &services.get<BonusesAndRewardsServices>();
    openers.setNamedView(QStringLiteral("BonusesScreenMobileWeb"), [economyItems](const QVariantMap&) {
        // Both sections get the same struct, picture picker included, so a change to that row
        // affects the bonuses and the rewards alike.
        return std::make_unique<BonusesScreenMobileWeb>(*economyItems);
    });
    openers.setNamedView(QStringLiteral("RewardsScreenMobileWeb"), [economyItems](const QVariantMap&) {
        return std::make_unique<RewardsScreenMobileWeb>(*economyItems);
    });
    openers.setNamedView(QStringLiteral("BonusDialog"), [economyItems](const QVariantMap& arguments) {
        // The choice between adding and updating is made inside makeNamed from the arguments;
        // nothing is checked here.
        return BonusDialog::makeNamed(*economyItems, arguments);
    });
    // The child's goal preview {goalId, avatarId} and the unlock's confirmation {goalId,
    // gemsLeft} and notice, as the child's goals screen opens them; a goal no longer listed
    // makes no view.
    const GoalsServices* goalViews = &services.get<GoalsServices>();
    // makeNamed may return an empty pointer, which this lambda passes on unchanged. Whoever opens
    // the view has to test for that before showing it.
    openers.setNamedView(QStringLiteral("GoalPreview"),
        [goalViews](const QVariantMap& arguments) { return GoalPreview::makeNamed(*goalViews, arguments); });
    openers.setNamedView(
        QStringLiteral("UnlockGoalConfirmationDialog"), [goalViews](const QVariantMap& arguments) {
            // Shares the goals' struct with the preview, so both look in the same holder for the
            // goal that goalId names.
            return UnlockGoalConfirmationDialog::makeNamed(*goalViews, arguments);
        });
    // Takes neither services nor arguments: it is a plain notice, and the caller must have sent
    // the request before opening it.
    openers.setNamedView(QStringLiteral("UnlockedGoalSentDialog"),
        [](const QVariantMap&) { return std::make_unique<UnlockedGoalSentDialog>(); });
    // The goals section {"initialInnerTabIndex": a whole number or numeric text, 0 otherwise} and
    // one unlock request's card {"unlockedGoalId"}, nothing when the request is not listed.
    openers.setNamedView(QStringLiteral("GoalsScreenMobileWeb"), [goalViews](const QVariantMap& arguments) {
        // The tab index is worked out by the arguments' type, so the fallback to the first tab
        // lives there and not in this lambda.
        return std::make_unique<GoalsScreenMobileWeb>(
            *goalViews, GoalsScreenArguments::fromRoutingData(arguments));
    });
    openers.setNamedView(QStringLiteral("UnlockedGoalCard"), [goalViews](const QVariantMap& arguments) {
        // Can give an empty pointer like the goal preview, so a list that places these cards must
        // skip the missing ones.
        return UnlockedGoalCard::makeNamed(*goalViews, arguments);
    });
}

// The parent's home and the selected child's dashboard come from different structs, though the
// user moves between them; a service needed by both has to be present in both rows.
void addCategoryAndHomeViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    const ParentHomeServices* parentHome = &services.get<ParentHomeServices>();
    const ChildDetailsServices* details = &services.get<ChildDetailsServices>();
    // The app categories section and its two dialogs, shown by their callers in a popup: a
    // category by "categoryId" (none for a new one) and the always-allowed apps.
    const AppCategoriesServices* appCategories = &services.get<AppCategoriesServices>();
    openers.setNamedView(QStringLiteral("AppCategoriesScreenMobileWeb"), [appCategories](const QVariantMap&) {
        // The section and both dialogs hold the same struct, so an edit made in a dialog goes
        // through the services the section reads from.
        return std::make_unique<AppCategoriesScreenMobileWeb>(*appCategories);
    });
    openers.setNamedView(QStringLiteral("AppCategoryDialog"), [appCategories](const QVariantMap& arguments) {
        // Whether this edits or creates is decided in makeNamed by the presence of the id, so a
        // caller creating a category should leave the key out.
        return AppCategoryDialog::makeNamed(*appCategories, arguments);
    });
    openers.setNamedView(
        QStringLiteral("AlwaysAllowedAppCategoryDialog"), [appCategories](const QVariantMap&) {
            // Has a name of its own because it takes no category id: there is nothing to choose by
            // argument.
            return std::make_unique<AlwaysAllowedAppCategoryDialog>(*appCategories);
        });
    openers.setNamedView(QStringLiteral("MobileParentHome"), [parentHome](const QVariantMap& arguments) {
        // The avatar may be left out, and the home then gets nullopt. An empty text is kept as an
        // empty id, so callers that want no child named should not send the key.
        return std::make_unique<MobileParentHome>(
            *parentHome, optionalText(arguments, QStringLiteral("avatarId")));
    });
    openers.setNamedView(
        QStringLiteral("MobileParentSelectedUserDashboard"), [details](const QVariantMap& arguments) {
            // Unlike the home, the dashboard needs a child: the id is passed as plain text and is
            // empty when missing. The options are the default ones, so a caller by name cannot
            // change them.
            return std::make_unique<MobileParentSelectedUserDashboard>(*details,
                arguments.value(QStringLiteral("avatarId")).toString(),
                MobileParentSelectedUserDashboard::Options {});
        });
}

// Mixes two ways of getting services. The staff bar and the password dialog ask the registry when
// they are opened; the user switch, mode switch and balance views use structs found now.
void addShellViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The lambdas that capture this pointer use it long after this function has returned, so the
    // registry must not be moved or destroyed before the openers are done.
    ServiceRegistry* registry = &services;
    // The staff's bar over the family's screens, its services made once and kept with the openers.
    auto staffBar = std::make_shared<std::unique_ptr<SuperAdminTopBar::Services>>();
    openers.setNamedView(
        QStringLiteral("SuperAdminTopBar"), [registry, staffBar](const QVariantMap& arguments) {
            // The outer shared_ptr is one cell common to all copies of this lambda, and the inner
            // pointer is empty until the bar is first opened. The first opening fills it; later
            // ones skip this block. A unique_ptr captured directly would make the lambda
            // impossible to copy.
            if (!*staffBar) {
                *staffBar = std::make_unique<SuperAdminTopBar::Services>(SuperAdminTopBar::Services {
                    .holder = registry->get<GlobalDataHolder>(),
                    .hub = registry->get<SelectedDependenciesService>(),
                    .time = registry->get<TimeService>(),
                    .accounts = registry->get<AccountService>(),
                });
            }
            // Passes the stored struct itself, which stays at one address for as long as a copy of
            // the lambda exists. The double star goes through the shared cell and then the
            // unique_ptr, which the block above has made sure is filled.
            return std::make_unique<SuperAdminTopBar>(
                arguments.value(QStringLiteral("accountView")).toBool(), **staffBar);
        });
    openers.setNamedView(
        QStringLiteral("MobileResetPasswordDialog"), [registry](const QVariantMap& arguments) {
            // Missing and empty codes are treated alike: both read as empty text here and become
            // nullopt below.
            const QString code = arguments.value(QStringLiteral("oobCode")).toString();
            // With a code such as "abc" the dialog receives it as an optional value; without one
            // it gets nullopt and can offer a different first step. The auth calls are bound when
            // the dialog is opened, so the auth service is not needed before that.
            return std::make_unique<MobileResetPasswordDialog>(
                code.isEmpty() ? std::nullopt : std::optional(code),
                MobileResetPasswordDialog::Calls::of(registry->get<AuthService>()),
                &registry->get<GlobalDataHolder>());
        });
    // The shell's "Change user", its mode switch and the one-off action links it follows.
    const SwitchUserServices* switchUser = &services.get<SwitchUserServices>();
    // Its struct fetches the PIN services, so looking it up during registration makes those
    // necessary too, even if the user is never changed.
    openers.setNamedView(QStringLiteral("MobileSwitchUserView"),
        [switchUser](const QVariantMap&) { return std::make_unique<MobileSwitchUserView>(*switchUser); });
    const SwitchProfileServices* switchProfile = &services.get<SwitchProfileServices>();
    openers.setNamedView(QStringLiteral("SwitchProfileView"), [switchProfile](const QVariantMap& arguments) {
        // The raw arguments are first brought into one form by switchProfileArgs, so the view need
        // not know the different key names its openers use. The services go in as a pointer.
        return std::make_unique<SwitchProfileView>(switchProfileArgs(arguments), switchProfile);
    });
    // The balance header the top bars place and the balance dialogs their menus open.
    const EconomyServices* economy = &services.get<EconomyServices>();
    openers.setNamedView(QStringLiteral("MobileNewTopBarBalance"), [economy](const QVariantMap& arguments) {
        const QString style = arguments.value(QStringLiteral("style")).toString();
        // Only the hub is taken from the economy struct, since the header just shows a balance. A
        // style name that matches no value exactly gives the PARENT look, as does a missing one.
        return std::make_unique<MobileNewTopBarBalance>(economy->hub,
            arguments.value(QStringLiteral("avatarId")).toString(),
            findEnum<TopBarStyle>([&style](TopBarStyle value) {
                // style is captured by reference, which is fine because the search is over before
                // the local goes out of scope. The same pattern is used for the dialog and issue
                // types.
                return valueName(value) == style;
            }).value_or(TopBarStyle::PARENT));
    });
    openers.setNamedView(QStringLiteral("MobileExchange"), [economy](const QVariantMap& arguments) {
        // Without an avatarId the dialog gets nullopt, unlike the child's version below, which
        // expects one particular child.
        return std::make_unique<MobileExchange>(
            *economy, optionalText(arguments, QStringLiteral("avatarId")));
    });
    openers.setNamedView(QStringLiteral("MobileChangeBalance"), [economy](const QVariantMap& arguments) {
        const QString type = arguments.value(QStringLiteral("type")).toString();
        // The third value is fixed at nullopt, so a caller by name cannot set it. The type is
        // matched by its exact name, and an unknown or absent one gives DEFAULT.
        return std::make_unique<MobileChangeBalance>(*economy,
            optionalText(arguments, QStringLiteral("avatarId")), std::nullopt,
            findEnum<DialogType>([&type](DialogType value) {
                return valueName(value) == type;
            }).value_or(DialogType::DEFAULT));
    });
    openers.setNamedView(QStringLiteral("MobileChildStyleExchange"), [economy](const QVariantMap& arguments) {
        // The id is not optional here: the child's own exchange is always about one child, and a
        // missing argument becomes an empty id.
        return std::make_unique<MobileChildStyleExchange>(
            *economy, arguments.value(QStringLiteral("avatarId")).toString());
    });
}

// Three structs serve this group: schedules, activities and ledger. Each lambda captures just the
// one it uses.
void addScheduleActivityAndLedgerViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The schedule dialogs take records, not ids: the activity being edited may not be stored
    // yet. The activity editors open the first as a sheet and the second as a popup, the
    // balance dialogs the third as a sheet.
    const SchedulesServices* schedules = &services.get<SchedulesServices>();
    openers.setNamedView(
        QStringLiteral("ManageActivityScheduleDialog"), [schedules](const QVariantMap& arguments) {
            // The record travels inside the QVariantMap and is unpacked by makeNamed, which is why
            // no id is read in this lambda.
            return ManageActivityScheduleDialog::makeNamed(*schedules, arguments);
        });
    openers.setNamedView(
        QStringLiteral("DeleteScheduledActivityDialog"), [schedules](const QVariantMap& arguments) {
            // Takes the same schedules struct as the managing dialog, so a deletion goes through
            // the same activity and mode rule services as the edit it follows.
            return DeleteScheduledActivityDialog::makeNamed(*schedules, arguments);
        });
    openers.setNamedView(
        QStringLiteral("ManageTransactionScheduleDialog"), [schedules](const QVariantMap& arguments) {
            // Concerns transactions but is built from the schedules' services, not from the
            // ledger's or the economy's.
            return ManageTransactionScheduleDialog::makeNamed(*schedules, arguments);
        });
    // The activities: the section (the menu with nothing, the approval card with the statuses,
    // the web address with their texts and the tab) and a child's details tab.
    const ActivitiesScreenServices* activitiesScreen = &services.get<ActivitiesScreenServices>();
    openers.setNamedView(
        QStringLiteral("ActivitiesScreenMobileWeb"), [activitiesScreen](const QVariantMap& arguments) {
            // Read apart from the other arguments because the starting tab is an option of the
            // screen and not part of its filter.
            const QVariant tab = arguments.value(QStringLiteral("iiti"));
            // A tab given as the text "2" opens index 2. A missing one gives 0, and so does text
            // that is not a number, so the first tab is the fallback in both cases. The upper end
            // is not limited here.
            return std::make_unique<ActivitiesScreenMobileWeb>(*activitiesScreen,
                ActivitiesScreenArguments::fromNamed(arguments),
                ActivitiesScreenMobileWeb::Options { .initialIndex = tab.isValid() ? tab.toInt() : 0 });
        });
    // The ledger: the section and a child's details tab, and the child's history its exchange opens.
    const TransactionsServices* ledger = &services.get<TransactionsServices>();
    openers.setNamedView(
        QStringLiteral("TransactionsScreenMobileWeb"), [ledger](const QVariantMap& arguments) {
            // One name serves the whole ledger and a child's tab. The filter decides: nullopt for
            // no avatar and no type, otherwise the avatar with its filter kind.
            return std::make_unique<TransactionsScreenMobileWeb>(*ledger, transactionsFilter(arguments));
        });
    openers.setNamedView(
        QStringLiteral("MobileChildStyleTransactions"), [ledger](const QVariantMap& arguments) {
            // The child's history has its own argument, an optional avatar, and does not go
            // through transactionsFilter; a filterType sent to this name has no effect.
            return std::make_unique<MobileChildStyleTransactions>(
                *ledger, optionalText(arguments, QStringLiteral("avatarId")));
        });
}

// The menu view and the sections it leads to. They are tied together by names and routes only, so
// none of the lambdas here refers to another.
void addConsoleSectionViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The parent console's side menu, made anew at each build of a shell with its values.
    const ParentMenuServices* menu = &services.get<ParentMenuServices>();
    openers.setNamedView(QStringLiteral("MobileParentSettingsView"), [menu](const QVariantMap& arguments) {
        // The four values are a snapshot taken when the menu is built, so a change of route or
        // width needs a new view. A missing account id stays nullopt; missing flags are false and
        // a missing route is empty text.
        return std::make_unique<MobileParentSettingsView>(*menu,
            optionalText(arguments, QStringLiteral("accountId")),
            arguments.value(QStringLiteral("isSuperAdmin")).toBool(),
            arguments.value(QStringLiteral("collapsed")).toBool(),
            arguments.value(QStringLiteral("currentRoute")).toString());
    });
    // The console's sections the menu leads to.
    const AccountSettingsServices* settings = &services.get<AccountSettingsServices>();
    openers.setNamedView(
        QStringLiteral("AccountSettingsScreenMobileWeb"), [settings](const QVariantMap& arguments) {
            // The section's name is turned into its value by settingsViewFromName, which receives
            // empty text when the argument is missing.
            return std::make_unique<AccountSettingsScreenMobileWeb>(
                *settings, settingsViewFromName(arguments.value(QStringLiteral("settingsView")).toString()));
        });
    const EventsServices* events = &services.get<EventsServices>();
    openers.setNamedView(QStringLiteral("EventsScreenMobileWeb"), [events](const QVariantMap& arguments) {
        // Leaves the reading to the arguments' own type, as the devices and goals sections do, so
        // the keys are defined in one place next to the screen.
        return std::make_unique<EventsScreenMobileWeb>(
            *events, EventsScreenArguments::fromRoutingData(arguments));
    });
    const DailySummariesServices* summaries = &services.get<DailySummariesServices>();
    openers.setNamedView(QStringLiteral("DailySummariesScreenMobileWeb"), [summaries](const QVariantMap&) {
        // Has no parameters for its callers: the map is accepted because each factory has the same
        // form, and then ignored.
        return std::make_unique<DailySummariesScreenMobileWeb>(*summaries);
    });
    const WebHistoryServices* history = &services.get<WebHistoryServices>();
    // Opens without arguments too, so which child's history is shown cannot be chosen through this
    // name.
    openers.setNamedView(QStringLiteral("MobileWebHistoryView"),
        [history](const QVariantMap&) { return std::make_unique<MobileWebHistoryView>(*history); });
}

// The longest group: the board, prompts, surveys and quizzes, then the staff console's pages and
// the one-off link page. Each has its own struct, and all of them are looked up now, so the staff
// rows must be registered even in a run that never opens the console.
void addBoardSurveyAndQuizViews(ServiceRegistry& services)
{
    PageScreenOpeners& openers = services.get<PageScreenOpeners>();
    // The ideas-and-issues board, and the report dialog ({"type", the kind's name}; true once the
    // report is stored) and the preview ({"issueId"}) the board opens.
    const IdeasAndIssuesServices* board = &services.get<IdeasAndIssuesServices>();
    // The board takes its own struct, while the dialog and the preview it opens share the
    // reporting one. It reaches them by name and not by constructing them.
    openers.setNamedView(QStringLiteral("IdeasAndIssuesScreenMobileWeb"),
        [board](const QVariantMap&) { return std::make_unique<IdeasAndIssuesScreenMobileWeb>(*board); });
    const ReportIssueServices* reports = &services.get<ReportIssueServices>();
    openers.setNamedView(QStringLiteral("ReportIssueDialog"), [reports](const QVariantMap& arguments) {
        const QString type = arguments.value(QStringLiteral("type")).toString();
        // Matches the kind by its exact name. An unknown or missing type opens the dialog for a
        // BUG, so a report can still be written when the caller's argument is wrong.
        return std::make_unique<ReportIssueDialog>(*reports, findEnum<IssueType>([&type](IssueType value) {
            return valueName(value) == type;
        }).value_or(IssueType::BUG));
    });
    openers.setNamedView(QStringLiteral("ReportIssuePreview"), [reports](const QVariantMap& arguments) {
        // A missing issueId gives empty text, so the preview must handle an id that finds no
        // issue.
        return std::make_unique<ReportIssuePreview>(
            *reports, arguments.value(QStringLiteral("issueId")).toString());
    });
    // The rating prompts the approval handlers open after checkForAppRatingPrompt; no
    // arguments, they read the selection.
    const AppRatingServices* rating = &services.get<AppRatingServices>();
    // The two prompts share one struct, so what the first one records through its services is
    // there for the second.
    openers.setNamedView(QStringLiteral("InitialAppRatingPrompt"),
        [rating](const QVariantMap&) { return std::make_unique<InitialAppRatingPrompt>(*rating); });
    openers.setNamedView(QStringLiteral("FollowUpAppRatingPrompt"),
        [rating](const QVariantMap&) { return std::make_unique<FollowUpAppRatingPrompt>(*rating); });
    const SurveysServices* surveys = &services.get<SurveysServices>();
    // Takes no arguments; which surveys appear is up to the screen and its services.
    openers.setNamedView(QStringLiteral("SurveysScreenMobileWeb"),
        [surveys](const QVariantMap&) { return std::make_unique<SurveysScreenMobileWeb>(*surveys); });
    // The staff console's bodies, which its frame places by name, and the quiz player (the
    // parent shell's "play_quizz": {"pauseAfterAnswerMs"}; {"questionIds"} plays those, none ten
    // random public questions) and the question editor ({"questionId"}, none for a new one).
    const QuizzesServices* quizzes = &services.get<QuizzesServices>();
    openers.setNamedView(QStringLiteral("QuizzesView"),
        [quizzes](const QVariantMap&) { return std::make_unique<QuizzesView>(*quizzes); });
    // Passes the whole map on, because the question list and the pause are both optional and
    // makeNamed supplies what is left out.
    openers.setNamedView(QStringLiteral("PlayQuizDialog"),
        [quizzes](const QVariantMap& arguments) { return PlayQuizDialog::makeNamed(*quizzes, arguments); });
    // Shares the quizzes' struct with the list and the player, so a saved question goes through
    // the same service they read from.
    openers.setNamedView(QStringLiteral("EditQuizDialog"),
        [quizzes](const QVariantMap& arguments) { return EditQuizDialog::makeNamed(*quizzes, arguments); });
    const LocalisationServices* texts = &services.get<LocalisationServices>();
    // The struct is called texts here to keep it apart from the localisation service itself, which
    // other rows use directly.
    openers.setNamedView(QStringLiteral("LocalisationView"),
        [texts](const QVariantMap&) { return std::make_unique<LocalisationView>(*texts); });
    const ReleasesServices* releases = &services.get<ReleasesServices>();
    openers.setNamedView(QStringLiteral("ReleasesView"),
        [releases](const QVariantMap&) { return std::make_unique<ReleasesView>(*releases); });
    // The staff console's testing page and component demo, placed by the console's frame.
    const TestingServices* testing = &services.get<TestingServices>();
    // Looking up this struct fixes only its plain fields. Its address is a function, so the page
    // can still ask for the route in force when it is shown.
    openers.setNamedView(QStringLiteral("TestingView"),
        [testing](const QVariantMap&) { return std::make_unique<TestingView>(*testing); });
    const DemoWidgetsServices* demo = &services.get<DemoWidgetsServices>();
    // The demo's sample media address was read when its struct was made, so a later change of the
    // environment is not seen by a newly opened demo.
    openers.setNamedView(QStringLiteral("DemoWidgetsList"),
        [demo](const QVariantMap&) { return std::make_unique<DemoWidgetsList>(*demo); });
    // The staff's account tools, the console's "/account_tools" page: {"address", the page's
    // address with the first tab's query in its fragment}.
    const AccountToolsServices* tools = &services.get<AccountToolsServices>();
    openers.setNamedView(QStringLiteral("AccountToolsView"), [tools](const QVariantMap& arguments) {
        // The address is passed as it came, query and fragment included, so that the view can find
        // its first tab in it. A missing one becomes empty text.
        return std::make_unique<AccountToolsView>(
            *tools, arguments.value(QStringLiteral("address")).toString());
    });
    const EmailLinkServices* links = &services.get<EmailLinkServices>();
    openers.setNamedView(QStringLiteral("OneOffActionView"), [links](const QVariantMap& arguments) {
        // The short link keys are translated by oneOffAction before the view is made, so the view
        // itself works with named, optional fields.
        return std::make_unique<OneOffActionView>(*links, oneOffAction(arguments));
    });
}
} // namespace

// The entry point: run it once the service rows and the openers are in the registry, and before a
// view is asked for by name, because the groups fetch most of their structs at once.
void registerFeatureViews(ServiceRegistry& services)
{
    // The names are distinct across these groups, so no call replaces another's view. Each group
    // also fetches its own structs and leaves nothing behind for the next, so a new group can be
    // added at any place in the list.
    addActivityEditorViews(services);
    addMapSessionAndDeviceViews(services);
    addFamilyCardViews(services);
    addMemberAndModeViews(services);
    addEconomyAndGoalViews(services);
    addCategoryAndHomeViews(services);
    addShellViews(services);
    addScheduleActivityAndLedgerViews(services);
    addConsoleSectionViews(services);
    addBoardSurveyAndQuizViews(services);
}

} // namespace zentavo
