/*
 * Opens the activity preview in a test window as a parent or a child and checks what is visible,
 * then clicks its buttons and compares the store, the toasts and whether the preview closed. A
 * test calls start() with the role, puts activities in the store where the case needs them, and
 * then usually calls open(), which waits until the preview has loaded. Faults are planned after
 * that, just before the action that should fail. Most cases are table driven: a _data function
 * fills the rows and the function of the same name runs once for each. The rig, the preview and
 * closed_ are shared members that cleanup() resets.
 */
#include "foundation/document_value.h"
#include "hub/selected_dependencies_service.h"
#include "model/activity_template.h"
#include "services/activity_service.h"
#include "support/foundation/finish_task.h"
#include "support/ui/activity_dialogs_rig.h"
#include "support/widgets/fake_text_to_speech.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/mobile_preview_activity.h"
#include "widgets/media/speeker.h"
#include "widgets/overlay/blurred_popup.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;
using Status = ActivityStatusEnum;

// Times are relative to the rig's default clock value, so at(-60'000) is one minute before it and
// the rows do not depend on the real time.
Timestamp at(qint64 offsetMs)
{
    return Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs + offsetMs);
}

Activity withStatus(const Activity& activity, Status status)
{
    Activity::Fields fields = activity.fields();
    fields.status = status;
    return Activity(activity.id(), fields);
}

// Works on a copy of the fields and builds a new activity under the same id, so the activity
// passed in stays as it was and can still be compared with the result.
Activity edited(const Activity& activity, const std::function<void(Activity::Fields&)>& change)
{
    Activity::Fields fields = activity.fields();
    change(fields);
    return Activity(activity.id(), fields);
}

// The checklist belongs to the activity's instance, so the instance is copied with the new list
// first and the activity is then copied with that instance.
Activity withChecklist(const Activity& activity, const QList<ActivityInstance::CheckEntry>& checklist)
{
    return activity.copyWith(
        { .id = activity.id(), .instance = activity.instance().copyWith({ .checklist = checklist }) });
}

} // namespace

// The activity preview: what it offers by role and status, its actions on the store (each
// awaited, a failure keeping it open), the checklist marks and the read-aloud button.
class TestMobilePreviewActivity : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    // Turns null by itself when the preview is destroyed, so a test may delete it early and
    // cleanup() can still delete it again.
    QPointer<MobilePreviewActivity> preview_;
    // Qt Test runs all test functions on one object, so this would carry over into the next test
    // if cleanup() did not set it back.
    bool closed_ = false;

    void start(bool asParent = true)
    {
        rig_ = std::make_unique<Rig>();
        rig_->start(asParent);
    }
    // Needs start() first. An empty builder gives the preview its own action bar; a filled one
    // replaces it. Returns null when the preview does not get ready, which callers check with
    // QVERIFY before they touch preview_.
    MobilePreviewActivity* open(const Activity& activity, MobilePreviewActivity::ActionsBuilder builder = {})
    {
        preview_ = new MobilePreviewActivity(*rig_->editors, activity, std::move(builder));
        connect(preview_, &MobilePreviewActivity::closed, this, [this] { closed_ = true; });
        rig_->show(preview_, 620);
        // The schedule read is part of being ready: the title row offers nothing until it is done,
        // so a click on edit or delete before that would find no button.
        if (!rig_->settle([this] {
                return preview_->initialised() && preview_->shownActivity() && preview_->scheduleLoaded()
                    && find(QStringLiteral("mobile_preview_activity_view"));
            }))
            return nullptr;
        testing::WidgetTestWindow::settle();
        return preview_;
    }
    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    // A missing label gives a readable placeholder instead of a null access, so a comparison fails
    // with "(none)" in its message.
    QString text(const QString& name) const
    {
        const auto* label = rig_->pins.window->find<QLabel>(name);
        return label ? label->text() : QStringLiteral("(none)");
    }
    // The visible widgets whose name starts so, left to right.
    QStringList shown(const QString& prefix) const
    {
        QList<QWidget*> found;
        // Hidden widgets are left out, so a button that exists but is not offered does not count.
        // The prefix is cut from the result: with "bar_right_side_action_" the widget
        // "bar_right_side_action_global::edit" is reported as "global::edit".
        for (QWidget* widget : rig_->pins.window->window()->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->objectName().startsWith(prefix))
                found.append(widget);
        }
        // findChildren follows the object tree, not the layout. Sorting by the global x position
        // gives the order the user sees, also for widgets with different parents, and the expected
        // lists in the tables rely on it.
        std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        QStringList names;
        for (QWidget* widget : found)
            names.append(widget->objectName().mid(prefix.size()));
        return names;
    }
    // QVERIFY2 leaves only this helper when the widget is missing: the test is marked as failed,
    // but the caller goes on with its next line. What a click sets off later has to be awaited by
    // the caller.
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
    }
    std::optional<Activity> stored(const QString& id) const { return rig_->stored(id); }
    // Gives the first visible widget of the type below the test window, or null. A hidden one is
    // passed over, so null means that no such dialog is on screen, even if an object of that type
    // is still there.
    template <class T> T* openIn() const
    {
        for (T* widget : rig_->pins.window->window()->findChildren<T*>()) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    QString storedStatus(const QString& id) const
    {
        const std::optional<Activity> activity = stored(id);
        return activity ? valueName(activity->status()) : QStringLiteral("(gone)");
    }
    // Counts the entries in the account's action log that record a deletion. The comparison adds 0
    // or 1, so entries of other kinds leave the count alone.
    qsizetype deletedEntries() const
    {
        qsizetype count = 0;
        for (const DocumentSnapshot& entry :
            rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("actions"))))
            count += entry.data().value(QStringLiteral("action")).toString()
                == QStringLiteral("Record Deleted");
        return count;
    }
    // The fault waits for the next write to the collection, so call it directly before the action
    // under test; planned earlier, another write there could use it up.
    void failNextWrite(const QString& collection)
    {
        rig_->faults().failNext(
            FaultInjector::Operation::Write, Rig::accountPath(collection), QStringLiteral("unavailable"));
    }

