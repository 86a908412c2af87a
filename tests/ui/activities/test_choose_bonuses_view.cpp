/*
 * Drives the bonus chooser in a test window: what it shows for a reward, a count and ticked
 * bonuses, and what it returns or writes. A test calls start(), puts a record if the store
 * matters, then goes through open() or show(), which record closedWith in result_. Opened to
 * choose, the sheet hands the changed activity back and leaves the store alone; opened to approve,
 * it also writes the new status and raises a toast. choiceShown() has to come before clicks, since
 * the sheet loads first, and some activities close it without any choice.
 */
#include "foundation/document_value.h"
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "model/user.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/dialogs/bonus_grid.h"
#include "ui/activities/dialogs/bonus_tile.h"
#include "ui/activities/dialogs/bonus_tiles_model.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/text/pill_label.h"
#include "widgets/theme/kit_palette.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace zentavo;

namespace {

using Rig = ActivityDialogsRig;

QString keyText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// An id maps to true, and an empty list gives the empty map of an activity without a choice. A
// false value is a different case, which aTileTapTicksAndATapOnATickUnticks() builds by hand.
DocumentMap chosenOf(const QStringList& ids)
{
    DocumentMap map;
    for (const QString& id : ids)
        map.insert(id, true);
    return map;
}

// Replaces the choice and the count and keeps the id, so the result still stands for the same
// stored record.
Activity withChoice(const Activity& activity, qint64 times, const DocumentMap& chosen)
{
    return activity.copyWith(Activity::Changes {
        .id = activity.id(),
        .applyBonuses = chosen,
        .instance = activity.instance().copyWith({ .multiply = times }),
    });
}

} // namespace

// The bonus chooser: its amounts, its stepper, the saving at once, the approval on the store and
// its opening by name.
class TestChooseBonusesView : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig_;
    QPointer<ChooseBonusesView> view_;
    // Set once the sheet ended: what it closed with.
    std::optional<std::optional<Activity>> result_;

    void start(bool asParent = true)
    {
        rig_ = std::make_unique<Rig>();
        rig_->start(asParent);
    }

    // The connection is made before the sheet is shown, since a sheet with nothing to choose
    // closes by itself and its signal could otherwise be lost. Views made by makeNamed() come
    // through here as well.
    void show(ChooseBonusesView* view)
    {
        view_ = view;
        connect(view, &ChooseBonusesView::closedWith, this,
            [this](const std::optional<Activity>& activity) { result_ = activity; });
        rig_->show(view, 620);
    }

    ChooseBonusesView* open(const Activity& activity, bool approve)
    {
        show(new ChooseBonusesView(*rig_->services, { .approveMode = approve, .activity = activity }));
        return view_;
    }

    // Gives false if the choice doesn't appear in time. Sheets that save at once or fail to load
    // are waited for through result_ instead.
    bool choiceShown() const
    {
        return rig_->settle([this] { return view_ && view_->showsChoice(); });
    }

    QWidget* find(const QString& name) const { return rig_->pins.window->find(name); }
    // A missing label reads as "(hidden)", so a table row can expect absence in the same column as
    // a text.
    QString labelText(const QString& name) const
    {
        const auto* label = rig_->pins.window->find<QLabel>(name);
        return label ? label->text() : QStringLiteral("(hidden)");
    }
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        QVERIFY2(widget, qPrintable(name));
        testing::WidgetTestWindow::click(widget);
    }
    // Reads approvedActivities inside the appRatingData map of the parent's user document. A
    // missing user, a field that is no map or a value that is no integer counts as 0. Tests
    // compare with a count taken beforehand, so its starting value doesn't matter.
    qint64 approvedCount() const
    {
        const std::optional<DocumentMap> user
            = rig_->pins.hub.store.read(QStringLiteral("users"), PinFamily::parentUser);
        const DocumentValue rating = user ? user->value(QStringLiteral("appRatingData")) : DocumentValue();
        const DocumentValue count
            = rating.isMap() ? rating.toMap().value(QStringLiteral("approvedActivities")) : DocumentValue();
        return count.isInteger() ? count.toInteger() : 0;
    }

