/*
 * Tells the service registry how to assemble the bundle of services that each console screen works
 * with. Every row pairs a bundle type with a factory that looks its members up by type in the
 * scope it is given, so screens receive one object instead of searching the registry themselves.
 * The services in the bundles are not added here and must be available from the scope when a
 * factory runs. registerConsoleScreenRows() is the entry point, and the two helpers only divide
 * the rows by console.
 */
#include "app/console_screen_rows.h"

#include "app/service_registry.h"
#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/file_chooser.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/account_report_service.h"
#include "services/account_service.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/daily_summary_service.h"
#include "services/firebase_file_service.h"
#include "services/image_gallery_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/quiz_service.h"
#include "services/release_note_service.h"
#include "services/release_notification_service.h"
#include "services/report_issue_service.h"
#include "services/session_service.h"
#include "services/stemmer_service.h"
#include "services/survey_service.h"
#include "services/translate_service.h"
#include "services/user_service.h"
#include "services/uuid_service.h"
#include "services/web_history_service.h"
#include "ui/account_settings/account_settings_services.h"
#include "ui/account_tools/account_tools_services.h"
#include "ui/app_rating/app_rating_services.h"
#include "ui/daily_summaries/daily_summaries_services.h"
#include "ui/events/events_services.h"
#include "ui/ideas_and_issues/ideas_and_issues_services.h"
#include "ui/localisation/localisation_services.h"
#include "ui/parent_menu/parent_menu_services.h"
#include "ui/quizzes/quizzes_services.h"
#include "ui/releases/releases_services.h"
#include "ui/report_issue/report_issue_services.h"
#include "ui/super_admin/super_admin_services.h"
#include "ui/surveys/surveys_services.h"
#include "ui/web_history/web_history_services.h"
#include "widgets/images/image_upload_utils.h"

namespace zentavo {

namespace {

using Scope = ServiceRegistry::Scope;

// The seven bundles added here all carry the hub and the global data holder; what differs is the
// services beside them. The initialisers name their fields, which C++ requires to be in the order
// of the struct's declaration, so a new field goes in at its declared place.
void addParentMenuPageRows(ServiceRegistry& r)
{
    // The parent console's menu, account settings, event log, daily summaries and web history.
    r.add<ParentMenuServices>([](const Scope& s) {
        // This bundle has no time service, unlike most of the others, so a menu feature that needs
        // the clock needs a new field as well as a line here.
        return std::make_unique<ParentMenuServices>(ParentMenuServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .surveys = s.get<SurveyService>(),
        });
    });
    r.add<AccountSettingsServices>([](const Scope& s) {
        return std::make_unique<AccountSettingsServices>(AccountSettingsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .accounts = s.get<AccountService>(),
        });
    });
    r.add<EventsServices>([](const Scope& s) {
        // The file chooser is passed by address here. A pointer field without a default becomes
        // null if its line is left out, and the compiler need not complain, whereas a missing
        // reference field fails to compile.
        return std::make_unique<EventsServices>(EventsServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .actions = s.get<ActionService>(),
            .files = &s.get<FileChooser>(),
        });
    });
    r.add<DailySummariesServices>([](const Scope& s) {
        // Summaries are joined by the session and activity services, so this screen's bundle
        // reaches three kinds of records.
        return std::make_unique<DailySummariesServices>(DailySummariesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .summaries = s.get<DailySummaryService>(),
            .sessions = s.get<SessionService>(),
            .activities = s.get<ActivityService>(),
        });
    });
    r.add<ReportIssueServices>([](const Scope& s) {
        // Image uploads and the UUID service travel together: the same pair appears in the account
        // tools and quiz bundles, and in no other row.
        return std::make_unique<ReportIssueServices>(ReportIssueServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .reports = s.get<ReportIssueService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .users = s.get<UserService>(),
            .uuids = s.get<UUIDService>(),
        });
    });
    r.add<IdeasAndIssuesServices>([](const Scope& s) {
        // The report service is the one the issue form's bundle gets, looked up by the same type;
        // this bundle leaves out uploads, users and UUIDs.
        return std::make_unique<IdeasAndIssuesServices>(IdeasAndIssuesServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .reports = s.get<ReportIssueService>(),
        });
    });
    r.add<AppRatingServices>([](const Scope& s) {
        // The report service is here next to the rating service, so the rating screen can reach
        // issue reports without the issue form's bundle. This is the only row with analytics.
        return std::make_unique<AppRatingServices>(AppRatingServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .rating = s.get<MobileAppRatingService>(),
            .reports = s.get<ReportIssueService>(),
            .analytics = s.get<FirebaseAnalyticsService>(),
        });
    });
}