private Q_SLOTS:
    void cleanup()
    {
        // The preview was built on the rig's editors, so it has to go before the rig. The settle
        // in between lets events left over from the deletion run while the rig still exists.
        delete preview_;
        testing::WidgetTestWindow::settle();
        closed_ = false;
        rig_.reset();
    }

    void titleRowActionsFollowRoleAndSchedule_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("createdBy");
        QTest::addColumn<bool>("fromTemplate");
        // The schedule's creator, or none for a one-off activity.
        QTest::addColumn<QString>("scheduleBy");
        QTest::addColumn<bool>("builder");
        QTest::addColumn<QStringList>("actions");
        const QString parent = PinFamily::parent;
        const QString kid = PinFamily::kid;
        const QString other = PinFamily::secondKid;
        // An empty creator stands for a one-off activity: the test stores a schedule and links to
        // it only when this text is not empty.
        const QString none;
        const int due = int(Status::due);
        const int approved = int(Status::approved);
        const QStringList edit { QStringLiteral("global::edit") };
        const QStringList remove { QStringLiteral("global::delete") };
        const QStringList both { QStringLiteral("global::delete"), QStringLiteral("global::edit") };
        QTest::newRow("approved, parent") << true << approved << kid << false << none << false << remove;
        QTest::newRow("approved, the creating child")
            << false << approved << kid << false << none << false << remove;
        QTest::newRow("approved, another's")
            << false << approved << parent << false << none << false << QStringList {};
        QTest::newRow("one-off, parent") << true << due << kid << false << none << false << edit;
        QTest::newRow("one-off, the creating child") << false << due << kid << false << none << false << edit;
        // Differs from the row before only in being a template copy, and that alone turns the
        // child's edit into a delete.
        QTest::newRow("one-off template copy, the creating child")
            << false << due << kid << true << none << false << remove;
        QTest::newRow("one-off, another's")
            << false << due << other << false << none << false << QStringList {};
        // An occurrence offers both actions to a parent. Delete is expected to the left of edit,
        // as the list is compared in screen order.
        QTest::newRow("occurrence, parent") << true << due << parent << false << parent << false << both;
        QTest::newRow("occurrence, the schedule's child")
            << false << due << kid << false << kid << false << both;
        QTest::newRow("occurrence, another's schedule")
            << false << due << parent << false << parent << false << QStringList {};
        // A due activity seen by a parent would offer edit, as in the one-off row; the builder
        // alone takes it away.
        QTest::newRow("with a builder") << true << due << kid << false << none << true << QStringList {};
    }
    void titleRowActionsFollowRoleAndSchedule()
    {
        QFETCH(bool, parent);
        QFETCH(int, status);
        QFETCH(QString, createdBy);
        QFETCH(bool, fromTemplate);
        QFETCH(QString, scheduleBy);
        QFETCH(bool, builder);
        QFETCH(QStringList, actions);
        start(parent);
        Activity activity
            = edited(Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy")), [&](Activity::Fields& f) {
                  f.status = Status(status);
                  f.createdBy = createdBy;
                  f.copyFromActivityTemplate = fromTemplate;
              });
        // The schedule is an activity of its own, stored as s1, and the occurrence points to it by
        // id. It has to be in the store before the preview is built and looks it up. For the row
        // with another's schedule it is the parent who created s1, so the child gets no actions.
        if (!scheduleBy.isEmpty()) {
            rig_->putActivity(edited(Rig::activity(QStringLiteral("s1"), QStringLiteral("Tidy")),
                [&](Activity::Fields& f) { f.createdBy = scheduleBy; }));
            activity
                = edited(activity, [](Activity::Fields& f) { f.parentScheduleId = QStringLiteral("s1"); });
        }
        // Built by hand rather than with open(), because the next check needs the preview before
        // it is shown and has read the schedule. The builder returns no widget: for the title row
        // it only matters that there is one.
        preview_ = new MobilePreviewActivity(*rig_->editors, activity,
            builder ? MobilePreviewActivity::ActionsBuilder([](MobilePreviewActivity&) { return nullptr; })
                    : MobilePreviewActivity::ActionsBuilder {});
        // Nothing before the schedule was read.
        QVERIFY(preview_->rightActions(activity, std::nullopt, {}).isEmpty());
        rig_->show(preview_, 620);
        QVERIFY(rig_->settle([this] {
            return preview_->scheduleLoaded() && find(QStringLiteral("mobile_preview_activity_view"));
        }));
        // Shows that the schedule was really found. Otherwise a failed lookup could pass unnoticed
        // in the rows that expect no actions.
        QCOMPARE(preview_->scheduleActivity().has_value(), !scheduleBy.isEmpty());
        testing::WidgetTestWindow::settle();
        QCOMPARE(shown(QStringLiteral("bar_right_side_action_")), actions);
    }

    void actionBarFollowsRoleAndStatus_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("buttons");
        const QString prefix = QStringLiteral("mobile_preview_activity::page_title_global::");
        const QStringList complete { QStringLiteral("complete") };
        const QStringList none;
        // Makes ten rows: four open statuses that offer complete and one done status that offers
        // nothing, for both roles. The statuses where parent and child differ follow below as
        // single rows.
        for (const bool parent : { true, false }) {
            const QString role = parent ? QStringLiteral("parent, ") : QStringLiteral("child, ");
            for (const Status status :
                { Status::due, Status::in_progress, Status::nearly_done, Status::rejected })
                QTest::newRow(qPrintable(role + valueName(status))) << parent << int(status) << complete;
            QTest::newRow(qPrintable(role + QStringLiteral("done"))) << parent << int(Status::done) << none;
        }
        // Only a parent decides on a waiting activity, with reject to the left of approve. The
        // child can merely take it back with undo, and once it is approved only the parent has a
        // button left.
        QTest::newRow("parent, approval_required")
            << true << int(Status::approval_required) << QStringList { "reject", "approve" };
        QTest::newRow("parent, approved") << true << int(Status::approved) << QStringList { "reject" };
        QTest::newRow("child, approval_required")
            << false << int(Status::approval_required) << QStringList { "undo" };
        QTest::newRow("child, approved") << false << int(Status::approved) << none;
    }
    void actionBarFollowsRoleAndStatus()
    {
        QFETCH(bool, parent);
        QFETCH(int, status);
        QFETCH(QStringList, buttons);
        start(parent);
        QVERIFY(
            open(withStatus(Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy")), Status(status))));
        QCOMPARE(shown(QStringLiteral("mobile_preview_activity::page_title_global::")), buttons);
        // A status pill only for rejected, waiting and approved.
        const bool pill = status == int(Status::rejected) || status == int(Status::approval_required)
            || status == int(Status::approved);
        // Compares presence with the expectation, so the row fails both when the pill is missing
        // and when it appears for a status such as due.
        QCOMPARE(find(QStringLiteral("tid_status_pill")) != nullptr, pill);
        // The due badge is placed (it hides itself without a time slot).
        QCOMPARE(preview_->findChild<QWidget*>(QStringLiteral("tid_due_time")) != nullptr,
            status != int(Status::approved) && status != int(Status::approval_required));
    }

    void dateLinesFollowTheStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<Timestamp>>("completedAt");
        QTest::addColumn<std::optional<Timestamp>>("approvedAt");
        QTest::addColumn<std::optional<Timestamp>>("rejectedAt");
        QTest::addColumn<QStringList>("lines");
        const std::optional<Timestamp> none;
        // Completion lies one minute before the clock value and the later moment 30 seconds before
        // it, so the two times differ and completion comes first.
        const std::optional<Timestamp> done = at(-60'000);
        const std::optional<Timestamp> later = at(-30'000);
        // Equal completion and approval times are merged into one line. With done and later, as in
        // the next row, the same status gives two lines.
        QTest::newRow("approved at completion")
            << int(Status::approved) << done << done << none << QStringList { "Completed and approved " };
        QTest::newRow("approved later")
            << int(Status::approved) << done << later << none << QStringList { "Completed ", "Approved " };
        // A missing time does not drop the line: the text keeps its place and shows question
        // marks. The completion time is known here, so only the second line has them.
        QTest::newRow("approved, no approval time") << int(Status::approved) << done << none << none
                                                    << QStringList { "Completed ", "Approved ?????" };
        QTest::newRow("waiting") << int(Status::approval_required) << done << none << none
                                 << QStringList { "Completed " };
        QTest::newRow("rejected") << int(Status::rejected) << none << none << later
                                  << QStringList { "Rejected " };
        QTest::newRow("rejected, no time")
            << int(Status::rejected) << none << none << none << QStringList { "Rejected ?????" };
        QTest::newRow("due: none") << int(Status::due) << none << none << none << QStringList {};
    }
    void dateLinesFollowTheStatus()
    {
        QFETCH(int, status);
        QFETCH(std::optional<Timestamp>, completedAt);
        QFETCH(std::optional<Timestamp>, approvedAt);
        QFETCH(std::optional<Timestamp>, rejectedAt);
        QFETCH(QStringList, lines);
        start(false);
        // The expected lines are English text, so the language must be fixed before the preview is
        // built.
        rig_->pinEnglish();
        QVERIFY(open(
            edited(Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy")), [&](Activity::Fields& f) {
                f.status = Status(status);
                f.completedAt = completedAt;
                f.approvedAt = approvedAt;
                f.rejectedAt = rejectedAt;
            })));
        QStringList texts;
        for (int i = 0; find(QStringLiteral("tid_date_line_") + QString::number(i)); ++i)
            texts.append(text(QStringLiteral("tid_date_line_") + QString::number(i)));
        // Has to come before the loop, which reads texts at the indexes of lines; a shorter list
        // would be read past its end.
        QCOMPARE(texts.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Only the start is compared, as the written time follows. "Completed " has ten
            // characters, so a text of just those ten would fail the check below: its time is
            // missing.
            QVERIFY2(texts.at(i).startsWith(lines.at(i)), qPrintable(texts.at(i)));
            // A time that is there is written out.
            QVERIFY2(texts.at(i).size() > lines.at(i).size() || lines.at(i).endsWith(QLatin1String("?????")),
                qPrintable(texts.at(i)));
        }
    }

    void contentFollowsTheRole_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::newRow("parent") << true;
        QTest::newRow("child") << false;
    }
    void contentFollowsTheRole()
    {
        QFETCH(bool, parent);
        start(parent);
        QVERIFY(
            open(edited(Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy")), [](Activity::Fields& f) {
                f.tags = { QStringLiteral("chore") };
                f.evidencePhotoUrl = QStringLiteral("https://example.com/p.jpg");
                // Two assignees are needed for the badge that the first one to finish gets the
                // rewards, and the ids are built from the avatar prefix and the family member's
                // id.
                f.belongSmartIds = { QStringLiteral("avat_") + PinFamily::kid,
                    QStringLiteral("avat_") + PinFamily::secondKid };
                // One bonus is chosen with true and one is present with false. Only the first may
                // appear, which shows that the value counts and not just the key.
                f.applyBonuses = DocumentMap { { Rig::doubleBonus, true }, { Rig::minusBonus, false } };
                f.reminders = { Reminder(QStringLiteral("10 min before"), 10) };
            })));
        // The two roles see opposite things: the read-aloud button is there for the child only,
        // the evidence photo and the tags for the parent only. The checks after these hold for
        // both.
        QCOMPARE(find(QStringLiteral("tid_speeker")) != nullptr, !parent);
        QCOMPARE(find(QStringLiteral("tid_evidence_photo")) != nullptr, parent);
        QCOMPARE(find(QStringLiteral("tid_preview_tags")) != nullptr, parent);
        // Two assignees: both chips and the badge.
        QCOMPARE(shown(QStringLiteral("tid_assigned_user_")).size(), 2);
        QVERIFY(find(QStringLiteral("tid_first_gets_rewards")));
        QCOMPARE(text(QStringLiteral("tid_reminders")), QStringLiteral("10 min before"));
        // Only bonuses chosen with true, as they exist: the double bonus, +10 tokens on 10.
        QCOMPARE(shown(QStringLiteral("tid_bonus_name_")), QStringList { QStringLiteral("Double") });
        QVERIFY(find(QStringLiteral("tid_bonus_tokens_Double")));
    }

    void editReadsTheActivityAgainOrCloses_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("deletedMeanwhile");
        QTest::addColumn<bool>("closes");
        QTest::newRow("saved: shown again") << QStringLiteral("a1") << false << false;
        QTest::newRow("deleted meanwhile: closes") << QStringLiteral("a1") << true << true;
        QTest::newRow("unsaved: closes") << QString() << false << true;
    }
    void editReadsTheActivityAgainOrCloses()
    {
        QFETCH(QString, id);
        QFETCH(bool, deletedMeanwhile);
        QFETCH(bool, closes);
        start();
        const Activity activity = Rig::activity(id, QStringLiteral("Tidy"));
        // The unsaved case has an empty id and nothing in the store, so after the edit there is
        // nothing to read again and the preview has to close.
        if (!id.isEmpty())
            rig_->putActivity(activity);
        QVERIFY(open(activity));
        click(QStringLiteral("bar_right_side_action_global::edit"));
        ActivityDialog* editor = openIn<ActivityDialog>();
        QVERIFY(editor);
        // Changes the store behind the open editor, as a save or a delete would. The new name
        // "Tidy up" is what later shows that the preview reads the activity again instead of
        // keeping its old copy.
        if (!id.isEmpty()) {
            if (deletedMeanwhile)
                QVERIFY(finish(rig_->services->activities.remove(id)).ok());
            else
                rig_->putActivity(activity.copyWith({ .id = activity.id(),
                    .instance = activity.instance().copyWith({ .name = QStringLiteral("Tidy up") }) }));
        }
        BlurredPopup::close(editor, QVariant(true));
        // Waits for either outcome, so a wrong one ends the wait at once and is reported by the
        // comparison below rather than as a timeout.
        QVERIFY(rig_->settle([&] {
            return closed_
                || (preview_->shownActivity()
                    && preview_->shownActivity()->instance().name() == QStringLiteral("Tidy up"));
        }));
        QCOMPARE(closed_, closes);
    }

    void deleteTakesThePathOfWhatIsShown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("template") << QStringLiteral("template");
        QTest::newRow("activity") << QStringLiteral("activity");
        QTest::newRow("occurrence without assignee") << QStringLiteral("unassigned occurrence");
    }
    void deleteTakesThePathOfWhatIsShown()
    {
        QFETCH(QString, kind);
        start();
        Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"));
        if (kind == QStringLiteral("template")) {
            // The template is stored under the same id as the activity shown, but in its own
            // collection. The empty collection at the end proves that the delete went there.
            rig_->putInAccount(QStringLiteral("activity_templates/a1"),
                ActivityTemplate(QStringLiteral("a1"), ActivityTemplate::Fields {}).forRequest());
            activity = edited(activity, [](Activity::Fields& f) {
                f.isActivityTemplate = true;
                f.status = Status::approved;
            });
        } else {
            // The parent's delete of a one-off activity is offered on an approved one.
            if (kind == QStringLiteral("activity"))
                activity = withStatus(activity, Status::approved);
            rig_->putActivity(activity);
        }
        // Here a1 stays due; its link to the stored schedule s1 is what makes delete available to
        // the parent. The assignees are emptied because an assigned occurrence goes through the
        // schedule dialog instead, as anAssignedOccurrenceIsDeletedThroughTheScheduleDialog
        // checks.
        if (kind == QStringLiteral("unassigned occurrence")) {
            rig_->putActivity(Rig::activity(QStringLiteral("s1"), QStringLiteral("Tidy")));
            activity = edited(activity, [](Activity::Fields& f) {
                f.parentScheduleId = QStringLiteral("s1");
                f.belongSmartIds = {};
            });
        }
        QVERIFY(open(activity));
        click(QStringLiteral("bar_right_side_action_global::delete"));
        // The plain confirmation in every case.
        click(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return closed_; }));
        if (kind == QStringLiteral("template")) {
            QVERIFY(rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("activity_templates")))
                        .isEmpty());
            QCOMPARE(rig_->toasts.shown,
                QStringList { QStringLiteral("SUCCESS page_activity::catalog_item_removed") });
        } else {
            QCOMPARE(storedStatus(QStringLiteral("a1")), QStringLiteral("(gone)"));
            // Removing an activity also leaves one entry in the action log; a second one would
            // mean that the delete ran twice.
            QCOMPARE(deletedEntries(), 1);
            QCOMPARE(rig_->toasts.shown,
                QStringList { QStringLiteral("SUCCESS page_activity::activity_removed") });
        }
    }

    void aFailedDeleteKeepsThePreview()
    {
        start();
        const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"));
        rig_->putActivity(activity);
        QVERIFY(open(activity));
        click(QStringLiteral("bar_right_side_action_global::edit"));
        // Closed without a result, so nothing was saved. The preview has to stay usable, which the
        // wait for its edit button checks before the delete is tried.
        BlurredPopup::close(openIn<ActivityDialog>());
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("bar_right_side_action_global::edit")); }));
        failNextWrite(QStringLiteral("activities"));
        // The parent's delete of a one-off activity is offered by the editor; here the child's
        // own template copy shows the preview's delete.
        preview_->onDeleteActivity(activity, std::nullopt, {});
        // The delete asks for confirmation first, so the dialog needs time to appear before its
        // submit button can be clicked.
        testing::WidgetTestWindow::settle();
        click(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(!closed_);
        // The failed write must leave no trace: the activity is still there as due and no deletion
        // is logged, although the user confirmed it.
        QCOMPARE(storedStatus(QStringLiteral("a1")), QStringLiteral("due"));
        QCOMPARE(deletedEntries(), 0);
    }

    void anAssignedOccurrenceIsDeletedThroughTheScheduleDialog()
    {
        start();
        rig_->putActivity(Rig::activity(QStringLiteral("s1"), QStringLiteral("Walk the dog")));
        // The occurrence has an empty id and is not stored itself; only the schedule s1 is. It
        // keeps its assignee, which leads to the schedule dialog and not to the plain
        // confirmation.
        const Activity occurrence = edited(Rig::activity(QString(), QStringLiteral("Walk the dog")),
            [](Activity::Fields& f) { f.parentScheduleId = QStringLiteral("s1"); });
        // Answers the dialog with true in place of a user, so it must be set before the click. The
        // opener also records the call, from which the arguments are checked below.
        rig_->openers.results.insert(QStringLiteral("DeleteScheduledActivityDialog"), true);
        QVERIFY(open(occurrence));
        click(QStringLiteral("bar_right_side_action_global::delete"));
        QVERIFY(rig_->settle([this] { return closed_; }));
        QCOMPARE(rig_->openers.calls.size(), 1);
        const QString call = rig_->openers.calls.first();
        QVERIFY2(call.startsWith(QStringLiteral("DeleteScheduledActivityDialog ")), qPrintable(call));
        for (const QString& argument :
            { QStringLiteral("occurrence="), QStringLiteral("schedule=s1"), QStringLiteral("avatar=") })
            QVERIFY2(call.contains(argument), qPrintable(call));
        QCOMPARE(deletedEntries(), 1);
        QCOMPARE(
            rig_->toasts.shown, QStringList { QStringLiteral("SUCCESS page_activity::activity_removed") });
    }

    void rejectAndUndoAwaitTheirWrite_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<bool>("fails");
        QTest::newRow("reject") << true << false;
        QTest::newRow("reject fails") << true << true;
        QTest::newRow("undo") << false << false;
        QTest::newRow("undo fails") << false << true;
    }
    void rejectAndUndoAwaitTheirWrite()
    {
        QFETCH(bool, parent);
        QFETCH(bool, fails);
        start(parent);
        // Both roles start from the waiting status, the one in which a parent can reject and a
        // child can undo.
        const Activity activity = withStatus(
            Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy")), Status::approval_required);
        rig_->putActivity(activity);
        QVERIFY(open(activity));
        if (fails)
            failNextWrite(QStringLiteral("activities"));
        // Reject writes at once, while undo asks first, so only the child's path has a dialog to
        // submit.
        if (parent) {
            click(QStringLiteral("mobile_preview_activity::page_title_global::reject"));
        } else {
            click(QStringLiteral("mobile_preview_activity::page_title_global::undo"));
            click(QStringLiteral("tid_dialog_submit"));
        }
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        testing::WidgetTestWindow::settle();
        // On failure the error is shown, the preview stays open and the status is unchanged, so
        // the user can try again. On success the preview closes, with the activity rejected by the
        // parent or back to due for the child.
        if (fails) {
            QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
            QVERIFY(!closed_);
            QCOMPARE(storedStatus(QStringLiteral("a1")), QStringLiteral("approval_required"));
        } else {
            QCOMPARE(rig_->toasts.shown.first(),
                parent ? QStringLiteral("SUCCESS activity_mobile_widget::activity_rejected")
                       : QStringLiteral("SUCCESS activity_mobile_widget::undo_activity_confirm_result_msg"));
            QVERIFY(rig_->settle([this] { return closed_; }));
            QCOMPARE(storedStatus(QStringLiteral("a1")),
                parent ? QStringLiteral("rejected") : QStringLiteral("due"));
        }
    }

    void completeGoesThroughTheChooser()
    {
        start(false);
        const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"));
        rig_->putActivity(activity);
        QVERIFY(open(activity));
        click(QStringLiteral("mobile_preview_activity::page_title_global::complete"));
        ChooseBonusesView* chooser = openIn<ChooseBonusesView>();
        QVERIFY(chooser);
        QVERIFY(chooser->approveMode());
        // Dismissed: the preview stays.
        click(QStringLiteral("choose_bonus_close"));
        testing::WidgetTestWindow::settle();
        QVERIFY(!closed_);
        // Completed: the preview closes.
        click(QStringLiteral("mobile_preview_activity::page_title_global::complete"));
        // The chooser exists before its choice is loaded. The submit button is clicked only once
        // the choice is shown, and openIn is asked anew, as this is a second chooser and not the
        // dismissed one.
        QVERIFY(rig_->settle(
            [this] { return openIn<ChooseBonusesView>() && openIn<ChooseBonusesView>()->showsChoice(); }));
        click(QStringLiteral("tid_complete_with_selected_bonuses"));
        QVERIFY(rig_->settle([this] { return closed_; }));
        // Checks only that the activity has left due; the status it gets is not fixed by this
        // test.
        QVERIFY(storedStatus(QStringLiteral("a1")) != QStringLiteral("due"));
    }

    void aChildCannotCompleteWithoutEvidence()
    {
        start(false);
        const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"));
        // The activity requires evidence and has no photo. The tap is refused with an error at
        // once, so the toast is compared without waiting and no chooser may open.
        QVERIFY(open(activity.copyWith(
            { .id = activity.id(), .instance = activity.instance().copyWith({ .requireEvidence = true }) })));
        click(QStringLiteral("mobile_preview_activity::page_title_global::complete"));
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral(
                "ERROR global::error_message_evidence_required_can_be_uploaded_only_on_mobile") });
        QVERIFY(!openIn<ChooseBonusesView>());
    }

    void checklistMarksWriteTheWholeList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<bool>>("mark");
        QTest::addColumn<QString>("thumb");
        QTest::addColumn<bool>("fails");
        // The stored mark after the tap; nothing: unchanged.
        QTest::addColumn<std::optional<bool>>("expected");
        // The text is struck through exactly when the mark left at the end is down. That is why
        // the refused tap on an approved activity still expects it: its down mark stays.
        QTest::addColumn<bool>("struck");
        const std::optional<bool> up = true;
        const std::optional<bool> down = false;
        const std::optional<bool> none;
        QTest::newRow("up on none") << int(Status::due) << none << "up" << false << up << false;
        // Tapping the thumb that is already set clears the mark, so up on up ends with none, while
        // the other thumb replaces it, as in the next row.
        QTest::newRow("up on up: no mark") << int(Status::due) << up << "up" << false << none << false;
        QTest::newRow("down on up: struck") << int(Status::due) << up << "down" << false << down << true;
        QTest::newRow("down on down: no mark")
            << int(Status::due) << down << "down" << false << none << false;
        // The write fails, so the stored and the shown mark are both the old up. The error toast
        // tells the user that the tap did not count.
        QTest::newRow("failed write: mark back") << int(Status::due) << up << "down" << true << up << false;
        QTest::newRow("waiting: refused")
            << int(Status::approval_required) << none << "up" << false << none << false;
        QTest::newRow("approved: refused") << int(Status::approved) << down << "up" << false << down << true;
    }
    void checklistMarksWriteTheWholeList()
    {
        QFETCH(int, status);
        QFETCH(std::optional<bool>, mark);
        QFETCH(QString, thumb);
        QFETCH(bool, fails);
        QFETCH(std::optional<bool>, expected);
        QFETCH(bool, struck);
        start(false);
        // Only Bed is tapped. Desk has no mark and is there to show that writing the list neither
        // loses an entry nor turns a missing mark into false.
        const Activity activity = withChecklist(
            withStatus(Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy")), Status(status)),
            { { QStringLiteral("Bed"), mark }, { QStringLiteral("Desk"), std::nullopt } });
        rig_->putActivity(activity);
        QVERIFY(open(activity));
        if (fails)
            failNextWrite(QStringLiteral("activities"));
        click(QStringLiteral("tid_thumb_") + thumb + QStringLiteral("_Bed"));
        const bool complete = status != int(Status::due);
        // A refused or failed tap shows a toast but leaves the store alone, and a successful one
        // changes the store. The wait has to follow what will happen; in the successful rows the
        // new mark differs from the old one, so the change can be seen.
        if (complete || fails)
            QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        else
            QVERIFY(rig_->settle([&] {
                return stored(QStringLiteral("a1"))->instance().checklist().first().second() != mark;
            }));
        testing::WidgetTestWindow::settle();
        if (complete)
            QCOMPARE(rig_->toasts.shown,
                QStringList {
                    QStringLiteral("ERROR mobile_preview_activity::try_modify_completed_activity_error") });
        // The whole list is written, marks and nulls as they are.
        const QList<ActivityInstance::CheckEntry> list = stored(QStringLiteral("a1"))->instance().checklist();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).second(), complete || fails ? mark : expected);
        QCOMPARE(list.at(1).second(), std::optional<bool>());
        // The preview must agree with the store, both after a successful write and after one that
        // was refused or failed.
        QCOMPARE(preview_->shownActivity()->instance().checklist().first().second(),
            complete || fails ? mark : expected);
        auto* label = rig_->pins.window->find<QLabel>(QStringLiteral("tid_checklist_Bed"));
        QVERIFY(label);
        QCOMPARE(label->font().strikeOut(), struck);
    }

    void withABuilderTheThumbsDoNotReact()
    {
        start(false);
        const Activity activity = withChecklist(Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy")),
            { { QStringLiteral("Bed"), std::nullopt } });
        // The builder's widget takes the place of the action bar. The checklist text stays
        // readable, but its thumbs are gone, so nothing can be marked from here.
        QVERIFY(open(activity, [](MobilePreviewActivity&) {
            auto* mine = new QLabel(QStringLiteral("mine"));
            mine->setObjectName(QStringLiteral("builder_view"));
            return mine;
        }));
        QVERIFY(find(QStringLiteral("builder_view")));
        QVERIFY(!find(QStringLiteral("tid_thumb_up_Bed")));
        QVERIFY(find(QStringLiteral("tid_checklist_Bed")));
        QVERIFY(!find(QStringLiteral("mobile_preview_activity_actions")));
    }

    void theNameIsReadAloud_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("hasVoice");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("engine and voice") << true << true << QStringList { QStringLiteral("Tidy") };
        QTest::newRow("no voice") << true << false << QStringList {};
        QTest::newRow("no engine") << false << true << QStringList {};
    }
    void theNameIsReadAloud()
    {
        QFETCH(bool, available);
        QFETCH(bool, hasVoice);
        QFETCH(QStringList, spoken);
        // Made before the preview, so the fake engines are in place when the button asks for one.
        // The flags decide whether an engine can be had and whether it has a voice.
        FakeTextToSpeechEngines engines(available, hasVoice);
        start(false);
        QVERIFY(open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Tidy"))));
        // Nothing is made before the first tap.
        QCOMPARE(engines.requests, 0);
        // Two taps tell apart an engine that is kept from one made per tap: requests must be 1
        // afterwards, even when no engine was available the first time.
        click(QStringLiteral("tid_speeker_button"));
        click(QStringLiteral("tid_speeker_button"));
        // One engine, kept.
        QCOMPARE(engines.requests, 1);
        QCOMPARE(preview_->speeker()->hasEngine(), available);
        if (available) {
            const std::shared_ptr<FakeTextToSpeech> engine = engines.made.first();
            // With a voice the name is spoken once per tap, so two taps give Tidy twice. Without
            // one the engine exists but says nothing.
            const QStringList twice = hasVoice ? spoken + spoken : QStringList {};
            QCOMPARE(engine->spoken, twice);
            // Closing the preview stops it.
            click(QStringLiteral("activity_preview_close"));
            delete preview_;
            // The shared pointer keeps the fake alive after the preview is gone, so its count can
            // still be read. Closing and then destroying the preview must add up to a single stop.
            QCOMPARE(engine->stops, 1);
        }
    }
};

QTEST_MAIN(TestMobilePreviewActivity)
#include "test_mobile_preview_activity.moc"