private Q_SLOTS:
    // The view was made with *rig_->services, so it is deleted while the rig is still there.
    // result_ is cleared for the next row, as the test object is shared.
    void cleanup()
    {
        delete view_;
        result_.reset();
        rig_.reset();
    }

    // The bonus percentages are added up and applied to reward times count. Two times 10 tokens
    // with +100 % gives +20 and 40 in total, and 2 × 2 gems with +50 % gives +2 and 6. With both
    // bonuses three times, the net +50 % of 30 tokens is +15, and for gems +50 % and -50 % cancel
    // out to 0. In these rows the chips are hidden only when no bonus is ticked; a sum of 0 still
    // shows.
    void amountsFollowTheChoice_data()
    {
        QTest::addColumn<std::optional<double>>("tokens");
        QTest::addColumn<std::optional<double>>("gems");
        QTest::addColumn<int>("times");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("tokensChip");
        QTest::addColumn<QString>("gemsChip");
        QTest::addColumn<QString>("totalTokens");
        QTest::addColumn<QString>("totalGems");
        QTest::addColumn<bool>("redTokens");
        const QString none = QStringLiteral("(hidden)");
        QTest::newRow("no bonus: no chips") << std::optional<double>(10) << std::optional<double>(2) << 1
                                            << QStringList {} << none << none << "10"
                                            << "2" << false;
        QTest::newRow("+100 % tokens, +50 % gems, twice")
            << std::optional<double>(10) << std::optional<double>(2) << 2 << QStringList { Rig::doubleBonus }
            << "+20 tokens"
            << "+2 gems"
            << "40"
            << "6" << false;
        // A single gem takes the singular, -1 gem, while 0 and 2 take the plural. The red flag
        // stands for a negative token sum; 0 stays on green.
        QTest::newRow("-50 %: red minus chips") << std::optional<double>(10) << std::optional<double>(2) << 1
                                                << QStringList { Rig::minusBonus } << "-5 tokens"
                                                << "-1 gem"
                                                << "5"
                                                << "1" << true;
        QTest::newRow("0 %: zero chips on green") << std::optional<double>(10) << std::optional<double>(2)
                                                  << 1 << QStringList { Rig::zeroBonus } << "0 tokens"
                                                  << "0 gems"
                                                  << "10"
                                                  << "2" << false;
        QTest::newRow("+100 % and -50 % three times")
            << std::optional<double>(10) << std::optional<double>(2) << 3
            << QStringList { Rig::doubleBonus, Rig::minusBonus } << "+15 tokens"
            << "0 gems"
            << "45"
            << "6" << false;
        // Missing amounts count as 0: the ticked bonus still brings its chips, and they show 0 and
        // not a blank.
        QTest::newRow("no reward: every amount 0") << std::optional<double>() << std::optional<double>() << 2
                                                   << QStringList { Rig::doubleBonus } << "0 tokens"
                                                   << "0 gems"
                                                   << "0"
                                                   << "0" << false;
    }
    void amountsFollowTheChoice()
    {
        QFETCH(std::optional<double>, tokens);
        QFETCH(std::optional<double>, gems);
        QFETCH(int, times);
        QFETCH(QStringList, chosen);
        start();
        // The choice is stored in the activity beforehand and not clicked together, so the amounts
        // also show that the sheet takes over a saved count and saved bonuses.
        open(withChoice(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), tokens, gems), times,
                 chosenOf(chosen)),
            false);
        QVERIFY(choiceShown());
        QTEST(labelText(QStringLiteral("choose_bonus_tokens_chip")), "tokensChip");
        QTEST(labelText(QStringLiteral("choose_bonus_gems_chip")), "gemsChip");
        QTEST(labelText(QStringLiteral("choose_bonus_total_tokens")), "totalTokens");
        QTEST(labelText(QStringLiteral("choose_bonus_total_gems")), "totalGems");
        // Without a ticked bonus the chip is hidden, so there is no look to check. Ink and fill
        // are tested both ways: red ink only for the minus row, the green fill only where the ink
        // isn't red.
        if (!chosen.isEmpty()) {
            auto* chip = qobject_cast<PillLabel*>(find(QStringLiteral("choose_bonus_tokens_chip")));
            QVERIFY(chip);
            QFETCH(bool, redTokens);
            QCOMPARE(chip->look().ink == KitPalette::color(KitPalette::red), redTokens);
            QCOMPARE(chip->look().fill == KitPalette::color(KitPalette::switchGreen), !redTokens);
        }
    }

    // The count starts at 1, so a step down changes nothing. Ten steps up would lead to 11 but
    // stop at 9, and the total follows with 10 × 9 = 90 tokens.
    void theStepperStaysWithinOneToNine()
    {
        start();
        open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")), false);
        QVERIFY(choiceShown());
        click(QStringLiteral("tid_arrow_down"));
        QCOMPARE(labelText(QStringLiteral("choose_bonus_times")), QStringLiteral("1"));
        // Each end of the range shows: its button greys, and at the top a line says the most.
        QVERIFY(!find(QStringLiteral("tid_arrow_down"))->isEnabled());
        QVERIFY(find(QStringLiteral("tid_arrow_up"))->isEnabled());
        QVERIFY(!find(QStringLiteral("tid_times_at_most")));
        for (int i = 0; i < 10; ++i)
            click(QStringLiteral("tid_arrow_up"));
        QCOMPARE(labelText(QStringLiteral("choose_bonus_times")), QStringLiteral("9"));
        QCOMPARE(labelText(QStringLiteral("choose_bonus_total_tokens")), QStringLiteral("90"));
        QVERIFY(!find(QStringLiteral("tid_arrow_up"))->isEnabled());
        QVERIFY(find(QStringLiteral("tid_arrow_down"))->isEnabled());
        QVERIFY(find(QStringLiteral("tid_times_at_most")));
        click(QStringLiteral("global::apply"));
        QVERIFY(result_ && *result_);
        QCOMPARE((*result_)->instance().multiply(), 9);
    }

    void aTileTapTicksAndATapOnATickUnticks()
    {
        start();
        // A stored false is not a choice: unticked, not counted, and a tap makes it true.
        open(withChoice(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")), 1,
                 DocumentMap { { Rig::doubleBonus, false } }),
            false);
        QVERIFY(choiceShown());
        const QString tick = QStringLiteral("tid_checkbox_Double");
        QVERIFY(!rig_->pins.window->find<CheckboxField>(tick)->value());
        QCOMPARE(labelText(QStringLiteral("choose_bonus_tokens_chip")), QStringLiteral("(hidden)"));
        // Counted before the first tap. The same number at the end shows that taps changed the
        // tiles in place.
        const int builds = view_->grid()->builds();
        click(QStringLiteral("tid_bonus_name_Double"));
        QVERIFY(rig_->pins.window->find<CheckboxField>(tick)->value());
        QCOMPARE(view_->chosen().value(Rig::doubleBonus), DocumentValue(true));
        QCOMPARE(labelText(QStringLiteral("choose_bonus_tokens_chip")), QStringLiteral("+10 tokens"));
        const BonusTile* tile = view_->grid()->tiles().at(view_->tiles().rowOf(Rig::doubleBonus));
        QCOMPARE(tile->borderColour(), KitPalette::color(KitPalette::accentBlue));
        click(tick);
        QVERIFY(!rig_->pins.window->find<CheckboxField>(tick)->value());
        // Unticking takes the key out of the map; it doesn't go back to the stored false it began
        // with.
        QVERIFY(!view_->chosen().contains(Rig::doubleBonus));
        QCOMPARE(labelText(QStringLiteral("choose_bonus_total_tokens")), QStringLiteral("10"));
        // The grid was not made again for a tick.
        QCOMPARE(view_->grid()->builds(), builds);
    }

    // A family without bonuses gets a word where the tiles would be; the first bonus replaces it.
    void noBonusesSaySo()
    {
        start();
        const QList<Bonus> family
            = rig_->services->hub.streams().listOfBonuses.currentValue().value_or(QList<Bonus> {});
        QVERIFY(!family.isEmpty());
        // Feeds the stream directly and leaves the store alone, so the rig's own bonuses can be
        // put back later from the copy. The sheet has to follow both changes: the empty list
        // before it opens and the delivery while it is open.
        rig_->services->hub.streams().listOfBonuses.add(QList<Bonus> {});
        open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")), false);
        QVERIFY(choiceShown());
        QVERIFY(find(QStringLiteral("no_bonuses_yet")));
        rig_->services->hub.streams().listOfBonuses.add(family);
        QVERIFY(rig_->settle([this] { return !find(QStringLiteral("no_bonuses_yet")); }));
        QVERIFY(find(QStringLiteral("tid_bonus_name_Double")));
    }

    // Closed from approve mode, where a completion would write. result_ is set but holds nothing,
    // and a1 was never put, so finding none in the store shows the close wrote nothing.
    void closingReturnsNothing()
    {
        start();
        open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")), true);
        QVERIFY(choiceShown());
        click(QStringLiteral("choose_bonus_close"));
        QVERIFY(result_);
        QVERIFY(!*result_);
        QCOMPARE(rig_->stored(QStringLiteral("a1")), std::nullopt);
    }

    // The label follows the status and the add button the role: a due activity reads complete for
    // both, but only the manager may add a bonus.
    void buttonsByRole_data()
    {
        QTest::addColumn<bool>("asParent");
        QTest::addColumn<ActivityStatusEnum>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("addBonus");
        QTest::newRow("manager, waiting: approve")
            << true << ActivityStatusEnum::approval_required << keyText("global", "approve") << true;
        QTest::newRow("manager, due: complete")
            << true << ActivityStatusEnum::due << keyText("global", "complete") << true;
        QTest::newRow("child: complete, no add")
            << false << ActivityStatusEnum::due << keyText("global", "complete") << false;
    }
    void buttonsByRole()
    {
        QFETCH(bool, asParent);
        QFETCH(ActivityStatusEnum, status);
        start(asParent);
        open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 10, 2, status), true);
        QVERIFY(choiceShown());
        QTEST(labelText(QStringLiteral("choose_bonus_action_label")), "label");
        QTEST(find(QStringLiteral("tid_bonus_dialog_add")) != nullptr, "addBonus");
        QVERIFY(find(QStringLiteral("tid_complete_with_selected_bonuses")));
    }

    void addBonusOpensTheBonusEditorAndChoosesNothing()
    {
        start();
        open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")), false);
        QVERIFY(choiceShown());
        click(QStringLiteral("tid_bonus_dialog_add"));
        QVERIFY(rig_->settle([this] { return !rig_->openers.calls.isEmpty(); }));
        QCOMPARE(rig_->openers.calls, QStringList { QStringLiteral("BonusDialog saveAction=add") });
        QVERIFY(view_->chosen().isEmpty());
        QVERIFY(!result_);
    }

    // The loop makes eight rows, four kinds in two modes. A reward of zero and a missing reward
    // part ways: amounts of 0 save at once, while nullopt still offers the choice.
    void savedAtOnceWhenNoBonusCanBeEarned_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("atOnce");
        for (const bool approve : { true, false }) {
            const char* mode = approve ? "approve" : "choose";
            QTest::addRow("zero reward, %s", mode) << QStringLiteral("zero") << approve << true;
            QTest::addRow("no bonus, %s", mode) << QStringLiteral("noBonus") << approve << true;
            QTest::addRow("late without rewards, %s", mode) << QStringLiteral("overdue") << approve << true;
            QTest::addRow("no reward, %s", mode) << QStringLiteral("none") << approve << false;
        }
    }
    void savedAtOnceWhenNoBonusCanBeEarned()
    {
        QFETCH(QString, kind);
        QFETCH(bool, approve);
        QFETCH(bool, atOnce);
        start();
        Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"));
        if (kind == QStringLiteral("zero"))
            activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 0, 0);
        else if (kind == QStringLiteral("none"))
            activity
                = Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), std::nullopt, std::nullopt);
        else if (kind == QStringLiteral("noBonus"))
            activity = activity.copyWith(
                { .id = activity.id(), .instance = activity.instance().copyWith({ .noBonus = true }) });
        else {
            // Made yesterday with the no-rewards consequence: it lost its rewards by being late.
            Activity::Fields fields = activity.fields();
            // The slot ends at 9 × 3600 s, nine o'clock, and createdAt lies 2 × 86'400'000 ms, two
            // days, before the rig's clock, so that end has passed.
            fields.consequencesNoRewards = true;
            fields.timeSlot = CalendarTimeSlot(std::nullopt, 8 * 3600, 9 * 3600);
            fields.createdAt
                = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 2 * 86'400'000LL);
            activity = Activity(activity.id(), fields);
        }
        activity = withChoice(activity, 2, chosenOf({ Rig::doubleBonus }));
        rig_->putActivity(activity);
        open(activity, approve);
        if (!atOnce) {
            QVERIFY(choiceShown());
            QVERIFY(!result_);
            return;
        }
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(*result_);
        // The stored choice, unchanged.
        QCOMPARE((*result_)->instance().multiply(), 2);
        QCOMPARE((*result_)->fields().applyBonuses, chosenOf({ Rig::doubleBonus }));
        const std::optional<Activity> stored = rig_->stored(QStringLiteral("a1"));
        // Both modes return the activity, but only approve touches the store: there the due record
        // becomes approved and a toast appears, while choose leaves it due without a word.
        if (approve) {
            QCOMPARE(stored->status(), ActivityStatusEnum::approved);
            QCOMPARE(rig_->toasts.shown,
                QStringList { QStringLiteral("SUCCESS ")
                    + keyText("activity_mobile_widget", "activity_approved_new") });
        } else {
            QCOMPARE(stored->status(), ActivityStatusEnum::due);
            QVERIFY(rig_->toasts.shown.isEmpty());
        }
    }

    void savingAtOnceGivesUpAfterFiveSecondsWithoutTheFamily()
    {
        start();
        // With no selected avatar the sheet can't save and has to wait. The choice doesn't appear
        // in this state, so the test waits for initialised() and not for choiceShown() before it
        // moves the clock.
        rig_->hub().streams().selectedAvatar.add(std::nullopt);
        open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 0, 0), true);
        QVERIFY(rig_->settle([this] { return view_->initialised(); }));
        // The spinner with the close button, while it waits.
        QVERIFY(!view_->showsChoice());
        QVERIFY(find(QStringLiteral("choose_bonus_close")));
        // With W for familyWaitMs, the clock goes to W - 100, where nothing may have happened, and
        // then to W + 100, where the wait is over. The settle between them gives an early timeout
        // the chance to show.
        rig_->clock().advance(ChooseBonusesView::familyWaitMs - 100);
        testing::WidgetTestWindow::settle();
        QVERIFY(!result_);
        rig_->clock().advance(200);
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(!*result_);
        QCOMPARE(rig_->toasts.shown,
            QStringList {
                QStringLiteral("ERROR ") + keyText("choose_bonuses_view", "error_family_not_loaded") });
        QCOMPARE(rig_->stored(QStringLiteral("a1")), std::nullopt);
    }

    void approvingOnTheStore_data()
    {
        QTest::addColumn<bool>("asParent");
        QTest::addColumn<ActivityStatusEnum>("status");
        QTest::addColumn<ActivityStatusEnum>("storedStatus");
        QTest::addColumn<QString>("toast");
        QTest::newRow("manager approves a waiting activity")
            << true << ActivityStatusEnum::approval_required << ActivityStatusEnum::approved
            << keyText("activity_mobile_widget", "activity_approved_new");
        QTest::newRow("child completes: sent for approval")
            << false << ActivityStatusEnum::due << ActivityStatusEnum::approval_required
            << keyText("activity_mobile_widget", "activity_completed_new");
    }
    // Ticking the +100 % bonus and stepping to two times gives 10 × 2 = 20 base tokens and 20 more
    // as additionalTokens. A manager's completion ends approved, a child's waits for approval with
    // the same amounts.
    void approvingOnTheStore()
    {
        QFETCH(bool, asParent);
        QFETCH(ActivityStatusEnum, status);
        start(asParent);
        const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"), 10, 2, status);
        rig_->putActivity(activity);
        const qint64 counted = approvedCount();
        open(activity, true);
        QVERIFY(choiceShown());
        click(QStringLiteral("tid_bonus_name_Double"));
        click(QStringLiteral("tid_arrow_up"));
        click(QStringLiteral("tid_complete_with_selected_bonuses"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(*result_);
        const std::optional<Activity> stored = rig_->stored(QStringLiteral("a1"));
        QTEST(stored->status(), "storedStatus");
        QCOMPARE(stored->instance().multiply(), 2);
        QCOMPARE(stored->fields().bonuses->additionalTokens(), 20.0);
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QFETCH(QString, toast);
        QCOMPARE(rig_->toasts.shown.first(), QStringLiteral("SUCCESS ") + toast);
        // Waited for and not read once, as the count may be written after the sheet has closed. It
        // is checked only for the manager, whose completion is an approval.
        if (asParent)
            QVERIFY(rig_->settle([this, counted] { return approvedCount() == counted + 1; }));
    }

    // Unlike the editor after a failed save, the sheet closes, but with an empty value and an
    // error toast. The record keeps its status and the approval count stays as it was.
    void aFailedApprovalIsAnErrorAndNotDone()
    {
        start();
        const Activity activity = Rig::activity(
            QStringLiteral("a1"), QStringLiteral("Read"), 10, 2, ActivityStatusEnum::approval_required);
        rig_->putActivity(activity);
        const qint64 counted = approvedCount();
        open(activity, true);
        QVERIFY(choiceShown());
        // Set after the record is put and the sheet is up, so the fault meets the approval's write
        // and not the preparation.
        rig_->faults().failNext(FaultInjector::Operation::Write,
            Rig::accountPath(QStringLiteral("activities")), QStringLiteral("unavailable"));
        click(QStringLiteral("tid_complete_with_selected_bonuses"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(!*result_);
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QCOMPARE(rig_->stored(QStringLiteral("a1"))->status(), ActivityStatusEnum::approval_required);
        QCOMPARE(approvedCount(), counted);
    }

    // Completing an occurrence stores it as a new approved activity and adds one entry to the
    // schedule's excludeCalendars. The occurrence starts without an id, so the new record is
    // looked for by its parentScheduleId.
    void anOccurrenceOfAScheduleIsCompletedFromItsRecord()
    {
        start();
        Activity schedule = Rig::activity(QStringLiteral("s1"), QStringLiteral("Water plants"));
        rig_->putActivity(schedule);
        Activity::Fields fields = schedule.fields();
        fields.parentScheduleId = QStringLiteral("s1");
        const Activity occurrence(std::nullopt, fields);
        // makeNamed() gives an owning pointer; release() passes the view to show(), and cleanup()
        // deletes it. The arguments carry either the record itself or, as in openedByName(), an
        // id.
        show(ChooseBonusesView::makeNamed(*rig_->services,
            { { QStringLiteral("approveAtOnce"), true },
                { QStringLiteral("activity"), QVariant::fromValue(occurrence) } })
                 .release());
        QVERIFY(choiceShown());
        click(QStringLiteral("tid_complete_with_selected_bonuses"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(*result_);
        QList<Activity> done;
        for (const DocumentSnapshot& snapshot :
            rig_->pins.hub.store.readAll(Rig::accountPath(QStringLiteral("activities")))) {
            const Activity stored = Activity::fromDocumentSnapshot(snapshot.id(), snapshot.data());
            if (stored.fields().parentScheduleId == QStringLiteral("s1"))
                done.append(stored);
        }
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().status(), ActivityStatusEnum::approved);
        QCOMPARE(rig_->stored(QStringLiteral("s1"))->fields().excludeCalendars.size(), 1);
    }

    // counts() lists three lasting and three one-time listener counts. Opening adds one to each
    // lasting count; the one-time counts are left out at that point, but after the delete all six
    // must be back where they were. A listener left behind could be called for a view that no
    // longer exists.
    void closingRemovesItsThreeListeners()
    {
        start();
        const HubStreams& streams = rig_->hub().streams();
        const auto counts = [&streams] {
            return QList<int> { streams.listOfBonuses.listenerCount(), streams.listOfAvatars.listenerCount(),
                streams.selectedAvatar.listenerCount(), streams.listOfBonuses.oneTimeListenerCount(),
                streams.listOfAvatars.oneTimeListenerCount(), streams.selectedAvatar.oneTimeListenerCount() };
        };
        const QList<int> before = counts();
        open(Rig::activity(QStringLiteral("a1"), QStringLiteral("Read")), true);
        QVERIFY(choiceShown());
        QCOMPARE(counts().mid(0, 3), (QList<int> { before[0] + 1, before[1] + 1, before[2] + 1 }));
        delete view_;
        QCOMPARE(counts(), before);
        // Later deliveries touch nothing.
        rig_->putBonus(QStringLiteral("b-new"), QStringLiteral("New"), 10, 10);
        // The rig's three bonuses and the new one make four, which shows the delivery did arrive
        // after the view was gone.
        QVERIFY(rig_->settle([&streams] { return streams.listOfBonuses.currentValue()->size() == 4; }));
    }

    void openedByName_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the record") << QStringLiteral("record") << true;
        QTest::newRow("a stored id") << QStringLiteral("a1") << true;
        QTest::newRow("an unknown id") << QStringLiteral("gone") << false;
    }
    void openedByName()
    {
        QFETCH(QString, given);
        QFETCH(bool, shown);
        start();
        const Activity activity = Rig::activity(QStringLiteral("a1"), QStringLiteral("Read"));
        rig_->putActivity(activity);
        QVariantMap arguments { { QStringLiteral("approveAtOnce"), false } };
        // "record" is a mark for passing the activity itself; other values go in as activityId and
        // have to be looked up. "gone" has no record, so the sheet closes empty with an error
        // toast.
        if (given == QStringLiteral("record"))
            arguments.insert(QStringLiteral("activity"), QVariant::fromValue(activity));
        else
            arguments.insert(QStringLiteral("activityId"), given);
        show(ChooseBonusesView::makeNamed(*rig_->services, arguments).release());
        if (shown) {
            QVERIFY(choiceShown());
            QCOMPARE(labelText(QStringLiteral("tid_tokens_Read")), QStringLiteral("10"));
            QVERIFY(rig_->toasts.shown.isEmpty());
            return;
        }
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(!*result_);
        QCOMPARE(rig_->toasts.shown,
            QStringList {
                QStringLiteral("ERROR ") + keyText("choose_bonuses_view", "error_activity_not_found") });
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestChooseBonusesView)
#include "test_choose_bonuses_view.moc"
