/*
 * Checks how the parent home's two approval cards react as waiting items come, go and are acted
 * on. Each case gets a new rig with both cards on one page. Data reaches them in two ways: lists
 * added straight to the hub's streams, for what a card shows, and documents written to the
 * account's store, for cases that follow a change through to the stored status. With nothing
 * waiting a card hides, with one item it shows that item, and with two it turns into a summary
 * that leads to the matching section.
 */
#include "cloud/fault_injector.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp.h"
#include "hub/selected_dependencies_service.h"
#include "model/activity.h"
#include "model/unlocked_goal.h"
#include "support/ui/parent_home_rig.h"
#include "ui/parent_home/activities_for_approval_widget.h"
#include "ui/parent_home/attention_card.h"
#include "ui/parent_home/goals_for_approval_widget.h"
#include "widgets/activity/general_activity_card.h"
#include "widgets/buttons/progress_button.h"

#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Fixture times are counted back from the rig's default time, not from the real clock, so ages
// come out the same on each run.
const qint64 nowMs = PinServicesRig::defaultNowMs;
// 24 × 60 × 60 × 1000 milliseconds.
const qint64 dayMs = 86'400'000;

// Builds an activity of one child, created an hour before the rig's time unless another age is
// given. The child's avatar id has to be the same in `belongSmartIds` and in the avatar map, as
// the map gives the name for that id.
Activity activity(const QString& id, const QString& name, ActivityStatusEnum status, qint64 ageMs = 3'600'000)
{
    ActivityInstance::Fields instance;
    instance.name = name;
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    fields.status = status;
    fields.belongSmartIds = { QStringLiteral("avat_") + PinFamily::kid };
    fields.avatarMap = DocumentMap { { QStringLiteral("avat_") + PinFamily::kid, QStringLiteral("Sam") } };
    fields.initialAvatarMap = fields.avatarMap;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - ageMs);
    // A completion time is set just for activities that wait for approval, and it is one minute
    // ago whatever the age: one created four days back still counts as finished a moment ago.
    if (status == ActivityStatusEnum::approval_required)
        fields.completedAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - 60'000);
    return Activity(id, fields);
}

// The name is derived from the id, so "g2" gives "Goal g2", the title the fallback card is checked
// for later.
UnlockedGoal unlockedGoal(const QString& id, UnlockedGoalStatus status)
{
    UnlockedGoal::Fields fields;
    fields.name = QStringLiteral("Goal ") + id;
    fields.avatarId = PinFamily::kid;
    fields.cost = 5;
    fields.status = status;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - 60'000);
    fields.updatedAt = fields.createdAt;
    return UnlockedGoal(id, fields);
}

} // namespace

// The two approval cards of the parent home: activities and goals waiting for a parent.
class TestApprovalWidgets : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentHomeRig> rig_;
    // Plain pointers into the page's widget tree, set anew by `init` and deleted by `cleanup`
    // before the rig goes.
    ActivitiesForApprovalWidget* activities_ = nullptr;
    GoalsForApprovalWidget* goals_ = nullptr;

    // Adding to a stream feeds the cards at once and leaves the store untouched; a case that reads
    // `stored` has to use `putActivity` instead.
    HubStreams& streams() { return rig_->services->hub.streams(); }
    void putActivity(const Activity& a)
    {
        // Writes the document the way a request would carry it. The cards learn of it through the
        // store, so callers wait with `settle` before looking at them. The activity must have an
        // id.
        rig_->putInAccount(QStringLiteral("activities/") + *a.id(), a.forRequest());
    }
    std::optional<Activity> stored(const QString& id) const
    {
        // Reads the store directly rather than a card, and gives nullopt when there is no such
        // document.
        const std::optional<DocumentMap> data
            = rig_->pins.hub.store.read(rig_->accountPath(QStringLiteral("activities")), id);
        return data ? std::optional<Activity>(Activity::fromDocumentSnapshot(id, *data)) : std::nullopt;
    }
    ProgressButton* button(const char* key) const
    {
        // Null when the card shows no such button, which the cases use to prove absence as well as
        // presence.
        return activities_->findChild<ProgressButton*>(QStringLiteral("global::") + QString::fromLatin1(key));
    }
    bool press(ProgressButton* pressed)
    {
        // Acting on an activity can empty the card and delete the button, so a vanished button
        // counts as finished. True means that the press is over, not that it succeeded; the button
        // passed in must not be null.
        QPointer<ProgressButton> watched(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton);
        return rig_->settle([watched] { return !watched || watched->lastOutcome().has_value(); });
    }

