/*
 * Runs the activity editor in a test window and reads the rig's store back to see what a save or
 * deletion wrote. A test calls start() for the rig and family, puts the records it needs, calls
 * open() to show the dialog, then acts through the dialog's methods or by clicking controls found
 * by name. Dialogs the editor opens by name get their answer from openers.results, and
 * openers.calls keeps the requests. The shared rig_, dialog_ and result_ last for one test row:
 * start() precedes open(), and cleanup() takes the dialog down before the rig.
 */
#include "cloud/document_snapshot.h"
#include "cloud/fault_injector.h"
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "model/avatar_meta_type.h"
#include "model/calendar.h"
#include "model/calendar_time_slot.h"
#include "model/mode_rule.h"
#include "model/mode_rule_meta_type.h"
#include "model/reminder.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/activity_editor_sections.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;
const QString thirdKid = QStringLiteral("av-kid3");

// Puts avat_ before a bare avatar id: av-kid3 becomes avat_av-kid3. belongSmartIds and
// linkedSmartIds hold this form, while avatars/ documents are stored under the bare id.
QString smart(const QString& id)
{
    return QStringLiteral("avat_") + id;
}

// Names no avatars, so the three found in savesOneSharedActivityWithOneRule() were filled in by
// the editor. Callers choose the id to tell later whether this very rule was stored or copies
// under other ids.
ModeRule consequence(const QString& id)
{
    ModeRule::Fields fields;
    fields.id = id;
    fields.name = QStringLiteral("rule");
    fields.ruleType = ModeRuleType::RESTRICTED;
    fields.modes = { QStringLiteral("ALL") };
    return ModeRule(fields);
}

// A new activity for the three children.
Activity forThree()
{
    Activity activity = Rig::activity(QString(), QStringLiteral("Rake leaves"));
    return activity.copyWith({ .id = std::nullopt,
        .belongSmartIds
        = QStringList { smart(PinFamily::kid), smart(PinFamily::secondKid), smart(thirdKid) } });
}

} // namespace

// The activity editor: what it offers, its validation, its one-batch save and its deletion.
class TestActivityDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    QPointer<ActivityDialog> dialog_;
    // The outer optional is empty until closedWith arrives, so !result_ means the editor is still
    // open. The inner one is the value it closed with, which may be empty too.
    std::optional<std::optional<bool>> result_;

    // Writes Kim's avatar before the rig starts and returns once it is in the stream. A QVERIFY
    // that fails in this helper leaves only the helper: the test is marked failed, but its body
    // goes on.
    void start(bool asParent = true)
    {
        rig_ = std::make_unique<Rig>();
        Avatar::Fields third;
        third.name = QStringLiteral("Kim");
        third.userType = UserType::CHILD;
        rig_->putInAccount(QStringLiteral("avatars/") + thirdKid, Avatar(thirdKid, third).forRequest());
        rig_->start(asParent);
        // Three avatars come with the rig, Kim makes four. Before the first delivery value_or()
        // gives an empty list, so the wait goes on instead of reading an empty optional.
        QVERIFY(rig_->settle([this] {
            return rig_->hub().streams().listOfAvatars.currentValue().value_or(QList<Avatar> {}).size() == 4;
        }));
    }
    // Returns null if the editor isn't ready in time, which is why callers wrap it in QVERIFY.
    // Records the editor has to find must be put before the call. It waits for
    // parentScheduleRead(), so a test about the time before that has to build the dialog itself.
    ActivityDialog* open(const Activity& activity)
    {
        dialog_ = new ActivityDialog(*rig_->editors, activity);
        connect(dialog_, &ActivityDialog::closedWith, this,
            [this](std::optional<bool> closed) { result_ = closed; });
        rig_->show(dialog_, 620);
        if (!rig_->settle([this] {
                return dialog_->initialised() && dialog_->currentAvatar() && dialog_->parentScheduleRead();
            }))
            return nullptr;
        testing::WidgetTestWindow::settle();
        return dialog_;
    }
    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    // Reads the store and not the hub's streams, so a test sees what was written and not a value
    // held in memory.
    QList<Activity> storedActivities() const
    {
        QList<Activity> list;
        for (const DocumentSnapshot& document :
            rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("activities"))))
            list.append(Activity::fromDocumentSnapshot(document.id(), document.data()));
        return list;
    }
    qsizetype storedRules() const
    {
        return rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("mode_rule"))).size();
    }
    // Returns true when the save has finished, whatever its outcome: the Outcome and the answer of
    // isValidForm() are both ignored. The failed batch below relies on this, as its first save()
    // returns true. Whether the save succeeded has to be read from the store, the toasts or
    // result_.
    bool save()
    {
        bool done = false;
        dialog_->isValidForm();
        dialog_->onPressedSaveActivity().then([&done](const Outcome<QList<Activity>>&) { done = true; });
        return rig_->settle([&done] { return done; });
    }