// Most bundles here leave out the hub; the surveys and web history ones are the exceptions. Code
// moved from a parent screen to one of the others can't count on finding it in the bundle.
void addStaffConsoleRows(ServiceRegistry& r)
{
    // The staff console: its frame with the families, and the account tools.
    r.add<SuperAdminServices>([](const Scope& s) {
        // This is the only row that hands a screen the shared preferences.
        return std::make_unique<SuperAdminServices>(SuperAdminServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .accounts = s.get<AccountService>(),
            .users = s.get<UserService>(),
            .preferences = s.get<AppSharedPreferences>(),
            .files = &s.get<FileChooser>(),
        });
    });
    r.add<AccountToolsServices>([](const Scope& s) {
        // Two names need care in this bundle: "files" is the Firebase file service, while the
        // local file chooser is "csvFiles". Likewise "reports" is the account report service, not
        // the issue report service that goes by that name in the parent rows.
        return std::make_unique<AccountToolsServices>(AccountToolsServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .accounts = s.get<AccountService>(),
            .users = s.get<UserService>(),
            .reports = s.get<AccountReportService>(),
            .gallery = s.get<ImageGalleryService>(),
            .stemmer = s.get<StemmerService>(),
            .uuids = s.get<UUIDService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .files = s.get<FirebaseFileService>(),
            .csvFiles = &s.get<FileChooser>(),
        });
    });
    r.add<SurveysServices>([](const Scope& s) {
        // The survey service is looked up by the same type as in the parent menu's bundle.
        return std::make_unique<SurveysServices>(SurveysServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .surveys = s.get<SurveyService>(),
        });
    });
    // The staff console's quiz bank, localisation editor and releases; the quiz player is also
    // the parent shell's.
    r.add<QuizzesServices>([](const Scope& s) {
        return std::make_unique<QuizzesServices>(QuizzesServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .quizzes = s.get<QuizService>(),
            .uploads = s.get<ImageUploadUtils>(),
            .uuids = s.get<UUIDService>(),
        });
    });
    r.add<LocalisationServices>([](const Scope& s) {
        // The chooser is given without taking its address, unlike in the other rows that use it.
        // The program texts come from a static function, so the lambda captures nothing and holds
        // no link to the scope, which it may outlive.
        return std::make_unique<LocalisationServices>(LocalisationServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .localisation = s.get<LocalisationServiceNew>(),
            .translate = s.get<TranslateService>(),
            .files = s.get<FileChooser>(),
            .programTexts = [](LangEnum language) { return LocalisationServiceNew::programTexts(language); },
        });
    });
    r.add<ReleasesServices>([](const Scope& s) {
        // Notes and notifications are separate services, so a change to one doesn't by itself
        // reach the other through this bundle.
        return std::make_unique<ReleasesServices>(ReleasesServices {
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .notes = s.get<ReleaseNoteService>(),
            .notifications = s.get<ReleaseNotificationService>(),
        });
    });
    r.add<WebHistoryServices>([](const Scope& s) {
        // This bundle is added among the staff rows but includes the hub, as the parent console's
        // bundles do.
        return std::make_unique<WebHistoryServices>(WebHistoryServices {
            .hub = s.get<SelectedDependenciesService>(),
            .holder = s.get<GlobalDataHolder>(),
            .time = s.get<TimeService>(),
            .history = s.get<WebHistoryService>(),
        });
    });
}

} // namespace

// Both groups are added unconditionally, whoever is signed in; nothing here restricts a bundle to
// one kind of user. Each bundle type occurs once across the two helpers, so look in both before
// adding a row.
void registerConsoleScreenRows(ServiceRegistry& r)
{
    addParentMenuPageRows(r);
    addStaffConsoleRows(r);
}

} // namespace zentavo