private Q_SLOTS:
    // QTest calls this before each test function, so no toast, stream value or document is carried
    // over. The rig starts first because the cards are built on its services.
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
        QWidget* page = rig_->pins.window->page();
        auto* column = new QVBoxLayout(page);
        activities_ = new ActivitiesForApprovalWidget(*rig_->services, page);
        goals_ = new GoalsForApprovalWidget(*rig_->services, page);
        column->addWidget(activities_);
        column->addWidget(goals_);
        rig_->pins.window->window()->show();
    }
    void cleanup()
    {
        // The cards were given a reference to the rig's services, so they have to be deleted
        // before the rig is.
        delete activities_;
        delete goals_;
        rig_.reset();
    }

    void activitiesCardFollowsTheWaitingCount()
    {
        // An activity that is merely due is not waiting for anyone, so the card stays hidden
        // although the list is not empty.
        streams().todaysActivities.add(QList<Activity> {
            activity(QStringLiteral("a0"), QStringLiteral("Dishes"), ActivityStatusEnum::due) });
        QVERIFY(activities_->isHidden());
        QVERIFY(activities_->waiting().isEmpty());

        streams().todaysActivities.add(QList<Activity> {
            activity(QStringLiteral("a0"), QStringLiteral("Dishes"), ActivityStatusEnum::due),
            activity(QStringLiteral("a1"), QStringLiteral("Read"), ActivityStatusEnum::approval_required) });
        QVERIFY(!activities_->isHidden());
        // With exactly one waiting, the card shows the activity itself with its buttons; the due
        // one beside it neither counts nor appears.
        QVERIFY(!activities_->summary());
        QVERIFY(button("reject"));
        QVERIFY(button("approve"));
        auto* card = activities_->findChild<GeneralActivityCard*>();
        QVERIFY(card);
        QCOMPARE(card->activity().id(), std::optional<QString>(QStringLiteral("a1")));

        streams().todaysActivities.add(QList<Activity> {
            activity(QStringLiteral("a1"), QStringLiteral("Read"), ActivityStatusEnum::approval_required),
            activity(QStringLiteral("a2"), QStringLiteral("Walk"), ActivityStatusEnum::approval_required,
                3 * dayMs) });
        // A second waiting activity switches the card to the summary, and the buttons for a single
        // decision disappear with it.
        QVERIFY(activities_->summary());
        QCOMPARE(activities_->summary()->title(),
            StringExtensions::inject(text("activities_for_approval", "dashboard_card_title"), qint64(2)));
        QVERIFY(!button("reject"));
        activities_->summary()->tap();
        // The tap passes on the status filter too, so the list opens on the activities that were
        // counted.
        QCOMPARE(rig_->section(),
            QStringLiteral("/activities {childFilter: null, defaultStatusFilter: [approval_required]}"));
    }

    void aWaitingActivityOfAnEarlierDayIsCounted()
    {
        // Goes through the store, because the list of today's activities would not by itself show
        // that one created four days ago is found.
        putActivity(activity(QStringLiteral("old"), QStringLiteral("Garden"),
            ActivityStatusEnum::approval_required, 4 * dayMs));
        QVERIFY(rig_->settle([this] { return activities_->waiting().size() == 1; }));
    }

    void rejectingTheOnlyActivityEmptiesTheCard()
    {
        putActivity(
            activity(QStringLiteral("a1"), QStringLiteral("Read"), ActivityStatusEnum::approval_required));
        QVERIFY(rig_->settle([this] { return activities_->waiting().size() == 1; }));
        QVERIFY(press(button("reject")));
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("SUCCESS ")
                + StringExtensions::inject(
                    text("activity_mobile_widget", "activity_rejected_new"), QStringLiteral("Read")) });
        // The toast alone could be shown too early; the stored status proves that the rejection
        // was written.
        QCOMPARE(stored(QStringLiteral("a1"))->status(), ActivityStatusEnum::rejected);
        // The card hides once the change has come back from the store, hence the wait.
        QVERIFY(rig_->settle([this] { return activities_->isHidden(); }));
    }

    void aFailedRejectShowsAnError()
    {
        putActivity(
            activity(QStringLiteral("a1"), QStringLiteral("Read"), ActivityStatusEnum::approval_required));
        QVERIFY(rig_->settle([this] { return activities_->waiting().size() == 1; }));
        // Set after the activity has been stored, since the fault hits the next write to this path
        // and would otherwise be used up by the setup.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            rig_->accountPath(QStringLiteral("activities/a1")), QStringLiteral("unavailable"));
        QVERIFY(press(button("reject")));
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("ERROR ")
                + StringExtensions::inject(
                    text("parent_home", "error_activity_not_rejected"), QStringLiteral("Read")) });
        // The failed write must leave the activity waiting, so the parent can try again.
        QCOMPARE(stored(QStringLiteral("a1"))->status(), ActivityStatusEnum::approval_required);
    }

    void aRefusedRejectShowsAnError()
    {
        const Activity waiting
            = activity(QStringLiteral("a1"), QStringLiteral("Read"), ActivityStatusEnum::approval_required);
        putActivity(waiting);
        // A child acting on this PC may not reject.
        const Outcome<void> outcome
            = StoreFixture::await(activities_->reject(waiting, PinFamily::kidAvatar(), {}));
        QVERIFY(!outcome.ok());
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QCOMPARE(stored(QStringLiteral("a1"))->status(), ActivityStatusEnum::approval_required);
    }

    void approveOpensTheBonusChooser()
    {
        streams().todaysActivities.add(QList<Activity> {
            activity(QStringLiteral("a1"), QStringLiteral("Read"), ActivityStatusEnum::approval_required) });
        QVERIFY(press(button("approve")));
        // Approving does not settle the matter by itself: it hands the activity to the bonus
        // chooser with `approveAtOnce` set.
        QCOMPARE(rig_->openers.calls,
            QStringList { QStringLiteral("ChooseBonusesView activity=a1 activityId=a1 approveAtOnce=true") });
    }

    void goalsCardFollowsTheWaitingCount()
    {
        // Makes the opener unable to supply this card, which forces the goals card onto its own
        // plain fallback.
        rig_->openers.unmade.append(QStringLiteral("UnlockedGoalCard"));
        streams().listOfUnlockedGoals.add(QList<UnlockedGoal> {});
        QVERIFY(goals_->isHidden());
        streams().listOfUnlockedGoals.add(QList<UnlockedGoal> {
            unlockedGoal(QStringLiteral("g1"), UnlockedGoalStatus::approved_not_received),
            unlockedGoal(QStringLiteral("g2"), UnlockedGoalStatus::waiting_approval),
            unlockedGoal(QStringLiteral("g3"), UnlockedGoalStatus::received) });
        QVERIFY(!goals_->isHidden());
        QVERIFY(!goals_->summary());
        // Of the three goals just g2 is waiting; the approved and the received one are passed
        // over. The request is recorded even though the opener supplies no card.
        QCOMPARE(rig_->openers.made, QStringList { QStringLiteral("UnlockedGoalCard unlockedGoalId=g2") });
        // Without the goal screens' card, the goal still shows by name and leads to the goals.
        auto* plain = goals_->findChild<AttentionCard*>(QStringLiteral("single_goal_for_approval"));
        QVERIFY(plain);
        QCOMPARE(plain->title(), QStringLiteral("Goal g2"));
        plain->tap();
        QCOMPARE(rig_->section(), QStringLiteral("/goals {initialInnerTabIndex: 1}"));

        streams().listOfUnlockedGoals.add(
            QList<UnlockedGoal> { unlockedGoal(QStringLiteral("g2"), UnlockedGoalStatus::waiting_approval),
                unlockedGoal(QStringLiteral("g4"), UnlockedGoalStatus::waiting_approval) });
        QVERIFY(goals_->summary());
        QCOMPARE(goals_->summary()->title(),
            StringExtensions::inject(text("goals_for_approval", "dashboard_card_title"), qint64(2)));
        goals_->summary()->tap();
        // The summary leads to the same section and inner tab as the single goal did.
        QCOMPARE(rig_->section(), QStringLiteral("/goals {initialInnerTabIndex: 1}"));
    }
};

QTEST_MAIN(TestApprovalWidgets)
#include "test_approval_widgets.moc"
