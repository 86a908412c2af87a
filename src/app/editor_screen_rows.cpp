/*
 * Adds one registry row for each service struct that the editor, schedule and staff screens take.
 * A row is a factory: given the registry's scope, it fetches the shared services, fills the struct
 * and hands it over as a unique_ptr. The bonus, goal and activity editor rows also carry a picture
 * picker function built by one common helper. One row builds on another: the activity editor's
 * struct takes the activity dialogs' struct. The single public function runs the three groups of
 * rows.
 */
#include "app/editor_screen_rows.h"

#include "app/service_registry.h"
#include "cloud/firestore_provider.h"
#include "cloud/function_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/file_chooser.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "services/bonus_service.h"
#include "services/goal_service.h"
#include "services/image_gallery_service.h"
#include "services/learning_cards_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/mode_rule_service.h"
#include "services/quiz_service.h"
#include "services/reward_service.h"
#include "services/stemmer_service.h"
#include "services/translate_service.h"
#include "services/unlocked_goal_service.h"
#include "services/uuid_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/automation/automation_services.h"
#include "ui/bonuses_and_rewards/bonuses_and_rewards_services.h"
#include "ui/dev_tools/demo_widgets_services.h"
#include "ui/goals/goals_services.h"
#include "ui/schedules/schedules_services.h"
#include "ui/testing/testing_services.h"
#include "widgets/dialogs/image_picker_dialog.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"

#include <functional>

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

// The picture picker the editors open over a picture: the gallery, the translation of a
// search, the clock and the uploads, over the selection holder. Each call makes a new dialog,
// which its caller shows and owns.
std::function<ImagePickerDialog*(const std::optional<QString>&, const QString&)> picturePicker(const Scope& s)
{
    // The services are looked up here, while the scope is at hand, and the returned function
    // carries this struct with it. It does not keep the scope, so opening a picker later needs no
    // registry lookup.
    const ImagePickerDialog::Services picture {
        .gallery = s.get<ImageGalleryService>(),
        .translate = s.get<TranslateService>(),
        .time = s.get<TimeService>(),
        .uploads = s.get<ImageUploadUtils>(),
    };
    // Kept as a plain pointer that owns nothing, so the holder has to stay alive for as long as a
    // copy of the returned function can be called.
    GlobalDataHolder* holder = &s.get<GlobalDataHolder>();
    // The current picture and the search text are the two inputs that vary between openings. An
    // absent current picture is handed on as an empty optional, not as empty text.
    return [picture, holder](const std::optional<QString>& current, const QString& search) {
        // The dialog is made without a parent in this call, so nothing here will delete it. A
        // caller that neither shows it through an owner nor deletes it leaks it.
        return new ImagePickerDialog(picture, current, search, holder);
    };
}

void addActivityBonusAndGoalEditorRows(ServiceRegistry& r)
{
    // The activity editor's row fetches this struct as its dialogs field, so removing or renaming
    // this row breaks the editors as well as the dialogs. The rating service goes in by address,
    // while the other services are given as the references that get returns.
    r.add<ActivityDialogsServices>([](const Scope& s) {
        return std::make_unique<ActivityDialogsServices>(ActivityDialogsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .activities = s.get<ActivityService>(),
            .bonuses = s.get<BonusService>(),
            .rewards = s.get<RewardService>(),
            .uuids = s.get<UUIDService>(),
            .rating = &s.get<MobileAppRatingService>(),
        });
    });
    // The bonuses and rewards sections, their two editors and the picture picker of a bonus.
    r.add<BonusesAndRewardsServices>([](const Scope& s) {
        // Built before the struct so that it can be moved into its field. The local is empty after
        // the move and must not be used again below it.
        auto picker = picturePicker(s);
        return std::make_unique<BonusesAndRewardsServices>(BonusesAndRewardsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .bonuses = s.get<BonusService>(),
            .rewards = s.get<RewardService>(),
            .log = s.get<LogService>(),
            .picker = std::move(picker),
        });
    });
    // The goal editor, the child's goal preview and the unlock's confirmation and notice.
    r.add<GoalsServices>([](const Scope& s) {
        auto picker = picturePicker(s);
        // The stemmer comes from its own singleton, not from the scope, so it needs no row and its
        // lifetime is not tied to the registry. The gallery appears twice in effect: once as a
        // field here and once inside the picker.
        return std::make_unique<GoalsServices>(GoalsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .unlockedGoals = s.get<UnlockedGoalService>(),
            .log = s.get<LogService>(),
            .goals = s.get<GoalService>(),
            .gallery = s.get<ImageGalleryService>(),
            .stemmer = StemmerService::instance(),
            .time = s.get<TimeService>(),
            .picker = std::move(picker),
        });
    });
}