private Q_SLOTS:
    // Runs after each test function and each data row. The dialog was built on rig_->editors, so
    // it goes first; resetting rig_ before it would take the services away from a living dialog.
    // result_ is cleared because one test object serves the whole run.
    void cleanup()
    {
        delete dialog_;
        // Sheets and popups opened from the editor go before the services they read.
        testing::WidgetTestWindow::settle();
        result_.reset();
        rig_.reset();
    }

    // The schedule's summary in the editor shows each of its lines whole, one under the other:
    // the overdue consequence and a long list of reminders neither overlap nor are cut.
    void theScheduleSummaryShowsEveryLineWhole()
    {
        start();
        // Every Friday, due by 10 pm, as a parent sets it in the schedule editor.
        const Calendar weekly(Calendar::Fields {
            .startDate = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs),
            .timeSlots = { CalendarTimeSlot(std::nullopt, 0, 0) },
            .recurrenceType = RecurrenceType::WEEKLY,
            .recurrenceList = { QStringLiteral("Fri") },
        });
        // The slot counts seconds from midnight: 79'200 / 3600 = 22, the 10 pm above. Five
        // reminders and the no-rewards consequence give the summary long lines that could be cut
        // or collide.
        const Activity activity
            = Rig::activity(QString(), QStringLiteral("Rake leaves"))
                  .copyWith({ .id = std::nullopt,
                      .calendars = QList<Calendar> { weekly },
                      .timeSlot = [] { return std::optional(CalendarTimeSlot(std::nullopt, 0, 79'200)); },
                      .reminders = QList<Reminder> { Reminder(QStringLiteral("At the time"), 0),
                          Reminder(QStringLiteral("15 minutes before"), 15),
                          Reminder(QStringLiteral("30 minutes before"), 30),
                          Reminder(QStringLiteral("1 hour before"), 60),
                          Reminder(QStringLiteral("3 hours before"), 180) },
                      .consequencesNoRewards = [] { return std::optional<bool>(true); } });
        QVERIFY(open(activity));
        QWidget* summary = find(QStringLiteral("btn-manage-schedule"));
        QVERIFY(summary);
        QList<QLabel*> lines;
        for (QLabel* label : summary->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && label->wordWrap())
                lines.append(label);
        // Without this bound, a layout with no matching label would let the loop below pass
        // without checking anything.
        QVERIFY(lines.size() >= 3);
        // findChildren() follows the object tree, not the screen, and the labels may have
        // different parents. Mapping their origins into the summary gives comparable y values, so
        // neighbours in the list are neighbours on screen.
        std::sort(lines.begin(), lines.end(), [summary](const QLabel* a, const QLabel* b) {
            return a->mapTo(summary, QPoint()).y() < b->mapTo(summary, QPoint()).y();
        });
        for (int i = 0; i < lines.size(); ++i) {
            const QLabel* line = lines.at(i);
            const QRect at(line->mapTo(summary, QPoint()), line->size());
            // heightForWidth() is what the wrapped text needs at the present width: a label 34
            // pixels high whose two lines need 40 is cut.
            QVERIFY2(line->height() >= line->heightForWidth(line->width()),
                qPrintable(line->text() + QStringLiteral(": cut")));
            QVERIFY2(summary->rect().contains(at), qPrintable(line->text() + QStringLiteral(": outside")));
            if (i > 0) {
                const QLabel* above = lines.at(i - 1);
                // The bottom edge is y plus height. A line at y 0 with height 20 ends at 20, so a
                // next line at 20 just touches it and passes, while one at 19 overlaps and fails.
                QVERIFY2(above->mapTo(summary, QPoint(0, above->height())).y() <= at.y(),
                    qPrintable(line->text() + QStringLiteral(": over ") + above->text()));
            }
        }
    }

    // readOnly and save are separate columns because one doesn't follow from the other: a parent's
    // approved activity is read-only without a save button, a child's new one reports read-only
    // and still has it. The status travels as an int and is cast back in the test.
    void whatIsOffered_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("managerSections");
        QTest::newRow("parent, new") << true << int(ActivityStatusEnum::due) << false << false << true
                                     << true;
        QTest::newRow("parent, stored")
            << true << int(ActivityStatusEnum::due) << true << false << true << true;
        QTest::newRow("parent, approved")
            << true << int(ActivityStatusEnum::approved) << true << true << false << true;
        QTest::newRow("child, new") << false << int(ActivityStatusEnum::due) << false << true << true
                                    << false;
    }
    void whatIsOffered()
    {
        QFETCH(bool, parent);
        QFETCH(int, status);
        QFETCH(bool, stored);
        QFETCH(bool, readOnly);
        QFETCH(bool, save);
        QFETCH(bool, managerSections);
        start(parent);
        const Activity activity = Rig::activity(stored ? QStringLiteral("a1") : QString(),
            QStringLiteral("Tidy"), 10, 2, ActivityStatusEnum(status));
        if (stored)
            rig_->putActivity(activity);
        QVERIFY(open(activity));
        QCOMPARE(dialog_->isReadOnly(), readOnly);
        QCOMPARE(find(QStringLiteral("tid_activity_dialog_dialog_submit")) != nullptr, save);
        // The schedule button has a condition of its own. In the approved row managerSections and
        // readOnly are both true, so three of the four controls are expected and
        // btn-manage-schedule is not. In the child's row managerSections is false, and none is
        // expected.
        for (const QString& id :
            { QStringLiteral("tid_no_bonus"), QStringLiteral("btn-manage-schedule"),
                QStringLiteral("tid_auto_approved_task"), QStringLiteral("page_activity::require_evidence") })
            QCOMPARE(find(id) != nullptr,
                managerSections && (id != QStringLiteral("btn-manage-schedule") || !readOnly));
        QVERIFY(find(QStringLiteral("tid_activity_dialog_activity_name")));
        QVERIFY(find(QStringLiteral("tid_assign_to")));
        QVERIFY(find(QStringLiteral("btn-add-rewards")));
        // Deletion only for what is stored.
        QCOMPARE(dialog_->canDelete(), stored);
    }

    // adjustSelection() replaces a group entry by its members: of the four avatars from start(),
    // entry 0 gives the whole family of 4 and entry 1 the 3 children. The sharing choice depends
    // on the number of assignees, so the children are set before setNewForEachUser(true).
    void theGroupEntriesChooseTheFamilyOrTheChildren()
    {
        start();
        QVERIFY(open(Rig::activity(QString(), QStringLiteral("Tidy"))));
        const QList<Avatar> avatars = rig_->hub().streams().listOfAvatars.currentValue().value();
        const QList<Avatar> groups = ActivityEditorSections::groupEntries(QStringLiteral("page_activity"));
        QCOMPARE(ActivityEditorSections::adjustSelection(
                     { groups.at(0) }, avatars, QStringLiteral("page_activity"))
                     .size(),
            4);
        const QList<Avatar> children = ActivityEditorSections::adjustSelection(
            { groups.at(1) }, avatars, QStringLiteral("page_activity"));
        QCOMPARE(children.size(), 3);
        dialog_->setAssignees(children);
        dialog_->setNewForEachUser(true);
        testing::WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("page_activity::new_for_each_user")));
        QVERIFY(dialog_->allowsInstantComplete());
        // Down to one child: the sharing choice goes and resets.
        dialog_->setAssignees({ children.first() });
        testing::WidgetTestWindow::settle();
        QVERIFY(!dialog_->newForEachUser());
        QVERIFY(!find(QStringLiteral("page_activity::new_for_each_user")));
    }

    // The "no name" row lacks an assignee and a reward as well, and the name error must still be
    // set. Messages come from LocKey, so a changed translation doesn't break the rows.
    void validationInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("assigned");
        QTest::addColumn<bool>("rewarded");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name")
            << QString() << false << false << "name"
            << LocKey(QStringLiteral("page_activities"), QStringLiteral("error_enter_activity_name")).text();
        QTest::newRow("no assignee")
            << QStringLiteral("Tidy") << false << false << "assign"
            << LocKey(QStringLiteral("page_activities"), QStringLiteral("error_assign_user")).text();
        QTest::newRow("no reward")
            << QStringLiteral("Tidy") << true << false << "reward"
            << LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_select_reward")).text();
    }
    void validationInOrder()
    {
        QFETCH(QString, name);
        QFETCH(bool, assigned);
        QFETCH(bool, rewarded);
        QFETCH(QString, field);
        QFETCH(QString, message);
        start();
        // An unrewarded row passes nullopt for tokens and gems. The rig's activity already has an
        // assignee, so the unassigned rows must clear belongSmartIds, and "no reward" gets as far
        // as the reward check.
        Activity activity = Rig::activity(QString(), name, rewarded ? std::optional<double>(5) : std::nullopt,
            rewarded ? std::optional<double>(1) : std::nullopt);
        if (!assigned)
            activity = activity.copyWith({ .id = std::nullopt, .belongSmartIds = QStringList {} });
        QVERIFY(open(activity));
        QVERIFY(!dialog_->isValidForm());
        testing::WidgetTestWindow::settle();
        const std::optional<QString> shown = field == QStringLiteral("name") ? dialog_->nameError()
            : field == QStringLiteral("assign")                              ? dialog_->assignError()
                                                                             : dialog_->rewardError();
        QCOMPARE(shown, std::optional<QString>(message));
        if (field == QStringLiteral("reward"))
            QVERIFY(find(QStringLiteral("tid_reward_error")));
        // The control that fixes it clears it.
        if (field == QStringLiteral("name")) {
            dialog_->setName(QStringLiteral("Sweep"));
            QVERIFY(!dialog_->nameError());
        } else if (field == QStringLiteral("assign")) {
            dialog_->setAssignees({ PinFamily::kidAvatar() });
            testing::WidgetTestWindow::settle();
            QVERIFY(!dialog_->assignError());
        }
        QVERIFY(storedActivities().isEmpty());
    }

    // For a child, a name equal to a template's is refused regardless of case and outer spaces: "
    // tidy ROOM " collides with "Tidy room". The role matters, as a parent's " rake LEAVES" is
    // saved in theCatalogueIsWidenedOrMade() and widens the matching template.
    void aChildMayNotReuseATemplatesName()
    {
        start(false);
        ActivityTemplate::Fields fields;
        fields.templateInstance
            = ActivityInstance(ActivityInstance::Fields { .name = QStringLiteral("Tidy room") });
        rig_->putInAccount(QStringLiteral("activity_templates/t1"),
            ActivityTemplate(QStringLiteral("t1"), fields).forRequest());
        QVERIFY(rig_->settle([this] {
            return !rig_->hub()
                        .streams()
                        .listOfActivityTemplates.currentValue()
                        .value_or(QList<ActivityTemplate> {})
                        .isEmpty();
        }));
        QVERIFY(open(Rig::activity(QString(), QStringLiteral("  tidy ROOM "))));
        QVERIFY(!dialog_->isValidForm());
        QCOMPARE(dialog_->nameError(),
            std::optional(
                LocKey(QStringLiteral("page_activities"), QStringLiteral("error_activity_name_not_unique"))
                    .text()));
    }

    // With an activity for each child, the prepared rule is only a pattern: the save writes three
    // activities with one assignee each, each pointing to a rule of its own, and r-prepared itself
    // must not reach the store.
    void savesOneActivityPerChildWithItsOwnRule()
    {
        start();
        QVERIFY(open(forThree()));
        // Comes before the answer is prepared, because that answer carries dialog_->activity() as
        // it stands at that moment.
        dialog_->setNewForEachUser(true);
        // The schedule editor gives back the working copy and a new rule.
        rig_->openers.results.insert(QStringLiteral("ManageActivityScheduleDialog"),
            QVariantMap { { QStringLiteral("activity"), QVariant::fromValue(dialog_->activity()) },
                { QStringLiteral("modeRule"),
                    QVariant::fromValue(consequence(QStringLiteral("r-prepared"))) } });
        bool scheduled = false;
        dialog_->onPressedManageSchedule().then([&scheduled] { scheduled = true; });
        QVERIFY(rig_->settle([&scheduled] { return scheduled; }));
        QVERIFY(dialog_->consequenceRule());
        QVERIFY(save());
        const QList<Activity> stored = storedActivities();
        QCOMPARE(stored.size(), 3);
        // The set drops duplicates: three activities pointing to one shared rule would leave a
        // size of 1.
        QSet<QString> rules;
        for (const Activity& activity : stored) {
            QCOMPARE(activity.belongSmartIds().size(), 1);
            QVERIFY(activity.consequencesModeRuleId());
            rules.insert(*activity.consequencesModeRuleId());
        }
        QCOMPARE(rules.size(), 3);
        QCOMPARE(storedRules(), 3);
        QVERIFY(!rig_->pins.hub.store.read(
            Rig::accountPath(QStringLiteral("mode_rule")), QStringLiteral("r-prepared")));
    }

    // Without setNewForEachUser() one activity keeps the three assignees, and the rule is stored
    // under its prepared id with the three avatars added.
    void savesOneSharedActivityWithOneRule()
    {
        start();
        QVERIFY(open(forThree()));
        // The answer has to be in place before onPressedManageSchedule() asks for it. It is a map
        // with the keys activity and modeRule; leaving modeRule out means the rule was removed, as
        // in aReplacedOrRemovedRuleIsDeleted().
        rig_->openers.results.insert(QStringLiteral("ManageActivityScheduleDialog"),
            QVariantMap { { QStringLiteral("activity"), QVariant::fromValue(dialog_->activity()) },
                { QStringLiteral("modeRule"),
                    QVariant::fromValue(consequence(QStringLiteral("r-shared"))) } });
        bool scheduled = false;
        dialog_->onPressedManageSchedule().then([&scheduled] { scheduled = true; });
        QVERIFY(rig_->settle([&scheduled] { return scheduled; }));
        QVERIFY(save());
        const QList<Activity> stored = storedActivities();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().belongSmartIds().size(), 3);
        const std::optional<DocumentMap> rule = rig_->pins.hub.store.read(
            Rig::accountPath(QStringLiteral("mode_rule")), QStringLiteral("r-shared"));
        QVERIFY(rule);
        QCOMPARE(
            ModeRule::fromDocumentSnapshot(QStringLiteral("r-shared"), *rule)->fields().avatars.size(), 3);
    }

    // The fault hits the first save and is then used up, so the second goes through. Exactly three
    // records at the end show that the first attempt left no part of the batch behind and that the
    // editor kept what it needs to try again.
    void aFailedBatchWritesNothingAndKeepsTheEditor()
    {
        start();
        QVERIFY(open(forThree()));
        dialog_->setNewForEachUser(true);
        rig_->faults().failNext(FaultInjector::Operation::Write,
            Rig::accountPath(QStringLiteral("activities")), QStringLiteral("unavailable"));
        QVERIFY(save());
        QVERIFY(storedActivities().isEmpty());
        QVERIFY(!result_);
        QVERIFY(!rig_->toasts.shown.isEmpty());
        // A second save writes once.
        QVERIFY(save());
        QCOMPARE(storedActivities().size(), 3);
    }

    void deletionWaitsForTheParentScheduleAndConfirms()
    {
        start();
        const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"));
        rig_->putActivity(activity);
        QVERIFY(open(activity));
        QVERIFY(dialog_->canDelete());
        // Not awaited, because the deletion can't finish before the confirmation's button is
        // clicked. Its end is seen through closedWith instead.
        dialog_->onDeleteActivity();
        testing::WidgetTestWindow::settle();
        QWidget* submit = find(QStringLiteral("tid_dialog_submit"));
        QVERIFY(submit);
        testing::WidgetTestWindow::click(submit);
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(*result_, std::optional<bool>(true));
        QVERIFY(storedActivities().isEmpty());
    }

    // The occurrence has no id, only its schedule's, so the editor hands the question to
    // DeleteScheduledActivityDialog. No answer is prepared in openers.results, which counts as
    // dismissed, and the one record left is the schedule s1.
    void anOccurrenceIsDeletedThroughTheScheduleDialog()
    {
        start();
        const Activity schedule = Rig::activity(QStringLiteral("s1"), QStringLiteral("Walk the dog"));
        rig_->putActivity(schedule);
        const Activity occurrence
            = Rig::activity(QString(), QStringLiteral("Walk the dog"))
                  .copyWith({ .id = std::nullopt, .parentScheduleId = QStringLiteral("s1") });
        QVERIFY(open(occurrence));
        QVERIFY(dialog_->parentSchedule());
        bool done = false;
        dialog_->onDeleteActivity().then([&done] { done = true; });
        QVERIFY(rig_->settle([&done] { return done; }));
        QCOMPARE(rig_->openers.calls.size(), 1);
        QVERIFY(rig_->openers.calls.first().startsWith(QStringLiteral("DeleteScheduledActivityDialog ")));
        QVERIFY(rig_->openers.calls.first().contains(QStringLiteral("schedule=s1")));
        // No answer: nothing deleted, the editor stays.
        QVERIFY(!result_);
        QCOMPARE(storedActivities().size(), 1);
    }

    // Tokens times count is held against the trust level of 10: 4 × 1 = 4 lies within it and is
    // approved at once, 10 × 2 = 20 lies beyond it and waits for approval.
    void saveAndCompleteFollowsTheTrustLevel_data()
    {
        QTest::addColumn<double>("tokens");
        QTest::addColumn<qint64>("times");
        QTest::addColumn<int>("status");
        QTest::newRow("within") << 4.0 << qint64(1) << int(ActivityStatusEnum::approved);
        QTest::newRow("beyond") << 10.0 << qint64(2) << int(ActivityStatusEnum::approval_required);
    }
    void saveAndCompleteFollowsTheTrustLevel()
    {
        QFETCH(double, tokens);
        QFETCH(qint64, times);
        QFETCH(int, status);
        start(false);
        // Writes the child's avatar again under the same id, now trusted and with the limit the
        // rows are built around. The wait below is needed because the editor could otherwise open
        // while the hub still has the ordinary child.
        Avatar::Fields trusted;
        trusted.name = PinFamily::kidAvatar().name();
        trusted.userId = PinFamily::kidAvatar().userId();
        trusted.userType = UserType::TRUSTED_CHILD;
        trusted.trustLevel = 10;
        rig_->putInAccount(
            QStringLiteral("avatars/") + PinFamily::kid, Avatar(PinFamily::kid, trusted).forRequest());
        QVERIFY(rig_->settle([this] {
            const std::optional<Avatar> avatar = rig_->hub().streams().selectedAvatar.currentValue();
            return avatar && avatar->isTrusted();
        }));
        Activity activity = Rig::activity(QString(), QStringLiteral("Feed the cat"), tokens, 0);
        activity = activity.copyWith({ .id = std::nullopt,
            .instance = activity.instance().copyWith({ .autoApproval = true }),
            .createdBy = std::optional<QString>(PinFamily::kid) });
        QVERIFY(open(activity));
        QVERIFY(dialog_->currentAvatar()->isTrusted());
        QVERIFY(dialog_->allowsInstantComplete());
        // The control named tid_activity_dialog_dialog_cancel is the one that saves and completes
        // here: the click below ends in a stored activity and closedWith true.
        QVERIFY(find(QStringLiteral("tid_activity_dialog_dialog_cancel")));
        // The chooser answers with an Activity itself, not with a map as the schedule editor does.
        // The stored record has to take over its multiply.
        const Activity chosen = dialog_->activity().copyWith({ .id = std::nullopt,
            .instance = dialog_->activity().instance().copyWith({ .multiply = times }) });
        rig_->openers.results.insert(QStringLiteral("ChooseBonusesView"), QVariant::fromValue(chosen));
        testing::WidgetTestWindow::click(find(QStringLiteral("tid_activity_dialog_dialog_cancel")));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(*result_, std::optional<bool>(true));
        const QList<Activity> stored = storedActivities();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(int(stored.first().status()), status);
        QCOMPARE(stored.first().instance().multiply(), times);
        // Its action entry went in the same batch.
        QCOMPARE(rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("actions"))).size(), 1);
    }

    // Required evidence stops it before the chooser opens: no call, one toast. Otherwise the
    // chooser is asked for once, has no prepared answer and counts as dismissed, which brings no
    // toast.
    void saveAndCompleteWritesNothingWhenRefused_data()
    {
        QTest::addColumn<bool>("evidence");
        QTest::newRow("evidence on the phone only") << true;
        QTest::newRow("chooser dismissed") << false;
    }
    void saveAndCompleteWritesNothingWhenRefused()
    {
        QFETCH(bool, evidence);
        start(false);
        Activity activity = Rig::activity(QString(), QStringLiteral("Feed the cat"));
        activity = activity.copyWith({ .id = std::nullopt,
            .instance = activity.instance().copyWith({ .requireEvidence = evidence }) });
        QVERIFY(open(activity));
        bool done = false;
        dialog_->onPressedSaveAndComplete().then([&done] { done = true; });
        QVERIFY(rig_->settle([&done] { return done; }));
        QCOMPARE(rig_->openers.calls.size(), evidence ? 0 : 1);
        QCOMPARE(rig_->toasts.shown.size(), evidence ? 1 : 0);
        QVERIFY(storedActivities().isEmpty());
        QVERIFY(!result_);
    }

    // The account starts with t1, "Rake leaves", linked to the first child, while the activity is
    // assigned to two. " rake LEAVES" matches t1 regardless of case and outer spaces, so the
    // second child is appended and one template remains. A copy of t1 leaves its links alone.
    // "Sweep" matches nothing, so a second template appears under the id given as
    // parentActivityTemplate.
    void theCatalogueIsWidenedOrMade_data()
    {
        QTest::addColumn<bool>("fromTemplate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("linked");
        QTest::addColumn<int>("templates");
        QTest::newRow("a missing child appended")
            << false << QStringLiteral(" rake LEAVES")
            << QStringList { smart(PinFamily::kid), smart(PinFamily::secondKid) } << 1;
        QTest::newRow("a copy of a template writes none")
            << true << QStringLiteral("Rake leaves") << QStringList { smart(PinFamily::kid) } << 1;
        QTest::newRow("a new one under the parent template's id")
            << false << QStringLiteral("Sweep")
            << QStringList { smart(PinFamily::kid), smart(PinFamily::secondKid) } << 2;
    }
    void theCatalogueIsWidenedOrMade()
    {
        QFETCH(bool, fromTemplate);
        QFETCH(QString, name);
        QFETCH(QStringList, linked);
        QFETCH(int, templates);
        start();
        ActivityTemplate::Fields fields;
        fields.templateInstance
            = ActivityInstance(ActivityInstance::Fields { .name = QStringLiteral("Rake leaves") });
        fields.reward = ActivityReward(0, 2, 0, 10);
        fields.linkedSmartIds = { smart(PinFamily::kid) };
        rig_->putInAccount(QStringLiteral("activity_templates/t1"),
            ActivityTemplate(QStringLiteral("t1"), fields).forRequest());
        QVERIFY(rig_->settle([this] {
            return !rig_->hub()
                        .streams()
                        .listOfActivityTemplates.currentValue()
                        .value_or(QList<ActivityTemplate> {})
                        .isEmpty();
        }));
        Activity activity = Rig::activity(QString(), name);
        activity = activity.copyWith({ .id = std::nullopt,
            .belongSmartIds = QStringList { smart(PinFamily::kid), smart(PinFamily::secondKid) },
            .copyFromActivityTemplate = fromTemplate,
            .parentActivityTemplate
            = std::optional<QString>(fromTemplate ? QStringLiteral("t1") : QStringLiteral("t-new")) });
        QVERIFY(open(activity));
        QVERIFY(save());
        const QString path = Rig::accountPath(QStringLiteral("activity_templates"));
        QCOMPARE(rig_->pins.hub.store.readAll(path).size(), templates);
        const QString written = templates == 2 ? QStringLiteral("t-new") : QStringLiteral("t1");
        const std::optional<DocumentMap> data = rig_->pins.hub.store.read(path, written);
        QVERIFY(data);
        QCOMPARE(ActivityTemplate::fromDocumentSnapshot(written, *data).linkedSmartIds(), linked);
    }

    void aReplacedOrRemovedRuleIsDeleted_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("removed") << false;
        QTest::newRow("replaced") << true;
    }
    // A rule the activity no longer points to must leave the account with the save. The rows
    // differ in whether the schedule editor's answer has a modeRule key; the new rule keeps its id
    // r-new, unlike the split save with its three copies.
    void aReplacedOrRemovedRuleIsDeleted()
    {
        QFETCH(bool, replaced);
        start();
        rig_->putInAccount(
            QStringLiteral("mode_rule/r-old"), consequence(QStringLiteral("r-old")).forRequest());
        Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"));
        activity = activity.copyWith({ .id = activity.id(),
            .consequencesModeRuleId = [] { return std::optional<QString>(QStringLiteral("r-old")); } });
        rig_->putActivity(activity);
        QVERIFY(open(activity));
        // open() doesn't wait for the rule. Without this wait the answer could be applied before
        // the editor knows r-old.
        QVERIFY(rig_->settle([this] { return dialog_->consequenceRule().has_value(); }));
        QVariantMap answer { { QStringLiteral("activity"), QVariant::fromValue(dialog_->activity()) } };
        if (replaced)
            answer.insert(
                QStringLiteral("modeRule"), QVariant::fromValue(consequence(QStringLiteral("r-new"))));
        rig_->openers.results.insert(QStringLiteral("ManageActivityScheduleDialog"), answer);
        bool scheduled = false;
        dialog_->onPressedManageSchedule().then([&scheduled] { scheduled = true; });
        QVERIFY(rig_->settle([&scheduled] { return scheduled; }));
        QVERIFY(save());
        const QString rules = Rig::accountPath(QStringLiteral("mode_rule"));
        QVERIFY(!rig_->pins.hub.store.read(rules, QStringLiteral("r-old")));
        QCOMPARE(rig_->pins.hub.store.read(rules, QStringLiteral("r-new")).has_value(), replaced);
        QCOMPARE(storedActivities().first().consequencesModeRuleId(),
            replaced ? std::optional<QString>(QStringLiteral("r-new")) : std::nullopt);
    }

    void deleteIsOfferedOnlyOnceTheParentScheduleIsKnown()
    {
        start();
        const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"));
        rig_->putActivity(activity);
        const Activity occurrence
            = activity.copyWith({ .id = activity.id(), .parentScheduleId = QStringLiteral("s1") });
        // Set before the dialog exists, so the fault meets its first read of the parent schedule.
        rig_->faults().failNext(FaultInjector::Operation::Get, Rig::accountPath(QStringLiteral("activities")),
            QStringLiteral("unavailable"), 1000);
        // Built by hand, because open() waits for parentScheduleRead() and would skip the moment
        // under test, in which deletion is not offered yet.
        dialog_ = new ActivityDialog(*rig_->editors, occurrence);
        rig_->show(dialog_, 620);
        QVERIFY(rig_->settle([this] { return dialog_->initialised() && dialog_->currentAvatar(); }));
        QVERIFY(!dialog_->parentScheduleRead());
        QVERIFY(!dialog_->canDelete());
        const QString action = QStringLiteral("bar_right_side_action_")
            + LocKey(QStringLiteral("global"), QStringLiteral("delete")).text();
        QVERIFY(!find(action));
        // The read now ends. That closes the question but doesn't mean a schedule was found: no s1
        // is put in this test, and deletion is offered all the same.
        QVERIFY(rig_->advanceUntil([this] { return dialog_->parentScheduleRead(); }));
        testing::WidgetTestWindow::settle();
        QVERIFY(dialog_->canDelete());
        QVERIFY(find(action));
    }

    // Awaiting approval, done three times, with the halving bonus: the extra and the red pill.
    void aCompletedActivityShowsItsBonuses()
    {
        start();
        Activity activity = Rig::activity(
            QStringLiteral("a1"), QStringLiteral("Tidy"), 10, 0, ActivityStatusEnum::approval_required);
        // Three times instead of one adds 10 × (3 - 1) = 20 tokens, the text expected below; the
        // halving bonus doesn't enter that figure. The bonus stored as false shows that the value
        // counts and not the mere key.
        activity = activity.copyWith({ .id = activity.id(),
            .applyBonuses = DocumentMap { { Rig::minusBonus, true }, { Rig::zeroBonus, false } },
            .instance = activity.instance().copyWith({ .multiply = 3 }) });
        rig_->putActivity(activity);
        QVERIFY(open(activity));
        auto* extra = qobject_cast<QLabel*>(find(QStringLiteral("tid_tokens_multiply_bonus_Tidy")));
        QVERIFY(extra);
        QCOMPARE(extra->text(), QStringLiteral("+20 tokens"));
        QVERIFY(find(QStringLiteral("btn-add-bonuses")));
        // Only the bonus switched on has a row.
        QList<QLabel*> names;
        // Both texts are searched for, so a row for the bonus switched off would raise the count
        // to 2.
        for (QLabel* label : dialog_->findChildren<QLabel*>()) {
            if (label->isVisible()
                && (label->text() == QStringLiteral("Late") || label->text() == QStringLiteral("Thanks")))
                names.append(label);
        }
        QCOMPARE(names.size(), 1);
        QCOMPARE(names.first()->text(), QStringLiteral("Late"));
    }
};

QTEST_MAIN(TestActivityDialog)
#include "test_activity_dialog.moc"
