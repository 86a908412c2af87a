/*
 * Puts templates and activities into a rig-hosted hub, opens the new-activity chooser on it and
 * checks which templates it offers, what activity each choice produces and which stream listeners
 * it leaves behind. A test first calls start(), which waits until the hub's stream holds the four
 * base templates, then adds its own data, and only then opens the chooser, because an open chooser
 * keeps the list it began with. Expected names go through hubOrder(), so a test says which
 * templates appear and the stream supplies their order. The dialog is built on the rig's editors,
 * so the rig is released last.
 */
#include "hub/selected_dependencies_service.h"
#include "model/activity_template.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/create_activity_dialog.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/blurred_popup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;

// The form in which a template or an activity names one child. An account-wide link uses the
// prefix "acc_" instead, as the Cook template in start() does.
QString smart(const QString& avatarId)
{
    return QStringLiteral("avat_") + avatarId;
}

QStringList namesOf(const QList<ActivityTemplate>& templates)
{
    QStringList names;
    for (const ActivityTemplate& t : templates)
        names.append(t.templateInstance().displayName());
    return names;
}

} // namespace

// The parent's new-activity chooser: what it offers and in which order, the activity a template
// or the blank button becomes, and its one-time listeners.
class TestCreateActivityDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    // Turns null when the dialog is destroyed, so the delete in cleanup() does nothing after a
    // test has deleted the dialog itself.
    QPointer<CreateActivityDialog> dialog_;
    // Set by the closed() signal that open() connects. Dialogs that a test constructs directly
    // leave it false.
    bool closed_ = false;

    // Sets up one template for each kind of link: Read for the first child, Swim for the second,
    // Cook for the whole account and Walk with no link. asParent picks the role the rig starts in,
    // which decides what the chooser shows.
    void start(bool asParent = true)
    {
        rig_ = std::make_unique<Rig>();
        rig_->putTemplate(QStringLiteral("t-kid"), QStringLiteral("Read"), { smart(PinFamily::kid) });
        rig_->putTemplate(QStringLiteral("t-other"), QStringLiteral("Swim"), { smart(PinFamily::secondKid) });
        rig_->putTemplate(
            QStringLiteral("t-acc"), QStringLiteral("Cook"), { QStringLiteral("acc_") + PinFamily::account });
        rig_->putTemplate(QStringLiteral("t-none"), QStringLiteral("Walk"));
        rig_->start(asParent);
        // A stream without a value counts as an empty list here, so the wait goes on until all
        // four templates have arrived. Opening earlier could freeze an incomplete list in the
        // chooser.
        QVERIFY(rig_->settle([this] {
            return rig_->hub()
                       .streams()
                       .listOfActivityTemplates.currentValue()
                       .value_or(QList<ActivityTemplate> {})
                       .size()
                == 4;
        }));
    }
    // Gives null when the templates or the recent use do not arrive in time, which the callers'
    // QVERIFY(open()) turns into a failure. Without an avatarId the chooser is opened for no
    // particular child.
    CreateActivityDialog* open(std::optional<QString> avatarId = std::nullopt)
    {
        dialog_ = new CreateActivityDialog(*rig_->editors, std::move(avatarId));
        connect(dialog_, &CreateActivityDialog::closed, this, [this] { closed_ = true; });
        rig_->show(dialog_, 620);
        // Both are awaited because the order of the shown list depends on recent use as well as on
        // the templates.
        if (!rig_->settle([this] { return dialog_->showsTemplates() && dialog_->hasRecentUse(); }))
            return nullptr;
        testing::WidgetTestWindow::settle();
        return dialog_;
    }
    QStringList shownNames() const { return namesOf(dialog_->shownTemplates()); }
    // The hub's order of these names.
    QStringList hubOrder(const QStringList& names) const
    {
        QStringList ordered;
        for (const ActivityTemplate& t :
            rig_->hub().streams().listOfActivityTemplates.currentValue().value_or(
                QList<ActivityTemplate> {})) {
            // The stream drives the loop, so a name it lacks is left out and the order of the
            // argument does not matter. An empty argument gives an empty list, which is what the
            // "nothing found" search row expects.
            if (names.contains(t.templateInstance().displayName()))
                ordered.append(t.templateInstance().displayName());
        }
        return ordered;
    }
    // Enters the search key by key after clearing the old text, so leading and repeated spaces
    // reach the field just as a user would type them.
    void type(const QString& text)
    {
        QLineEdit* edit = dialog_->searchField()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
        testing::WidgetTestWindow::settle();
    }
    // Stores an activity as if it had been made from templateId by the given user, which is what
    // counts as use of a template. The time is taken back from the rig's fixed present: 60 minutes
    // ago is defaultNowMs - 3,600,000 ms. The name "x" plays no part in the order.
    void putCreated(const QString& id, const QString& templateId, qint64 minutesAgo, const QString& by)
    {
        Activity::Fields fields = Rig::activity(id, QStringLiteral("x")).fields();
        fields.parentActivityTemplate = templateId;
        fields.createdBy = by;
        fields.createdAt
            = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - minutesAgo * 60'000);
        rig_->putActivity(Activity(id, fields));
    }

