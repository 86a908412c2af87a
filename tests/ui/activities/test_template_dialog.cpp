/*
 * Runs TemplateDialog against a rig with an in-memory family, store, clock and fault injector, and
 * checks its sections, its actions and what reaches the store. The tests call start() to choose
 * the role and then open() with a template from stored(), which waits until the dialog has
 * initialised. They then act on the dialog or its widgets and read the working copy, result_ or
 * the number of stored templates. Anything asynchronous is awaited through the rig's settle(), and
 * delays are stepped by advancing its clock.
 */
#include "cloud/fault_injector.h"
#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/manage_activity_reward_dialog.h"
#include "ui/activities/dialogs/template_dialog.h"
#include "widgets/fields/markdown_form_field_new.h"

#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;

// Builds the prefixed id under which a family member appears in linkedSmartIds; the account entry
// uses "acc_" instead.
QString smart(const QString& id)
{
    return QStringLiteral("avat_") + id;
}

// Makes a template in memory and writes nothing to the store, so storedTemplates() stays 0 until
// something is saved. An empty id becomes no id at all, which is how the tests get an unsaved
// template. The linked ids hold one account entry and one kid, so a test can tell which of the two
// survives.
ActivityTemplate stored(const QString& id, bool withCalendar)
{
    ActivityTemplate::Fields fields;
    fields.templateInstance
        = ActivityInstance(ActivityInstance::Fields { .name = QStringLiteral("Walk the dog") });
    fields.reward = ActivityReward(0, 2, 0, 10);
    fields.linkedSmartIds = { QStringLiteral("acc_") + PinFamily::account, smart(PinFamily::kid) };
    fields.tags = { QStringLiteral("chore") };
    if (withCalendar)
        fields.calendars = { Calendar::instance(
            RecurrenceType::DAILY, Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs)) };
    return ActivityTemplate(id.isEmpty() ? std::nullopt : std::optional<QString>(id), fields);
}

} // namespace

// The template editor: sections by role, actions, save and delete outcomes, duplicate and
// create-activity hand-overs.
class TestTemplateDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    // The test deletes the dialog itself in cleanup(); the pointer turns null if the dialog has
    // been destroyed before that.
    QPointer<TemplateDialog> dialog_;
    // The outer level tells whether closedWith was emitted, the inner one what it carried: true
    // after a save, empty after the hand-over to a new activity.
    std::optional<std::optional<bool>> result_;

    // Must come before open(), which uses rig_. The super admin flag is published here so that it
    // is already set when the dialog is built.
    void start(bool asParent = true, bool superAdmin = false)
    {
        rig_ = std::make_unique<Rig>();
        rig_->start(asParent);
        if (superAdmin)
            rig_->pins.holder().publishIsSuperAdmin(true);
    }
    // Returns null if the dialog does not finish initialising, so callers wrap the call in
    // QVERIFY. The signal is connected before the dialog is shown, so an early close would be
    // recorded too.
    TemplateDialog* open(const ActivityTemplate& activityTemplate)
    {
        dialog_ = new TemplateDialog(*rig_->editors, activityTemplate);
        connect(dialog_, &TemplateDialog::closedWith, this,
            [this](std::optional<bool> closed) { result_ = closed; });
        rig_->show(dialog_, 620);
        if (!rig_->settle([this] { return dialog_->initialised(); }))
            return nullptr;
        testing::WidgetTestWindow::settle();
        return dialog_;
    }
    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    // Counts what is really in the store under the account, independent of the dialog's own state.
    qsizetype storedTemplates() const
    {
        return rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("activity_templates"))).size();
    }