void addTestingRows(ServiceRegistry& r)
{
    // The staff console's testing page, its component demo and the web build's test runner.
    r.add<TestingServices>([](const Scope& s) {
        // These fields are settled when the struct is made, except for the address, which is a
        // function and gives a fresh answer at each call.
        return std::make_unique<TestingServices>(TestingServices {
            .holder = s.get<GlobalDataHolder>(),
            .preferences = s.get<AppSharedPreferences>(),
            .provider = s.get<FirestoreProvider>(),
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
            .files = s.get<FileChooser>(),
            // The web build's address is its top route; its fragment may choose the first tab.
            .address =
                [] {
                    // Asked at the time of the call, so the page gets the route that is current
                    // then and not the one that was on top when the row was made.
                    const std::optional<QString> route = NavigationService::instance().getCurrentRoute();
                    // A route "/testing" gives "#/testing". With no current route the result is an
                    // empty string, without a lone "#".
                    return route ? QStringLiteral("#") + *route : QString();
                },
        });
    });
    r.add<DemoWidgetsServices>([](const Scope& s) {
        // find gives a pointer, which is null when the environment has no such entry. It is used
        // only inside this factory and is not stored.
        const DocumentValue* media = AppSharedPreferences::env().find(QStringLiteral("demoQuizMediaUrl"));
        // The sample address is read once, when the struct is made. A missing entry or one that is
        // not text becomes an empty string, and a text such as " x " is trimmed to "x".
        return std::make_unique<DemoWidgetsServices>(DemoWidgetsServices {
            .holder = s.get<GlobalDataHolder>(),
            .quizzes = s.get<QuizService>(),
            .time = s.get<TimeService>(),
            .sampleMediaUrl = media && media->isText() ? media->toText().trimmed() : QString(),
        });
    });
    r.add<AutomationServices>([](const Scope& s) {
        // Takes the same holder, provider, preferences and clock as the testing page, so a test
        // run works on the running program's own state and not on a separate set of services.
        return std::make_unique<AutomationServices>(AutomationServices {
            .provider = s.get<FirestoreProvider>(),
            .log = s.get<LogService>(),
            .time = s.get<TimeService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .files = s.get<FileChooser>(),
            .preferences = s.get<AppSharedPreferences>(),
            .holder = s.get<GlobalDataHolder>(),
            .functions = s.get<FunctionClient>(),
        });
    });
}

void addScheduleAndActivityEditorRows(ServiceRegistry& r)
{
    r.add<SchedulesServices>([](const Scope& s) {
        // The schedule dialogs need no picture picker, so this row is filled from plain lookups
        // alone.
        return std::make_unique<SchedulesServices>(SchedulesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .time = s.get<TimeService>(),
            .uuids = s.get<UUIDService>(),
            .activities = s.get<ActivityService>(),
            .modeRules = s.get<ModeRuleService>(),
        });
    });
    // The activity and template editors: the catalogue, the action log, the rules, one store
    // batch per save, picture matching and the picture picker.
    r.add<ActivityEditorServices>([](const Scope& s) {
        auto picker = picturePicker(s);
        // The dialogs field is another row's struct, not a single service, so the editors reach
        // the activity, bonus and reward services through it instead of listing them again. Nested
        // lookups of this kind must not form a circle: the dialogs' row must not fetch this one.
        return std::make_unique<ActivityEditorServices>(ActivityEditorServices {
            .dialogs = s.get<ActivityDialogsServices>(),
            .templates = s.get<ActivityTemplateService>(),
            .actions = s.get<ActionService>(),
            .modeRules = s.get<ModeRuleService>(),
            .gallery = s.get<ImageGalleryService>(),
            .stemmer = StemmerService::instance(),
            .learningCards = s.get<LearningCardsService>(),
            .store = s.get<FirestoreProvider>(),
            .picker = std::move(picker),
        });
    });
}

} // namespace

void registerEditorScreenRows(ServiceRegistry& r)
{
    // The activity dialogs' row is added in the first group and the editor row that fetches it in
    // the last. Keeping this order means a struct's parts have their rows before the struct does.
    addActivityBonusAndGoalEditorRows(r);
    addTestingRows(r);
    addScheduleAndActivityEditorRows(r);
}

} // namespace zentavo