private Q_SLOTS:
    // The dialog goes first and the pending events run while the rig still exists; only then is
    // the rig released. closed_ is cleared because the same test object serves every test
    // function.
    void cleanup()
    {
        delete dialog_;
        testing::WidgetTestWindow::settle();
        closed_ = false;
        rig_.reset();
    }

    void visibilityFollowsTheRole_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a parent sees every template")
            << true << QStringList { "Read", "Swim", "Cook", "Walk" };
        // Swim is the one missing, since its only link is to the second child.
        QTest::newRow("a child sees its own, the account's and unlinked ones")
            << false << QStringList { "Read", "Cook", "Walk" };
    }
    void visibilityFollowsTheRole()
    {
        QFETCH(bool, parent);
        QFETCH(QStringList, shown);
        start(parent);
        QVERIFY(open());
        // No activity has been put in, so no template counts as recently used and the whole list
        // keeps the hub's order.
        QCOMPARE(shownNames(), hubOrder(shown));
    }

    // Used templates lead the list, sorted by their latest use with the oldest of these first.
    // Read was last used 120 minutes ago and Walk 60, so Read precedes Walk.
    void recentlyUsedComeFirstEarliestFirst()
    {
        start();
        // Walk used an hour ago (and earlier), Read two hours ago; by the child: not counted.
        putCreated(QStringLiteral("a1"), QStringLiteral("t-none"), 60, PinFamily::parent);
        // The older use must not count: if Walk were placed by its 300 minutes, it would come
        // before Read at 120.
        putCreated(QStringLiteral("a2"), QStringLiteral("t-none"), 300, PinFamily::parent);
        putCreated(QStringLiteral("a3"), QStringLiteral("t-kid"), 120, PinFamily::parent);
        // The most recent use of all, but made by the child, so Cook stays among the unused
        // templates.
        putCreated(QStringLiteral("a4"), QStringLiteral("t-acc"), 10, PinFamily::kid);
        QVERIFY(open());
        QVERIFY(rig_->settle([this] { return shownNames().mid(0, 2) == QStringList { "Read", "Walk" }; }));
        // The unused ones after, in the catalogue's order.
        QCOMPARE(shownNames().mid(2), hubOrder({ "Swim", "Cook" }));
    }

    // The filter takes the search untrimmed, while the button judges whether there is any visible
    // text. Two spaces therefore still narrow the list to the one name that contains them, "Read
    // aloud", but the button offers a new activity as if nothing had been typed. A search without
    // a match keeps the button that adds an activity for the typed text.
    void searchIsTakenAsTyped_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("button");
        QTest::newRow("case-insensitive part")
            << "rEA" << QStringList { "Read", "Read  aloud" } << "page_activity::add_activity_for";
        QTest::newRow("two spaces") << "  " << QStringList { "Read  aloud" }
                                    << "page_activity::add_activity_new";
        QTest::newRow("nothing found") << "zzz" << QStringList {} << "page_activity::add_activity_for";
    }
    void searchIsTakenAsTyped()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QFETCH(QString, button);
        start();
        rig_->putTemplate(QStringLiteral("t-two"), QStringLiteral("Read  aloud"));
        // The fifth template is added after start() has waited for four, so it needs its own wait
        // before the chooser opens.
        QVERIFY(rig_->settle([this] {
            return rig_->hub()
                       .streams()
                       .listOfActivityTemplates.currentValue()
                       .value_or(QList<ActivityTemplate> {})
                       .size()
                == 5;
        }));
        QVERIFY(open());
        type(search);
        QCOMPARE(shownNames(), hubOrder(shown));
        QCOMPARE(dialog_->addButton()->label()->text(), button);
        // The message has to be there exactly when the list is empty, so one comparison covers
        // both its presence and its absence.
        QCOMPARE(rig_->pins.window->find(QStringLiteral("page_activity::nothing_found")) != nullptr,
            shown.isEmpty());
    }

    // Numbering starts at 2 and goes on until the name is free among the child's activities: with
    // "Read" and "Read 2" present, the new one becomes "Read 3".
    void aTemplateNameIsMadeUniqueForTheChildsDay_data()
    {
        QTest::addColumn<QStringList>("today");
        QTest::addColumn<QString>("name");
        QTest::newRow("free") << QStringList {} << "Read";
        QTest::newRow("taken") << QStringList { "Read" } << "Read 2";
        QTest::newRow("taken twice") << QStringList { "Read", "Read 2" } << "Read 3";
    }
    void aTemplateNameIsMadeUniqueForTheChildsDay()
    {
        QFETCH(QStringList, today);
        QFETCH(QString, name);
        start();
        for (qsizetype i = 0; i < today.size(); ++i)
            rig_->putActivity(Rig::activity(QStringLiteral("d") + QString::number(i), today.at(i)));
        // The names must have reached the child's current activities before the dialog opens, as
        // they are what the new name is checked against. For the "free" row the expected size is
        // 0.
        QVERIFY(rig_->settle(
            [&] { return rig_->hub().currentActivities(PinFamily::kid).size() == today.size(); }));
        QVERIFY(open(PinFamily::kid));
        // Read's position in the hub's order serves as its index in the shown list. That works
        // because a parent sees all four templates and they stand in the hub's order here.
        const ActivityTemplate read
            = dialog_->shownTemplates().at(hubOrder({ "Read", "Swim", "Cook", "Walk" }).indexOf("Read"));
        const Activity made = dialog_->activityFrom(read);
        QCOMPARE(made.instance().displayName(), name);
        // The activity has no id yet, although its creator and creation time are already filled
        // in. A blank activity, by contrast, has no creation time.
        QVERIFY(!made.id());
        QCOMPARE(made.belongSmartIds(), QStringList { smart(PinFamily::kid) });
        QCOMPARE(made.fields().parentActivityTemplate, std::optional<QString>(QStringLiteral("t-kid")));
        QVERIFY(made.fields().copyFromActivityTemplate);
        QCOMPARE(made.fields().createdBy, std::optional<QString>(PinFamily::parent));
        QCOMPARE(made.fields().createdAt, std::optional<Timestamp>(rig_->services->time.now()));
    }

    // When no child was chosen, the template's own links decide whom the activity belongs to.
    // Garden names two children and yields two ids; Cook is linked only to the account, which
    // names no child, and yields none.
    void withoutAChildATemplateGoesToItsLinkedChildren()
    {
        start();
        rig_->putTemplate(QStringLiteral("t-both"), QStringLiteral("Garden"),
            { smart(PinFamily::kid), smart(PinFamily::secondKid) });
        QVERIFY(rig_->settle([this] {
            return rig_->hub()
                       .streams()
                       .listOfActivityTemplates.currentValue()
                       .value_or(QList<ActivityTemplate> {})
                       .size()
                == 5;
        }));
        QVERIFY(open());
        for (const ActivityTemplate& t : dialog_->shownTemplates()) {
            const Activity made = dialog_->activityFrom(t);
            if (t.id() == QStringLiteral("t-both"))
                QCOMPARE(made.belongSmartIds().size(), 2);
            if (t.id() == QStringLiteral("t-acc"))
                QVERIFY(made.belongSmartIds().isEmpty());
        }
    }

    // The search text becomes the name untouched, leading space included. The rest are defaults:
    // multiply of 1, status due and no id or creation time. The chosen child appears both in
    // belongSmartIds() and, by name, in the avatar map.
    void aBlankActivityTakesTheSearchAsTyped()
    {
        start();
        QVERIFY(open(PinFamily::kid));
        type(QStringLiteral(" Water plants"));
        const Activity blank = dialog_->blankActivity();
        QCOMPARE(blank.instance().name(), QStringLiteral(" Water plants"));
        QCOMPARE(blank.instance().multiply(), 1);
        QVERIFY(!blank.id());
        QVERIFY(!blank.fields().createdAt);
        QCOMPARE(blank.status(), ActivityStatusEnum::due);
        QCOMPARE(blank.belongSmartIds(), QStringList { smart(PinFamily::kid) });
        QCOMPARE(blank.fields().avatarMap.value(PinFamily::kid).toString(), QStringLiteral("Sam"));
        // A fresh time-based id that names no template.
        const QString family = blank.fields().parentActivityTemplate.value_or(QString());
        // A UUID in text form has 36 characters, grouped 8-4-4-4-12 with hyphens. The version
        // digit opens the third group, at index 8 + 1 + 4 + 1 = 14, and '1' marks the time-based
        // kind.
        QCOMPARE(family.size(), 36);
        QCOMPARE(family.at(14), QLatin1Char('1'));
        QCOMPARE(dialog_->addButton()->label()->text(), QStringLiteral("page_activity::add_activity_for"));
    }

    // Choosing a template opens the editor while the chooser stays open behind it. The chooser
    // closes only after the editor has, even when nothing was saved.
    void theChooserClosesWhenTheEditorCloses()
    {
        start();
        QVERIFY(open());
        QWidget* first = rig_->pins.window->find(QStringLiteral("tid_activity_dialog_template_item_0"));
        QVERIFY(first);
        testing::WidgetTestWindow::click(first);
        ActivityDialog* editor = nullptr;
        // The editor may appear some turns after the click, so the search for it is repeated and
        // the lambda leaves the found pointer in the captured variable.
        QVERIFY(rig_->settle([&] {
            editor = rig_->pins.window->window()->findChild<ActivityDialog*>();
            return editor != nullptr;
        }));
        QCOMPARE(editor->given().fields().parentActivityTemplate, dialog_->shownTemplates().first().id());
        QVERIFY(!closed_);
        // Closed without saving: the chooser closes too.
        BlurredPopup::close(editor);
        QVERIFY(rig_->settle([this] { return closed_; }));
    }

    void theListsAreTakenOnceAndTheListenersWithdrawn()
    {
        start();
        HubStreams& streams = rig_->hub().streams();
        // The baseline is taken before any chooser exists, so one-time listeners that others have
        // queued do not disturb the comparison.
        const qsizetype templateListeners = streams.listOfActivityTemplates.oneTimeListenerCount();
        // An unknown child keeps the chooser waiting: its lists are taken, the filter waits.
        dialog_ = new CreateActivityDialog(*rig_->editors, QStringLiteral("nobody"));
        rig_->show(dialog_, 620);
        QVERIFY(rig_->settle([this] { return dialog_->initialised(); }));
        testing::WidgetTestWindow::settle();
        QVERIFY(!dialog_->showsTemplates());
        // Back at the baseline while the dialog is still open: the one-time listener was used up
        // when the list was delivered, not removed by the destructor.
        QCOMPARE(streams.listOfActivityTemplates.oneTimeListenerCount(), templateListeners);
        delete dialog_;
        // A chooser disposed before its lists arrived withdraws the queued listeners.
        const std::optional<QList<Avatar>> avatars = streams.listOfAvatars.currentValue();
        // With its value taken away, the stream has nothing to deliver, so the next chooser's
        // one-time listener stays queued and can be counted.
        streams.listOfAvatars.add(std::nullopt);
        const qsizetype avatarListeners = streams.listOfAvatars.oneTimeListenerCount();
        // On the same page, beside the first's place.
        dialog_ = new CreateActivityDialog(*rig_->editors, std::nullopt, rig_->pins.window->page());
        dialog_->show();
        QVERIFY(rig_->settle([this] { return dialog_->initialised(); }));
        QCOMPARE(streams.listOfAvatars.oneTimeListenerCount(), avatarListeners + 1);
        delete dialog_;
        // Deletion alone must bring the count back, since the avatars have not been delivered yet.
        // The saved list is restored only after this check.
        QCOMPARE(streams.listOfAvatars.oneTimeListenerCount(), avatarListeners);
        streams.listOfAvatars.add(avatars);
    }

    // The chooser works on the catalogue as it was when it opened. The test waits until the hub
    // itself holds five templates and then lets pending events run, so an unchanged list cannot be
    // explained by a delivery still on its way.
    void laterCatalogueChangesDoNotReachAnOpenChooser()
    {
        start();
        QVERIFY(open());
        const QStringList before = shownNames();
        rig_->putTemplate(QStringLiteral("t-new"), QStringLiteral("Bake"));
        QVERIFY(rig_->settle([this] {
            return rig_->hub()
                       .streams()
                       .listOfActivityTemplates.currentValue()
                       .value_or(QList<ActivityTemplate> {})
                       .size()
                == 5;
        }));
        testing::WidgetTestWindow::settle();
        QCOMPARE(shownNames(), before);
    }
};

// The macro supplies main(), so this file builds into a test program of its own. The generated moc
// source is included below because the Q_OBJECT class is defined in a .cpp file and not in a
// header.
QTEST_MAIN(TestCreateActivityDialog)
#include "test_create_activity_dialog.moc"
