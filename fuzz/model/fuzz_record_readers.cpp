// The record readers of every collection on documents of any shape: the input is JSON, a
// document id and a document ({"id": ..., "data": {...}}), or the document alone. Each reader
// fails only the way it says (docs/design.md, "Records: how readers fail"): the placeholder
// readers never throw, the others give a record, nothing, or a TypeError with a message;
// any other exception, crash or sanitizer report is a finding.

#include "fuzz/fuzz_target.h"

#include "foundation/format_error.h"
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "foundation/type_error.h"
#include "model/account.h"
#include "model/account_report.h"
#include "model/action.h"
#include "model/activity.h"
#include "model/activity_bonuses.h"
#include "model/activity_instance.h"
#include "model/activity_reward.h"
#include "model/activity_template.h"
#include "model/allowances.h"
#include "model/android_app_info.h"
#include "model/app_category.h"
#include "model/app_heartbeat_metric.h"
#include "model/app_identifier.h"
#include "model/app_rating_data.h"
#include "model/application.h"
#include "model/authentication.h"
#include "model/automation_test.h"
#include "model/avatar.h"
#include "model/avatar_breadcrumb.h"
#include "model/bonus.h"
#include "model/calendar.h"
#include "model/calendar_time_slot.h"
#include "model/daily_summary.h"
#include "model/daily_summary_activities.h"
#include "model/day.h"
#include "model/desktop_application.h"
#include "model/desktop_data.h"
#include "model/device.h"
#include "model/device_location_data.h"
#include "model/device_session_info.h"
#include "model/email_notification_settings.h"
#include "model/goal.h"
#include "model/historical_multiplier.h"
#include "model/image_gallery_picture.h"
#include "model/ledger_transaction.h"
#include "model/mac_installed_app.h"
#include "model/manual_app.h"
#include "model/mobile_application.h"
#include "model/mobile_data.h"
#include "model/mode_rule.h"
#include "model/notification_settings.h"
#include "model/onboarding_child_entity.h"
#include "model/onboarding_entity.h"
#include "model/profile.h"
#include "model/quiz_question.h"
#include "model/rate_options.h"
#include "model/release_note.h"
#include "model/release_notification.h"
#include "model/reminder.h"
#include "model/report_issue.h"
#include "model/report_vote.h"
#include "model/reward.h"
#include "model/session.h"
#include "model/session_info.h"
#include "model/session_notifications_settings.h"
#include "model/steps_reward.h"
#include "model/survey.h"
#include "model/survey_vote.h"
#include "model/time_slot.h"
#include "model/unlocked_goal.h"
#include "model/user.h"
#include "model/web_history_page.h"
#include "model/web_history_record.h"
#include "model/windows_installed_app.h"

using namespace zentavo;

namespace {

// A reader that fails to its caller does so with a TypeError that says why.
template <class Read> void read(const Read& reader)
{
    // Only TypeError is caught. A FormatError, a standard exception or anything else a reader
    // throws passes through this helper and out of the target, which is how a wrong kind of
    // failure shows itself.
    try {
        // A normal return passes whatever the reader gave back: the callers cast the result to
        // void, so the test is about how a reader ends, not about the record's content.
        reader();
    } catch (const TypeError& error) {
        ZENTAVO_FUZZ_CHECK(!error.message().isEmpty());
    }
}

// The placeholder readers never fail: an unreadable document gives a flagged record.
template <class Read> void readNeverThrows(const Read& reader)
{
    // There is deliberately no try here, so even a TypeError with a good message ends the run.
    // Moving a reader from this helper to read() would loosen what is demanded of it.
    reader();
}

} // namespace

