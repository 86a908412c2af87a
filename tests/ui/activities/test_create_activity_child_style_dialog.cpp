/*
 * Drives a real dialog inside a test window, against a rig that holds an in-memory hub, a store
 * and a fault injector. A test first calls start(), which seeds four templates and one avatar and
 * waits for the hub streams to carry them, and then open(), which shows the dialog and waits for
 * its grid. From there it clicks widgets by object name and checks three outcomes: the dialog's
 * candidates, the value it closed with, and the activities written to the store. The rig, the
 * dialog pointer and the recorded result are shared members, so cleanup() clears them after each
 * run, including each data row.
 */
#include "foundation/custom_date_range.h"
#include "foundation/date_selection_type.h"
#include "foundation/log_service.h"
#include "hub/selected_dependencies_service.h"
#include "model/activity_template.h"
#include "services/activity_service.h"
#include "support/services/fake_selected_ids.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "ui/activities/dialogs/create_activity_child_style_dialog.h"
#include "ui/activities/dialogs/mobile_preview_activity.h"
#include "widgets/activity/activity_picture.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/layout/lazy_card_grid.h"
#include "widgets/text/markdown_one_line.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;
using QuickFilter = CreateActivityChildStyleDialog::QuickFilter;

// Builds the id form that templates and activities use to name an avatar; the account form used in
// start() has the prefix "acc_" instead.
QString smart(const QString& avatarId)
{
    return QStringLiteral("avat_") + avatarId;
}

// Sorted, so comparisons do not depend on the grid's order. Expected lists therefore have to be
// written alphabetically, such as Cook, Read, Walk.
QStringList namesOf(const QList<Activity>& activities)
{
    QStringList names;
    for (const Activity& activity : activities)
        names.append(activity.instance().displayName());
    names.sort();
    return names;
}

} // namespace

// The child's request dialog: the candidates it offers, its filters and grid, and what its
// two card actions and the new-item tile write.
class TestCreateActivityChildStyleDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    // Becomes null when the dialog is destroyed, so a test may delete the dialog itself and
    // cleanup() can still delete this pointer without harm.
    QPointer<CreateActivityChildStyleDialog> dialog_;
    // Two layers: the outer optional is set once the dialog has reported closing, and the inner
    // one holds the value it closed with, if there was one. An empty outer layer means the dialog
    // is still open.
    std::optional<std::optional<QVariant>> result_;

    // The four templates cover the cases the filters tell apart. Read belongs to the kid and is
    // the tokens match with its 10, Cook belongs to the account and is the gems match with its 3,
    // Swim belongs to another kid, and Walk names nobody and carries neither amount.
    void start(bool asParent = false, bool customActivities = false)
    {
        rig_ = std::make_unique<Rig>();
        rig_->putTemplate(QStringLiteral("t-kid"), QStringLiteral("Read"), { smart(PinFamily::kid) }, 10, 0);
        rig_->putTemplate(QStringLiteral("t-other"), QStringLiteral("Swim"), { smart(PinFamily::secondKid) });
        rig_->putTemplate(QStringLiteral("t-acc"), QStringLiteral("Cook"),
            { QStringLiteral("acc_") + PinFamily::account }, 0, 3);
        rig_->putTemplate(QStringLiteral("t-none"), QStringLiteral("Walk"), {}, std::nullopt, std::nullopt);
        rig_->start(asParent);
        // Children may make their own activities unless told otherwise.
        DocumentMap kid = PinFamily::kidAvatar().forRequest();
        kid.insert(QStringLiteral("allowCreateCustomActivities"), customActivities);
        rig_->putInAccount(QStringLiteral("avatars/") + PinFamily::kid, kid);
        // The dialog reads these streams, so the test may go on only when they show all four
        // templates and the kid's flag as requested. A template added to the seed above must also
        // change the 4 here, or this wait fails.
        QVERIFY(rig_->settle([this, customActivities] {
            const HubStreams& streams = rig_->hub().streams();
            bool allowed = false;
            for (const Avatar& avatar : streams.listOfAvatars.currentValue().value_or(QList<Avatar> {}))
                allowed = allowed || (avatar.id() == PinFamily::kid && avatar.allowCreateCustomActivities());
            return streams.listOfActivityTemplates.currentValue().value_or(QList<ActivityTemplate> {}).size()
                == 4
                && allowed == customActivities;
        }));
    }
    // Returns null when the grid does not appear in time, which is why callers wrap it in QVERIFY.
    // Without an argument the rig's own editor services are used.
    CreateActivityChildStyleDialog* open(const ActivityEditorServices* services = nullptr)
    {
        dialog_ = new CreateActivityChildStyleDialog(services ? *services : *rig_->editors, PinFamily::kid);
        // Connected before the dialog is shown, so no closing can go unrecorded.
        connect(dialog_, &CreateActivityChildStyleDialog::closedWith, this,
            [this](const std::optional<QVariant>& result) { result_ = result; });
        rig_->show(dialog_, 620);
        if (!rig_->settle([this] { return dialog_->showsGrid(); }))
            return nullptr;
        testing::WidgetTestWindow::settle();
        return dialog_;
    }
    // Gives null for a name that is absent; tests also rely on this to prove that a widget is not
    // there.
    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
    }
    // Reads the store itself rather than a stream or the dialog, so it shows what was really
    // written. The id is taken from the document, not from its data.
    QList<Activity> storedActivities() const
    {
        QList<Activity> list;
        for (const DocumentSnapshot& document :
            rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("activities"))))
            list.append(Activity::fromDocumentSnapshot(document.id(), document.data()));
        return list;
    }

