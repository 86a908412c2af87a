/*
 * Checks the summary tab of a child: the agenda pills, the table of open activities, and
 * completing, approving and rejecting them. What is shown comes from the hub streams, while the
 * actions write to activity documents, so a test that approves or rejects stores those documents
 * as well. show() builds the widget and waits for its table, after which rowsBecome() waits for
 * the rows. Injected write faults and an early deletion of the widget check that counts and toasts
 * match what was really written.
 */
#include "cloud/fault_injector.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "model/account_features.h"
#include "model/activities_agenda.h"
#include "model/activity.h"
#include "model/user.h"
#include "support/ui/parent_home_rig.h"
#include "ui/child_details/mobile_parent_selected_user_dashboard.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/cards/card_outlined_button.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

const qint64 nowMs = PinServicesRig::defaultNowMs;
const QString kid = PinFamily::kid;

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// An empty avatarIds gives an activity that belongs to nobody, which the list test uses for its
// "family" row.
Activity activity(
    const QString& id, ActivityStatusEnum status, const QStringList& avatarIds, bool evidence = false)
{
    ActivityInstance::Fields instance;
    instance.name = QStringLiteral("Task ") + id;
    instance.requireEvidence = evidence;
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    fields.status = status;
    for (const QString& avatarId : avatarIds) {
        // The two fields have to agree: the smart id goes into the list and is also the key under
        // which the map holds the plain id.
        fields.belongSmartIds.append(Avatar::getSmartId(avatarId));
        fields.avatarMap.insert(Avatar::getSmartId(avatarId), avatarId);
    }
    fields.initialAvatarMap = fields.avatarMap;
    // The same for each activity built here, one hour before now, so the creation time cannot
    // explain the order of the rows.
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - 3'600'000);
    return Activity(id, fields);
}

Avatar child(const QString& id, const QString& name)
{
    Avatar::Fields fields;
    fields.userType = UserType::CHILD;
    fields.name = name;
    fields.userId = QStringLiteral("u-") + id;
    return Avatar(id, fields);
}

// Missing rows and an empty list both give an empty result. Every row must have an id, since it is
// dereferenced.
QStringList ids(const std::optional<QList<Activity>>& rows)
{
    QStringList result;
    for (const Activity& a : rows.value_or(QList<Activity> {}))
        result.append(*a.id());
    return result;
}

} // namespace