ZENTAVO_FUZZ_TARGET(record_readers)
{
    // Declared outside the try because the references and pointers taken below point into it; it
    // must stay alive and unchanged until the last reader has run.
    DocumentValue input;
    try {
        // Bytes that are not JSON end the run quietly, as they hold no document to read. Only
        // FormatError counts as that answer; another exception from the parser is not swallowed.
        input = JsonCodec::parse(fuzz::bytes(data, size));
    } catch (const FormatError&) {
        return 0;
    }
    // A list, a number, a text or null at the top level has no fields to hand to the readers, and
    // toMap() below relies on a map.
    if (!input.isMap())
        return 0;
    const DocumentMap& outer = input.toMap();
    // The pointer is null when there is no "data", so the next line tests it before asking for its
    // type.
    const DocumentValue* inner = outer.find(QStringLiteral("data"));
    // {"id": "a", "data": {"x": 1}} gives the fields {"x": 1}. {"id": "a", "x": 1} gives the whole
    // map, "id" included, and so does {"data": 5}, where "data" stays an ordinary field of the
    // wrong type.
    const DocumentMap map = inner && inner->isMap() ? inner->toMap() : outer;
    // The id comes from the outer map even when the fields come from "data"; an "id" inside "data"
    // is just one more field for the readers.
    const DocumentValue idValue = outer.value(QStringLiteral("id"));
    // Readers always get a text id: {"id": 7} or no id at all gives "doc-1". An empty text is
    // still text and goes through as it is.
    const QString id = idValue.isText() ? idValue.toText() : QStringLiteral("doc-1");
    // Some readers take a pointer to a value instead of a map. They get the same fields wrapped
    // here, so what they see at the top is always a map, never a null pointer or a list.
    const DocumentValue value(map);
    // A fixed time instead of the clock, so that a saved input takes the same path when it is
    // replayed.
    const Timestamp now(1767358245, 0);
    // Each lambda runs at once, so capturing by reference is sound. The map is const and shared,
    // so no reader changes what the next one is given; an exception that escapes stops the readers
    // after it.
    readNeverThrows([&] { (void)Account::fromDocumentSnapshot(id, map); });
    readNeverThrows([&] { (void)AccountReport::fromDocumentSnapshot(id, map); });
    read([&] { (void)Action::fromDocumentSnapshot(id, map); });
    readNeverThrows([&] { (void)Activity::fromDocumentSnapshot(id, map); });
    read([&] { (void)ActivityBonuses::fromJson(map); });
    read([&] { (void)ActivityInstance::fromJson(map); });
    read([&] { (void)ActivityReward::fromJson(map); });
    readNeverThrows([&] { (void)ActivityTemplate::fromDocumentSnapshot(id, map); });
    read([&] { (void)Allowances::fromJson(map); });
    read([&] { (void)AndroidAppInfo::fromJson(id, map); });
    read([&] { (void)AppCategory::fromDocumentSnapshot(id, map); });
    read([&] { (void)AppHeartbeatMetric::fromDocumentSnapshot(id, map, LogService::instance()); });
    // Where a type has two readers, both get the same fields, since each may fail in its own way.
    read([&] { (void)AppIdentifier::fromDocumentSnapshot(map); });
    read([&] { (void)AppIdentifier::fromJson(map); });
    read([&] { (void)AppRatingData::fromJson(map); });
    read([&] { (void)Application::fromDocumentSnapshot(id, map, id); });
    read([&] { (void)Authentication::fromDocumentSnapshot(map); });
    read([&] { (void)AutomationTest::fromDocumentSnapshot(id, map); });
    readNeverThrows([&] { (void)Avatar::fromDocumentSnapshot(id, map); });
    read([&] { (void)AvatarBreadcrumb::fromDocumentSnapshot(id, map, LogService::instance()); });
    read([&] { (void)Bonus::fromDocumentSnapshot(id, map); });
    read([&] { (void)Calendar::fromDocumentSnapshot(map); });
    read([&] { (void)Calendar::fromDocumentSnapshotAsList(&value); });
    read([&] { (void)CalendarTimeSlot::fromDocumentSnapshot(map); });
    read([&] { (void)DailySummary::fromDocumentSnapshot(id, map); });
    read([&] { (void)DailySummaryActivities::fromJson(map); });
    read([&] { (void)Day::fromJson(map); });
    read([&] { (void)DesktopApplication::fromJson(map); });
    read([&] { (void)DesktopData::fromJson(map); });
    readNeverThrows([&] { (void)Device::fromDocumentSnapshot(id, map, now); });
    read([&] { (void)DeviceLocationData::fromJson(map); });
    read([&] { (void)DeviceSessionInfo::fromJson(map); });
    read([&] { (void)EmailNotificationSettings::fromJson(map); });
    read([&] { (void)Goal::fromDocumentSnapshot(id, map); });
    read([&] { (void)HistoricalMultiplier::fromDocumentSnapshot(map); });
    read([&] { (void)ImageGalleryPicture::fromDocumentSnapshot(id, map, LogService::instance()); });
    read([&] { (void)TransactionMeta::fromDocumentSnapshot(&value); });
    read([&] { (void)LedgerTransaction::fromDocumentSnapshot(id, map); });
    read([&] { (void)MacInstalledApp::fromJson(map); });
    read([&] { (void)ManualApp::fromDocumentSnapshot(map); });
    read([&] { (void)ManualApp::fromJson(map); });
    // The id comes after the map here, unlike in most calls around it.
    read([&] { (void)MobileApplication::fromJson(map, id); });
    read([&] { (void)MobileData::fromJson(map); });
    read([&] { (void)ModeRule::fromDocumentSnapshot(id, map); });
    read([&] { (void)NotificationSettings::fromJson(map); });
    read([&] { (void)OnboardingChildEntity::fromJson(map); });
    read([&] { (void)OnboardingEntity::fromJson(map); });
    readNeverThrows([&] { (void)Profile::fromDocumentSnapshot(id, map); });
    read([&] { (void)QuizQuestion::fromDocumentSnapshot(id, map); });
    read([&] { (void)RateOptions::fromJson(map); });
    read([&] { (void)ReleaseNote::fromDocumentSnapshot(id, map); });
    read([&] { (void)ReleaseNotification::fromDocumentSnapshot(id, map); });
    read([&] { (void)Reminder::fromDocumentSnapshot(map); });
    read([&] { (void)Reminder::fromDocumentSnapshotAsList(&value); });
    read([&] { (void)ReportIssue::fromDocumentSnapshot(id, map); });
    read([&] { (void)ReportVote::fromDocumentSnapshot(id, map); });
    read([&] { (void)Reward::fromDocumentSnapshot(id, map); });
    readNeverThrows([&] { (void)Session::fromDocumentSnapshot(id, map); });
    read([&] { (void)SessionInfo::fromJson(map); });
    read([&] { (void)SessionNotificationsSettings::fromJson(map); });
    read([&] { (void)StepsReward::fromJson(map); });
    read([&] { (void)Survey::fromDocumentSnapshot(id, map); });
    read([&] { (void)SurveyVote::fromDocumentSnapshot(id, map); });
    read([&] { (void)TimeSlot::fromJson(map); });
    read([&] { (void)UnlockedGoal::fromDocumentSnapshot(id, map, now); });
    read([&] { (void)User::fromDocumentSnapshot(id, map); });
    read([&] { (void)WebHistoryPage::fromJson(map); });
    read([&] { (void)WebHistoryRecord::fromJson(map); });
    read([&] { (void)WindowsInstalledApp::fromJson(map); });
    // Reached only when every reader has returned or failed with a TypeError that has a message.
    return 0;
}