private Q_SLOTS:
    void cleanup()
    {
        // The dialog was built on rig_->editors, so it has to be deleted while the rig still
        // exists.
        delete dialog_;
        // Sheets and popups opened from the editor go before the services they read.
        testing::WidgetTestWindow::settle();
        result_.reset();
        rig_.reset();
    }

    // The schedule button needs both a saved template and a calendar: the new one has a calendar
    // but no id, the third row an id but no calendar, and neither shows it. A child still sees the
    // name, the rewards and the schedule, but not the description, bonus, checklist, tags or
    // auto-approval. The localisation key is expected for the super admin and absent in the first
    // two manager rows.
    void sectionsByRole_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<bool>("superAdmin");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QString name = QStringLiteral("tid_template_dialog_template_name");
        const QString description = QStringLiteral("tid_template_dialog_template_description");
        const QString available = QStringLiteral("page_template::available_to");
        const QString key = QStringLiteral("super_admin::localisation_name");
        QTest::newRow("manager, new")
            << true << false << false << true
            << QStringList { name, description, available, "btn-add-rewards", "tid_no_bonus", "tid_checklist",
                   "tid_tags", "tid_auto_approved_task" }
            << QStringList { "btn-manage-schedule", key };
        QTest::newRow("manager, saved with a calendar")
            << true << false << true << true << QStringList { "btn-manage-schedule", "tid_tags" }
            << QStringList { key };
        QTest::newRow("manager, saved without")
            << true << false << true << false << QStringList { "tid_tags" }
            << QStringList { "btn-manage-schedule" };
        QTest::newRow("child, saved")
            << false << false << true << true
            << QStringList { name, available, "btn-add-rewards", "btn-manage-schedule" }
            << QStringList { description, "tid_no_bonus", "tid_checklist", "tid_tags",
                   "tid_auto_approved_task" };
        QTest::newRow("super admin") << true << true << true << false << QStringList { key, name }
                                     << QStringList {};
    }
    void sectionsByRole()
    {
        QFETCH(bool, parent);
        QFETCH(bool, superAdmin);
        QFETCH(bool, saved);
        QFETCH(bool, calendar);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        start(parent, superAdmin);
        // An empty id makes stored() return a template without one, which stands for the unsaved
        // case.
        QVERIFY(open(stored(saved ? QStringLiteral("t1") : QString(), calendar)));
        for (const QString& id : shown)
            QVERIFY2(find(id), qPrintable(id));
        for (const QString& id : hidden)
            QVERIFY2(!find(id), qPrintable(id));
    }

    // The list comparison fixes the order as well as the content: delete, duplicate, create
    // activity.
    void actionsInOrder()
    {
        start();
        QVERIFY(open(stored(QStringLiteral("t1"), false)));
        QCOMPARE(dialog_->actionLabels(),
            (QStringList { LocKey(QStringLiteral("global"), QStringLiteral("delete")).text(),
                LocKey(QStringLiteral("global"), QStringLiteral("duplicate")).text(),
                LocKey(QStringLiteral("page_template"), QStringLiteral("create_activity_from_template"))
                    .text() }));
    }

    void aChildGetsTheLearningCard()
    {
        start(false);
        QVERIFY(open(stored(QStringLiteral("t1"), false)));
        const QStringList labels = dialog_->actionLabels();
        // Also guards labels.first() below, which must not be called on an empty list.
        QCOMPARE(labels.size(), 1);
        // The widget name of an action is built from its translated label, so it is derived here
        // and not written out.
        QWidget* action = find(QStringLiteral("bar_right_side_action_") + labels.first());
        QVERIFY(action);
        testing::WidgetTestWindow::click(action);
        QCOMPARE(rig_->openers.calls,
            QStringList { QStringLiteral("StepsWidget cardId=2.1.1.1 startStep=0 status=ACTIVE") });
    }

    // The given list replaces the linked ids completely. Second kid, kid, second kid becomes
    // second kid, kid: the repeat is dropped, the first position counts, and the account entry
    // from stored() is gone.
    void assigneesAreRewrittenWhole()
    {
        start();
        QVERIFY(open(stored(QStringLiteral("t1"), false)));
        dialog_->setAssignees(
            { PinFamily::secondKidAvatar(), PinFamily::kidAvatar(), PinFamily::secondKidAvatar() });
        QCOMPARE(dialog_->workingCopy().linkedSmartIds(),
            (QStringList { smart(PinFamily::secondKid), smart(PinFamily::kid) }));
    }

    void anUnsavedRewardMapsToNameAndAmounts()
    {
        start();
        QVERIFY(open(stored(QString(), false)));
        bool done = false;
        // The continuation runs once the whole reward flow has ended, so done marks the moment
        // when the working copy may be read.
        dialog_->onPressedManageReward().then([&done] { done = true; });
        testing::WidgetTestWindow::settle();
        auto* chooser = rig_->pins.window->find<ManageActivityRewardDialog>(
            QStringLiteral("ManageActivityRewardDialog"));
        QVERIFY(chooser);
        // The chooser loads on its own after it appears; a reward is chosen only once it reports
        // that it is initialised.
        QVERIFY(rig_->settle([chooser] { return chooser->initialised(); }));
        // The reward has no id, so the template keeps no rewardId and takes the name and amounts
        // instead: 7 arrives as tokens and 4 as gems.
        chooser->chooseReward(Reward(std::nullopt, 4, QStringLiteral("Stars"), 7));
        chooser->onPressedSaveReward().then([](const Outcome<void>&) {});
        QVERIFY(rig_->settle([&done] { return done; }));
        const ActivityTemplate& t = dialog_->workingCopy();
        QCOMPARE(t.fields().rewardId, std::optional<QString>());
        QCOMPARE(t.fields().rewardName, std::optional<QString>(QStringLiteral("Stars")));
        QCOMPARE(t.reward()->tokens(), 7.0);
        QCOMPARE(t.reward()->gems(), 4.0);
    }

    void clearingTheNameRefillsTheLocalisedOne()
    {
        start();
        const QString key = QStringLiteral("activity_templates::walk_dog");
        ActivityTemplate t = stored(QStringLiteral("t1"), false);
        // The nested copyWith changes the localised name key alone and keeps the rest of the
        // template from stored().
        t = t.copyWith({ .templateInstance = t.templateInstance().copyWith({ .localizedName = key }) });
        QVERIFY(open(t));
        // The working copy and the field part ways here: the stored name becomes empty, while the
        // field shows the text behind the localised key.
        dialog_->setName(QString());
        QCOMPARE(dialog_->workingCopy().templateInstance().name(), QString());
        auto* field = rig_->pins.window->find<MarkdownFormFieldNew>(
            QStringLiteral("tid_template_dialog_template_name"));
        QVERIFY(field);
        QCOMPARE(field->text(), LocKey::fromMapKey(key).text());
    }

    void createActivityHandsOverAfterAHundredMilliseconds()
    {
        start();
        QVERIFY(open(stored(QStringLiteral("t1"), true)));
        // This edit is never saved, so finding it in the activity shows that the activity is built
        // from the working copy and not from the stored template.
        dialog_->setName(QStringLiteral("Walk the dog twice"));
        const Activity made = dialog_->activityFromTemplate();
        QCOMPARE(made.instance().name(), QStringLiteral("Walk the dog twice"));
        QCOMPARE(made.fields().parentActivityTemplate, std::optional<QString>(QStringLiteral("t1")));
        QVERIFY(made.fields().copyFromActivityTemplate);
        // Of the two linked ids only the kid is carried over; the account entry is left out.
        QCOMPARE(made.belongSmartIds(), QStringList { smart(PinFamily::kid) });
        QCOMPARE(made.fields().calendars.size(), 1);
        QVERIFY(!made.id());
        dialog_->createActivityFromTemplate();
        QVERIFY(result_);
        // The editor closes at once and without a value, before the new dialog exists.
        QVERIFY(!*result_);
        // Checks both sides of the delay: one millisecond short of handOverMs nothing has opened,
        // and the last millisecond brings the dialog.
        rig_->clock().advance(TemplateDialog::handOverMs - 1);
        testing::WidgetTestWindow::settle();
        QVERIFY(!find(QStringLiteral("ActivityDialog")));
        rig_->clock().advance(1);
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("ActivityDialog")) != nullptr; }));
        // The template was never put into the store, so 0 shows that the hand-over did not write
        // it.
        QCOMPARE(storedTemplates(), 0);
    }

    void duplicateOpensAnUnsavedCopy()
    {
        start();
        QVERIFY(open(stored(QStringLiteral("t1"), true)));
        // The copy loses its id but keeps its tags, and its name gets the translated word for a
        // copy in brackets.
        const ActivityTemplate copy = dialog_->duplicated();
        QVERIFY(!copy.id());
        QCOMPARE(copy.templateInstance().name(),
            QStringLiteral("Walk the dog (") + LocKey(QStringLiteral("global"), QStringLiteral("copy")).text()
                + QLatin1Char(')'));
        QCOMPARE(copy.fields().tags, QStringList { QStringLiteral("chore") });
        dialog_->onDuplicateTemplate();
        // The toast is expected immediately, whereas the new editor is awaited only after the
        // clock has passed handOverMs.
        QVERIFY(
            rig_->toasts.shown.join(QLatin1Char('\n')).contains(QStringLiteral("catalog_item_duplicated")));
        rig_->clock().advance(TemplateDialog::handOverMs);
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("TemplateDialog")) != nullptr; }));
        QCOMPARE(storedTemplates(), 0);
    }

    void aFailedSaveKeepsTheEditor()
    {
        start();
        QVERIFY(open(stored(QString(), false)));
        // Plans a failure for the next write under this path; it is used up by the first click, so
        // the second click can succeed.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            Rig::accountPath(QStringLiteral("activity_templates")), QStringLiteral("unavailable"));
        QWidget* save = find(QStringLiteral("tid_template_dialog_dialog_submit"));
        QVERIFY(save);
        testing::WidgetTestWindow::click(save);
        // Waits until the planned fault has been consumed. Without this, the check for an empty
        // result_ could pass simply because the write had not happened yet.
        QVERIFY(rig_->settle([this] { return !rig_->faults().hasPlanned(); }));
        testing::WidgetTestWindow::settle();
        QVERIFY(!result_);
        QCOMPARE(storedTemplates(), 0);
        // The same button is clicked again, so a failed save must leave it in place and usable.
        testing::WidgetTestWindow::click(save);
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(*result_, std::optional<bool>(true));
        QCOMPARE(storedTemplates(), 1);
    }

    void aFailedDeleteKeepsTheConfirmation()
    {
        start();
        const ActivityTemplate t = stored(QStringLiteral("t1"), false);
        // The template has to be in the store first, otherwise the count could not show the
        // difference between a failed and a completed delete.
        rig_->putInAccount(QStringLiteral("activity_templates/t1"), t.forRequest());
        QVERIFY(open(t));
        // A delete counts as a write for the injector, so the same kind of fault stops it.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            Rig::accountPath(QStringLiteral("activity_templates")), QStringLiteral("unavailable"));
        dialog_->onDeleteTemplate();
        testing::WidgetTestWindow::settle();
        // This is the button of the confirmation; the editor's own submit button has a different
        // id.
        QWidget* submit = find(QStringLiteral("tid_dialog_submit"));
        QVERIFY(submit);
        testing::WidgetTestWindow::click(submit);
        QVERIFY(rig_->settle([this] { return !rig_->faults().hasPlanned(); }));
        testing::WidgetTestWindow::settle();
        QVERIFY(!result_);
        QCOMPARE(storedTemplates(), 1);
        // The confirmation must survive the failure so that the delete can be tried again from it.
        // The button is looked up afresh for the second click, and only then does the count drop
        // from 1 to 0.
        QVERIFY(find(QStringLiteral("tid_dialog_submit")));
        testing::WidgetTestWindow::click(find(QStringLiteral("tid_dialog_submit")));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(storedTemplates(), 0);
    }
};

QTEST_MAIN(TestTemplateDialog)
#include "test_template_dialog.moc"