// The summary tab of the child details screen for the child "av-kid" (Sam).
class TestMobileParentSelectedUserDashboard : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentHomeRig> rig_;
    // Null before show() and again after the widget is deleted, which one test does itself while
    // an approval is running.
    MobileParentSelectedUserDashboard* summary_ = nullptr;

    HubStreams& streams() { return rig_->services->hub.streams(); }

    // With no argument the widget is left to choose its style; passing true asks for the mobile
    // one.
    void show(std::optional<bool> mobileStyle = std::nullopt)
    {
        QWidget* page = rig_->pins.window->page();
        summary_ = new MobileParentSelectedUserDashboard(
            *rig_->childDetails, kid, { .mobileStyle = mobileStyle }, page);
        (new QVBoxLayout(page))->addWidget(summary_);
        rig_->pins.window->window()->show();
        // rowsBecome() dereferences the table, so show() has to come first.
        QVERIFY(rig_->settle([this] { return summary_->table() != nullptr; }));
    }

    // The shown rows once the table has settled on `expected` (the table throttles updates).
    bool rowsBecome(const QStringList& expected)
    {
        // The ids must match in order too, not just as a set.
        return rig_->pins.advanceUntil(
            [this, expected] { return ids(summary_->table()->state().rows()) == expected; });
    }

    // Stores the document under "activities/" plus the id. It does not publish to the
    // todaysActivities stream, so tests that need the row shown as well do both.
    void putActivity(const Activity& a)
    {
        rig_->putInAccount(QStringLiteral("activities/") + *a.id(), a.forRequest());
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
    }
    void cleanup()
    {
        // Deleted before the rig it was built on. After a test that has already deleted it the
        // pointer is null, and the delete does nothing.
        delete summary_;
        summary_ = nullptr;
        rig_.reset();
    }

    void pillsCountFromTheAgenda()
    {
        // An agenda list without entries is published first, so the pills start from a count of 0.
        streams().todaysAvatarsAgenda.add(QList<ActivitiesAgenda> {});
        show();
        // Looks the pill up by name on each call instead of keeping a pointer, so it still finds
        // the right one if the pills are rebuilt.
        const auto pill = [this](const char* key) {
            return summary_->findChild<CardOutlinedButton*>(QString::fromLatin1(key));
        };
        QVERIFY(pill("activities_todo_label"));
        QCOMPARE(pill("activities_todo_label")->countLabel()->text(), QStringLiteral("0"));
        ActivitiesAgenda::Fields fields;
        // The agenda is matched by the child's smart id, not by the plain one.
        fields.avatarId = Avatar::getSmartId(kid);
        // The to-do pill adds outstanding and rejected: 2 + 1 = 3. The other two pills show
        // forApproval and completed as they are.
        fields.outstanding = 2;
        fields.rejected = 1;
        fields.forApproval = 4;
        fields.completed = 5;
        streams().todaysAvatarsAgenda.add(QList<ActivitiesAgenda> { ActivitiesAgenda(fields) });
        QVERIFY(rig_->settle(
            [&pill] { return pill("activities_todo_label")->countLabel()->text() == QStringLiteral("3"); }));
        QCOMPARE(pill("activities_for_approval_label")->countLabel()->text(), QStringLiteral("4"));
        QCOMPARE(pill("activities_completed_label")->countLabel()->text(), QStringLiteral("5"));
    }

    void listsTheChildsOpenActivitiesById()
    {
        // Another child of the same name must not see Sam's activities.
        streams().listOfAvatars.add(
            QList<Avatar> { PinFamily::parentAvatar(), PinFamily::kidAvatar(), child("twin", "Sam") });
        show();
        // Seven activities, of which three qualify. "done" and "approved" are finished, "twins"
        // belongs to the other Sam, and "family" has no avatar at all.
        streams().todaysActivities.add(QList<Activity> {
            activity("due", ActivityStatusEnum::due, { kid }),
            activity("shared", ActivityStatusEnum::rejected, { kid, "twin" }),
            activity("waiting", ActivityStatusEnum::approval_required, { kid }),
            activity("done", ActivityStatusEnum::done, { kid }),
            activity("approved", ActivityStatusEnum::approved, { kid }),
            activity("twins", ActivityStatusEnum::due, { "twin" }),
            activity("family", ActivityStatusEnum::due, {}),
        });
        // The order follows the status: approval required, then rejected, then due. The activities
        // were published in another order and share one creation time.
        QVERIFY(rowsBecome({ "waiting", "shared", "due" }));
    }

    void aRowShowsItsPictureScheduleMarkDueTimeAndReward()
    {
        show();
        // Starts from the helper's fields and adds a schedule id and a time slot. The "plain" row
        // has neither and serves as the counterexample.
        Activity scheduled = activity("scheduled", ActivityStatusEnum::due, { kid });
        Activity::Fields f = scheduled.fields();
        f.parentScheduleId = QStringLiteral("schedule-1");
        f.timeSlot = CalendarTimeSlot(std::nullopt, 0, 86'400);
        streams().todaysActivities.add(QList<Activity> {
            Activity(QStringLiteral("scheduled"), f), activity("plain", ActivityStatusEnum::due, { kid }) });
        QVERIFY(rowsBecome({ "scheduled", "plain" }));
        // The cells may be built after the row state has changed, so the test waits for one reward
        // widget per row before it counts the rest.
        QVERIFY(rig_->settle([this] { return summary_->findChildren<ActivityRewards*>().size() == 2; }));
        const QList<ActivityImageWidgetNew*> pictures = summary_->findChildren<ActivityImageWidgetNew*>();
        QCOMPARE(pictures.size(), 2);
        QCOMPARE(pictures.first()->size(), QSize(48, 48));
        // Only the occurrence of a schedule wears its mark, only a slotted one tells its due time.
        QCOMPARE(summary_->findChildren<QWidget*>(QStringLiteral("schedule_mark")).size(), 1);
        // Counts the badges that are shown, as a DueTimeWidget may exist without showing anything.
        int due = 0;
        for (DueTimeWidget* badge : summary_->findChildren<DueTimeWidget*>())
            due += badge->shown() ? 1 : 0;
        QCOMPARE(due, 1);
    }

    void anAvatarListArrivingLateChangesNothingOfTheRows()
    {
        show();
        streams().todaysActivities.add(QList<Activity> { activity("due", ActivityStatusEnum::due, { kid }) });
        QVERIFY(rowsBecome({ "due" }));
        // The late list brings a second Sam, so rows matched by name instead of id could change
        // here.
        streams().listOfAvatars.add(QList<Avatar> { PinFamily::kidAvatar(), child("twin", "Sam") });
        // Runs the pending updates first; otherwise the old rows could pass simply because nothing
        // had been processed yet.
        rig_->pins.hub.pump();
        QCOMPARE(ids(summary_->table()->state().rows()), QStringList { "due" });
    }

    void evidenceCannotBeCompletedHere()
    {
        // The acting avatar is no manager: the evidence cannot be given on this PC.
        rig_->pins.holder().isManager().add(false);
        show();
        // The last argument marks the activity as requiring evidence.
        const Outcome<void> outcome = StoreFixture::await(
            summary_->onCompleteWithBonus(activity("photo", ActivityStatusEnum::due, { kid }, true)));
        // Refusing is not a failure: the outcome is ok, the user is told by an error toast, and
        // the bonus chooser stays closed.
        QVERIFY(outcome.ok());
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("ERROR ")
                + text("global", "error_message_evidence_required_can_be_uploaded_only_on_mobile") });
        QVERIFY(rig_->openers.calls.isEmpty());
    }

    void completingAnOccurrenceHandsTheChooserItsRecord()
    {
        // Today's occurrence of a schedule has no id and no document until it is completed.
        show();
        Activity::Fields f = activity("x", ActivityStatusEnum::due, { kid }).fields();
        f.parentScheduleId = QStringLiteral("schedule-1");
        f.instance = f.instance.copyWith({ .name = QStringLiteral("Water") });
        // The activity has no id, so the recorded call has an empty activityId and the chooser
        // must get the record itself, recognisable by the name "Water".
        const Outcome<void> outcome
            = StoreFixture::await(summary_->onCompleteWithBonus(Activity(std::nullopt, f)));
        QVERIFY(outcome.ok());
        QCOMPARE(rig_->openers.calls,
            QStringList {
                QStringLiteral("ChooseBonusesView activity=(Water) activityId= approveAtOnce=true") });
    }

    void approveAllReportsWhatWasApproved()
    {
        show(true);
        const QList<Activity> waiting { activity("w1", ActivityStatusEnum::approval_required, { kid }),
            activity("w2", ActivityStatusEnum::approval_required, { kid }),
            activity("w3", ActivityStatusEnum::approval_required, { kid }) };
        // Stored as well as published: the approval writes to these documents, while the table
        // reads the stream.
        for (const Activity& a : waiting)
            putActivity(a);
        streams().todaysActivities.add(waiting);
        QVERIFY(rowsBecome({ "w1", "w2", "w3" }));
        // The group title carries the number of its rows, here 3.
        QCOMPARE(summary_->findChild<QLabel*>(QStringLiteral("group_title_approval_required"))->text(),
            zentavo::title(ActivityStatusEnum::approval_required) + QStringLiteral(" (3)"));
        // The fault hits the middle activity, which shows that one failure does not keep the
        // others from being approved.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            rig_->accountPath(QStringLiteral("activities/w2")), QStringLiteral("unavailable"));
        const MobileParentSelectedUserDashboard::ApprovalResult result
            = StoreFixture::await(summary_->onApproveActivitiesWithoutBonus(
                waiting, PinFamily::parentAvatar(), { PinFamily::kidAvatar() }));
        // The two counts add up to the three activities passed in: w1 and w3 succeed, w2 fails.
        QCOMPARE(result.approved, 2);
        QCOMPARE(result.failed, 1);
        // A mixed result gives two toasts, first the number approved, then the number that failed.
        QCOMPARE(rig_->toasts.shown,
            (QStringList { QStringLiteral("SUCCESS ")
                    + StringExtensions::inject(
                        text("activity_mobile_widget", "n_activity_approved"), qint64(2)),
                QStringLiteral("ERROR ")
                    + StringExtensions::inject(
                        text("child_details", "error_n_activities_not_approved"), qint64(1)) }));
    }

    void approvalsCountAfterTheScreenClosed()
    {
        show();
        const QList<Activity> waiting { activity("w1", ActivityStatusEnum::approval_required, { kid }),
            activity("w2", ActivityStatusEnum::approval_required, { kid }),
            activity("w3", ActivityStatusEnum::approval_required, { kid }) };
        for (const Activity& a : waiting)
            putActivity(a);
        // A QCoro task starts running when it is called, so the approval is already under way when
        // the widget is deleted below.
        QCoro::Task<MobileParentSelectedUserDashboard::ApprovalResult> approving
            = summary_->onApproveActivitiesWithoutBonus(
                waiting, PinFamily::parentAvatar(), { PinFamily::kidAvatar() });
        // From here on the approval has to finish without the widget.
        delete summary_;
        summary_ = nullptr;
        // The task is moved because it cannot be copied.
        const MobileParentSelectedUserDashboard::ApprovalResult result
            = StoreFixture::await(std::move(approving));
        QCOMPARE(result.approved, 3);
        // All three are approved, but with the screen gone nobody is told by a toast.
        QVERIFY(rig_->toasts.shown.isEmpty());
        // The count lives in the parent's user document and may be written after the task has
        // finished, so it is polled. A missing document counts as not yet there.
        QVERIFY(rig_->settle([this] {
            const std::optional<DocumentMap> user
                = rig_->pins.hub.store.read(QStringLiteral("users"), PinFamily::parentUser);
            return user
                && User::fromDocumentSnapshot(PinFamily::parentUser, *user)
                       .appRatingData()
                       .approvedActivities()
                == 3;
        }));
    }

    void rejectTellsOnlyAfterTheWrite()
    {
        show();
        const Activity waiting = activity("w1", ActivityStatusEnum::approval_required, { kid });
        putActivity(waiting);
        // failNext() affects a single write, so the first rejection fails and the second, on the
        // same document, goes through.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            rig_->accountPath(QStringLiteral("activities/w1")), QStringLiteral("unavailable"));
        QVERIFY(
            !StoreFixture::await(summary_->onRejectActivity(waiting, PinFamily::parentAvatar(), {})).ok());
        QVERIFY(StoreFixture::await(summary_->onRejectActivity(waiting, PinFamily::parentAvatar(), {})).ok());
        // One toast per attempt, in order. A success told before the write would show up as an
        // extra entry ahead of the error.
        QCOMPARE(rig_->toasts.shown,
            (QStringList { QStringLiteral("ERROR ")
                    + StringExtensions::inject(
                        text("parent_home", "error_activity_not_rejected"), QStringLiteral("Task w1")),
                QStringLiteral("SUCCESS ")
                    + StringExtensions::inject(text("activity_mobile_widget", "activity_rejected_new"),
                        QStringLiteral("Task w1")) }));
    }

    void theCreatePanelGivesWayToTheMap()
    {
        show();
        QVERIFY(summary_->findChild<QWidget*>(QStringLiteral("create_activity_panel")));
        // Copies the fields of the current account, so that the enabled features are the one thing
        // that changes. The stream must already hold an account, because its value is
        // dereferenced.
        Account::Fields fields = streams().selectedAccount.currentValue()->fields();
        fields.featuresEnabled = QStringList { value(AccountFeatures::LOCATION_TRACKING) };
        streams().selectedAccount.add(Account(streams().selectedAccount.currentValue()->id(), fields));
        QVERIFY(rig_->settle(
            [this] { return summary_->findChild<QWidget*>(QStringLiteral("AvatarMapView")) != nullptr; }));
        // Checked once the map has arrived, so the two are not shown side by side.
        QVERIFY(!summary_->findChild<QWidget*>(QStringLiteral("create_activity_panel")));
    }
};

QTEST_MAIN(TestMobileParentSelectedUserDashboard)
#include "test_mobile_parent_selected_user_dashboard.moc"