private Q_SLOTS:
    void cleanup()
    {
        // The dialog goes first because it was built on services the rig owns; the rig is released
        // last. Resetting the result keeps one run's closing value from satisfying a wait in the
        // next.
        delete dialog_;
        testing::WidgetTestWindow::settle();
        result_.reset();
        rig_.reset();
    }

    // A child sees templates for itself, for the account and for nobody, so Swim is left out. A
    // parent opening the same kid's dialog sees Swim as well.
    void candidatesFollowVisibilityAndTheQuickFilter_data()
    {
        QTest::addColumn<bool>("parent");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("child, all") << false << int(QuickFilter::ALL)
                                    << QStringList { "Cook", "Read", "Walk" };
        QTest::newRow("parent, all") << true << int(QuickFilter::ALL)
                                     << QStringList { "Cook", "Read", "Swim", "Walk" };
        QTest::newRow("child, tokens") << false << int(QuickFilter::TOKENS) << QStringList { "Read" };
        QTest::newRow("child, gems") << false << int(QuickFilter::GEMS) << QStringList { "Cook" };
    }
    void candidatesFollowVisibilityAndTheQuickFilter()
    {
        QFETCH(bool, parent);
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        start(parent);
        QVERIFY(open());
        QCOMPARE(dialog_->quickFilter(), QuickFilter::ALL);
        // Indexed by the filter's integer value, so this order has to match the enum: ALL, TOKENS,
        // GEMS.
        const QStringList pills { QStringLiteral("create_activity_all_label"),
            QStringLiteral("create_activity_tokens_label"), QStringLiteral("create_activity_gems_label") };
        auto* pill = rig_->pins.window->find<NumberedOutlinedButtonNew>(
            QStringLiteral("create_activity_child_style_dialog::") + pills.at(filter));
        QVERIFY(pill);
        testing::WidgetTestWindow::click(pill->tapArea());
        QCOMPARE(dialog_->quickFilter(), QuickFilter(filter));
        QCOMPARE(namesOf(dialog_->candidates()), shown);
        // Candidates are unsaved activities made out for the kid, whatever the template's own ids
        // were. Cook's template names the account and Walk's names nobody, yet both candidates
        // list only the kid, and none has an id yet.
        for (const Activity& candidate : dialog_->candidates()) {
            QCOMPARE(candidate.belongSmartIds(), QStringList { smart(PinFamily::kid) });
            QCOMPARE(candidate.fields().createdBy, std::optional<QString>(PinFamily::kid));
            QVERIFY(candidate.fields().copyFromActivityTemplate);
            QVERIFY(!candidate.id());
        }
    }

    // Nap's reward contains a 10 but its multiply is 0, so it is offered under ALL and dropped
    // under TOKENS.
    void tokensNeedAMultiplyAboveZero()
    {
        start();
        ActivityInstance::Fields instance;
        instance.name = QStringLiteral("Nap");
        instance.multiply = 0;
        ActivityTemplate::Fields fields;
        fields.templateInstance = ActivityInstance(instance);
        fields.reward = ActivityReward(0, 0, 0, 10);
        rig_->putInAccount(QStringLiteral("activity_templates/t-zero"),
            ActivityTemplate(QStringLiteral("t-zero"), fields).forRequest());
        QVERIFY(open());
        // Waits until Nap is among the candidates before filtering. Without this, its absence
        // under TOKENS could simply mean that the new template had not arrived.
        QVERIFY(
            rig_->settle([this] { return namesOf(dialog_->candidates()).contains(QStringLiteral("Nap")); }));
        dialog_->setQuickFilter(QuickFilter::TOKENS);
        QCOMPARE(namesOf(dialog_->candidates()), QStringList { "Read" });
    }

    void theNewItemTileComesFirstWithItsCaption()
    {
        start(false, true);
        QVERIFY(open());
        QVERIFY(dialog_->hasNewItemTile());
        // With the tile in place, cell 0 is the tile and the candidates start at cell 1. Three
        // candidates make four cells, so cell 3 begins the second row, if it has been built at
        // all.
        QWidget* tile = dialog_->grid()->cardAt(0);
        QVERIFY(tile);
        QCOMPARE(tile->objectName(), QStringLiteral("tid_create_activity_new_item"));
        // Three to a row: two candidates beside the tile.
        QVERIFY(dialog_->grid()->cardAt(1));
        QCOMPARE(dialog_->grid()->cardAt(1)->y(), tile->y());
        QVERIFY(dialog_->grid()->cardAt(3) == nullptr || dialog_->grid()->cardAt(3)->y() > tile->y());
        QCOMPARE(dialog_->tileCaption(), QString());
        QTest::keyClicks(dialog_->searchField()->lineEdit(), QStringLiteral("Wa"));
        testing::WidgetTestWindow::settle();
        QCOMPARE(dialog_->tileCaption(), QStringLiteral(" for \"Wa\""));
        QCOMPARE(namesOf(dialog_->candidates()), QStringList { "Walk" });
        // Without the flag and no candidates: nothing at all.
        QTest::keyClicks(dialog_->searchField()->lineEdit(), QStringLiteral("zzz"));
        // The keys are added to the text already there, so the search is now "Wazzz" and matches
        // no name. The one cell left is the tile, since this run allows custom activities.
        testing::WidgetTestWindow::settle();
        QCOMPARE(dialog_->grid()->cellCount(), 1);
    }

    // The tile lines up with the cards beside it: its square with their pictures, its
    // button with theirs, also while its caption is empty.
    void theNewItemTileLinesUpWithTheCards()
    {
        start(false, true);
        QVERIFY(open());
        QWidget* tile = dialog_->grid()->cardAt(0);
        QWidget* card = dialog_->grid()->cardAt(1);
        QVERIFY(tile && card);
        testing::WidgetTestWindow::settle();
        // Measures in the grid's coordinates, because the compared widgets have different parents
        // and their own y() values would not be comparable.
        const auto top = [this](QWidget* widget) { return widget->mapTo(dialog_->grid(), QPoint()).y(); };
        QWidget* square = tile->findChild<QWidget*>(QStringLiteral("tid_create_activity_new_tile"));
        auto* picture = card->findChild<ActivityPicture*>();
        QVERIFY(square && picture);
        QCOMPARE(top(square), top(picture));
        QCOMPARE(square->width(), picture->width());
        QCOMPARE(square->height(), picture->height());
        ProgressButton* add = tile->findChild<ProgressButton*>();
        ProgressButton* want = card->findChild<ProgressButton*>();
        QVERIFY(add && want);
        QCOMPARE(top(add), top(want));
    }

    // At 620, three cells of 174 take 522 and leave 98 for sides, gaps and rounding. At 96 nothing
    // remains for the cells, and the width stops at 1 instead of falling to zero or below.
    void cellWidthLeavesTheSidesAndGaps_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("width");
        QTest::newRow("620") << 620 << 174;
        QTest::newRow("narrow") << 96 << 1;
    }
    void cellWidthLeavesTheSidesAndGaps()
    {
        QFETCH(int, available);
        QFETCH(int, width);
        QCOMPARE(CreateActivityChildStyleDialog::cellWidthFor(available), width);
    }

    void iWantThisAddsOneActivityOnceWritten_data()
    {
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<bool>("fails");
        QTest::newRow("card") << false << false;
        QTest::newRow("preview") << true << false;
        QTest::newRow("failed write keeps the dialog") << false << true;
    }
    void iWantThisAddsOneActivityOnceWritten()
    {
        QFETCH(bool, fromPreview);
        QFETCH(bool, fails);
        start();
        QVERIFY(open());
        // Set up after the dialog is open and before the click, so the write caused by the button
        // is the one that fails.
        if (fails)
            rig_->faults().failNext(FaultInjector::Operation::Write,
                Rig::accountPath(QStringLiteral("activities")), QStringLiteral("unavailable"));
        if (fromPreview) {
            click(QStringLiteral("tid_activity_card_Read"));
            QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_i_have_done_this_Read")); }));
            // The dialog's own bar, no assignees, no title-row actions.
            QVERIFY(!find(QStringLiteral("tid_assignees")));
            QVERIFY(!find(QStringLiteral("bar_right_side_action_global::edit")));
        }
        // The preview's own button when it is open (the card's lies under it).
        auto* preview = rig_->pins.window->window()->findChild<MobilePreviewActivity*>();
        QWidget* want = preview ? preview->findChild<QWidget*>(QStringLiteral("tid_i_want_this_Read"))
                                : find(QStringLiteral("tid_i_want_this_Read"));
        QVERIFY(want);
        testing::WidgetTestWindow::click(want);
        if (fails) {
            // The error toast is awaited first, because an empty result and an empty store are
            // also true before the write has been tried.
            QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
            QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
            testing::WidgetTestWindow::settle();
            QVERIFY(!result_);
            QVERIFY(storedActivities().isEmpty());
            return;
        }
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        // The wait above shows that the dialog closed; this checks the inner optional, that it
        // closed with a value.
        QVERIFY(*result_);
        QCOMPARE((*result_)->value<Activity>().instance().displayName(), QStringLiteral("Read"));
        const QList<Activity> stored = storedActivities();
        QCOMPARE(stored.size(), 1);
        // Under an id the store made; as the candidate otherwise.
        QVERIFY(stored.first().id());
        QCOMPARE(
            stored.first().fields().parentActivityTemplate, std::optional<QString>(QStringLiteral("t-kid")));
        QCOMPARE(stored.first().status(), ActivityStatusEnum::due);
        // For the preview row this shows that the preview went away along with the dialog.
        QVERIFY(!find(QStringLiteral("tid_i_have_done_this_Read")));
    }

    // Unlike the other card action, this one writes only after the bonus chooser is confirmed, and
    // the stored activity is then no longer due.
    void iHaveDoneThisGoesThroughTheChooser()
    {
        start();
        QVERIFY(open());
        click(QStringLiteral("tid_activity_card_Read"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_i_have_done_this_Read")); }));
        click(QStringLiteral("tid_i_have_done_this_Read"));
        ChooseBonusesView* chooser = nullptr;
        QVERIFY(rig_->settle([&] {
            chooser = rig_->pins.window->window()->findChild<ChooseBonusesView*>();
            return chooser && chooser->showsChoice();
        }));
        // Dismissed: both stay, nothing written.
        click(QStringLiteral("choose_bonus_close"));
        testing::WidgetTestWindow::settle();
        QVERIFY(!result_);
        QVERIFY(storedActivities().isEmpty());
        // Pressing the same button again works only because dismissing the chooser left the
        // preview open.
        click(QStringLiteral("tid_i_have_done_this_Read"));
        // Visibility is checked this time, so a hidden chooser remaining from the first round is
        // not taken for the new one.
        QVERIFY(rig_->settle([&] {
            chooser = rig_->pins.window->window()->findChild<ChooseBonusesView*>();
            return chooser && chooser->isVisible() && chooser->showsChoice();
        }));
        click(QStringLiteral("tid_complete_with_selected_bonuses"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE((*result_)->value<Activity>().instance().displayName(), QStringLiteral("Read"));
        QCOMPARE(storedActivities().size(), 1);
        QVERIFY(storedActivities().first().status() != ActivityStatusEnum::due);
    }

    void aMissingRecentUseQueryStillShowsTheGrid()
    {
        start();
        // An activity service that follows no account yields no stream.
        FakeSelectedIds ids;
        ActivityService noAccount(rig_->pins.hub.provider, ids, LogService::instance(),
            rig_->pins.hub.clocked.time, rig_->pins.hub.calendars, *rig_->pins.hub.actions,
            *rig_->pins.hub.modeRules);
        // Confirms the premise: with these ids the query gives no stream, so the dialog opened
        // below really has to do without it.
        QVERIFY(!noAccount.activitiesCreatedBy(PinFamily::kid,
            *CustomDateRange::fromSelectionType(
                DateSelectionType::last_30_days, rig_->services->time.now())));
        ActivityDialogsServices dialogs = *rig_->services;
        // Everything but the activity service comes from the rig. Designated initialisers must
        // keep the order in which the struct declares its members.
        ActivityDialogsServices services { .hub = dialogs.hub,
            .holder = dialogs.holder,
            .time = dialogs.time,
            .activities = noAccount,
            .bonuses = dialogs.bonuses,
            .rewards = dialogs.rewards,
            .uuids = dialogs.uuids };
        ActivityEditorServices editors { .dialogs = services,
            .templates = rig_->editors->templates,
            .actions = rig_->editors->actions,
            .modeRules = rig_->editors->modeRules,
            .gallery = rig_->editors->gallery,
            .stemmer = rig_->editors->stemmer,
            .learningCards = rig_->editors->learningCards,
            .store = rig_->editors->store };
        QVERIFY(open(&editors));
        QCOMPARE(namesOf(dialog_->candidates()), QStringList({ "Cook", "Read", "Walk" }));
        // Deleted here while noAccount and ids still exist; cleanup() runs only after these locals
        // are gone.
        delete dialog_;
    }

    void theListenersAreRemoved()
    {
        start();
        HubStreams& streams = rig_->hub().streams();
        // Counted after start() and before open(), so listeners the hub already has are part of
        // the baseline and only the dialog's own make a difference.
        const int avatars = streams.listOfAvatars.listenerCount();
        const int templates = streams.listOfActivityTemplates.listenerCount();
        QVERIFY(open());
        QCOMPARE(streams.listOfAvatars.listenerCount(), avatars + 1);
        delete dialog_;
        QCOMPARE(streams.listOfAvatars.listenerCount(), avatars);
        QCOMPARE(streams.listOfActivityTemplates.listenerCount(), templates);
    }
};

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestCreateActivityChildStyleDialog)
#include "test_create_activity_child_style_dialog.moc"
