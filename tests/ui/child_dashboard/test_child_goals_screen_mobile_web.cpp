/*
 * Feeds goals, unlocked goals and a gem balance into the hub's streams and checks what the child's
 * goals screen lists, offers and does on an unlock. show() delivers the balance, builds the screen
 * and waits for its content; later deliveries then reach the live screen. Tests of listing and
 * filtering work through the streams alone. Tests of unlocking also put the goal into the account
 * store, because unlock() is judged by the stored goal, and they prepare the confirmation's answer
 * in the rig's openers before calling it.
 */
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"
#include "support/ui/parent_home_rig.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_dashboard/child_style_goal_card.h"
#include "ui/child_dashboard/child_style_unlocked_goal_card.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/highlight_grid_view.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/overlay/dismissible_toast.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

// The time the test data counts back from, so ages are exact and do not depend on the real clock.
const qint64 nowMs = PinServicesRig::defaultNowMs;
const QString kid = PinFamily::kid;

// By default a goal the child can see: linked to the child, with two redemptions left. Tests
// override one of these to have it left out.
Goal goal(const QString& id, qint64 cost, qint64 left = 2, const QStringList& linked = { PinFamily::kid })
{
    Goal::Fields fields;
    fields.name = QStringLiteral("Goal ") + id;
    fields.cost = cost;
    fields.maxRedemptions = left;
    fields.linkedAvatars = linked;
    return Goal(id, fields);
}

// ageMs counts back from nowMs: 2'000 makes a goal unlocked two seconds ago. The default is a
// minute.
UnlockedGoal unlocked(const QString& id, UnlockedGoalStatus status, const QString& avatarId = PinFamily::kid,
    qint64 ageMs = 60'000)
{
    UnlockedGoal::Fields fields;
    fields.name = QStringLiteral("Unlocked ") + id;
    fields.avatarId = avatarId;
    fields.cost = 7;
    fields.status = status;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - ageMs);
    fields.updatedAt = fields.createdAt;
    return UnlockedGoal(id, fields);
}

// A list not delivered yet and an empty one both give no ids. The id is dereferenced unchecked,
// which holds for goals made by goal().
QStringList goalIds(const std::optional<QList<Goal>>& goals)
{
    QStringList ids;
    for (const Goal& g : goals.value_or(QList<Goal> {}))
        ids.append(*g.id());
    return ids;
}

} // namespace

// The child's goals tab.
class TestChildGoalsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentHomeRig> rig_;
    // Owned by the page as its parent, yet deleted by hand in cleanup(). A test that deletes it
    // earlier must set it to null, or it would be deleted twice.
    ChildGoalsScreenMobileWeb* screen_ = nullptr;

    HubStreams& streams() { return rig_->services->hub.streams(); }

    // Call once per test: it gives the page its layout, and a widget takes no second one.
    void show(double gems)
    {
        // Gems are the second of the four amounts. The balance goes in before the screen is built.
        streams().avatarsBalances.add(
            QHash<QString, ActivityReward> { { kid, ActivityReward(0, gems, 0, 0) } });
        QWidget* page = rig_->pins.window->page();
        screen_ = new ChildGoalsScreenMobileWeb(*rig_->childGoals, kid, page);
        (new QVBoxLayout(page))->addWidget(screen_);
        rig_->pins.window->window()->show();
        QVERIFY(rig_->settle([this] { return screen_->showsContent(); }));
    }

    // Taps a tab of the screen's tab bar as a person would.
    void tapTab(int index)
    {
        MaterialTabBar* bar = screen_->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        // Checked straight after the click, so the selection has to change within the event
        // itself.
        QCOMPARE(screen_->selectedTab(), index);
    }

    // May be null while the filter row is not built, so waiting callers test for that and look the
    // button up again each time.
    NumberedOutlinedButtonNew* filterButton(const QString& id)
    {
        return screen_->findChild<NumberedOutlinedButtonNew*>(id);
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
        // Empty lists are deliveries too: they tell the screen that there is nothing, rather than
        // that nothing has arrived.
        streams().listOfGoals.add(QList<Goal> {});
        streams().listOfUnlockedGoals.add(QList<UnlockedGoal> {});
    }
    void cleanup()
    {
        // The screen goes before the rig, since it was built on the rig's childGoals and page.
        // Deleting null does nothing, which covers tests that never opened it or closed it
        // themselves.
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    // Of six goals three remain: "none-left" has no redemption left, "other" is linked to someone
    // else and "nobody" to no one. The two that cost 5 keep the order they were delivered in,
    // ahead of the one for 30.
    void showsTheChildsGoalsCheapestFirst()
    {
        show(10);
        streams().listOfGoals.add(QList<Goal> { goal("dear", 30), goal("none-left", 1, 0), goal("cheap", 5),
            goal("other", 2, 2, { QStringLiteral("someone") }), goal("nobody", 2, 2, {}),
            goal("also-cheap", 5) });
        QCOMPARE(goalIds(screen_->goals()), (QStringList { "cheap", "also-cheap", "dear" }));
    }

    // Without a goal for the child (none at all, or none left to unlock) the tab says so;
    // a goal takes the message's place.
    void anEmptyGoalsTabSaysSo()
    {
        show(10);
        QTRY_VERIFY(screen_->findChild<QWidget*>(QStringLiteral("no_goals_yet")));
        QVERIFY(screen_->findChild<QWidget*>(QStringLiteral("no_goals_yet"))->isVisible());
        // The list is no longer empty, but its one goal cannot be unlocked, which counts the same
        // as having none.
        streams().listOfGoals.add(QList<Goal> { goal("none-left", 1, 0) });
        QTRY_VERIFY(screen_->findChild<QWidget*>(QStringLiteral("no_goals_yet")));
        streams().listOfGoals.add(QList<Goal> { goal("cheap", 5) });
        QTRY_VERIFY(!screen_->findChild<QWidget*>(QStringLiteral("no_goals_yet")));
        QVERIFY(screen_->findChild<QWidget*>(QStringLiteral("goal_cheap")));
    }

    void affordability_data()
    {
        QTest::addColumn<double>("gems");
        QTest::addColumn<bool>("affordable");
        QTest::newRow("exactly the cost") << 5.0 << true;
        QTest::newRow("one short") << 4.0 << false;
    }
    // The goal costs 5, so 5 gems are enough and 4 are not.
    void affordability()
    {
        QFETCH(double, gems);
        QFETCH(bool, affordable);
        QCOMPARE(
            ChildGoalsScreenMobileWeb::isAffordable(goal("g", 5), ActivityReward(0, gems, 0, 0)), affordable);
        // An unknown balance affords nothing, not even a goal that costs 0.
        QVERIFY(!ChildGoalsScreenMobileWeb::isAffordable(goal("g", 0), std::nullopt));
    }

    // The child has 3 gems and the goal costs 5.
    void tooDearATellsAndOpensNothing()
    {
        show(3);
        streams().listOfGoals.add(QList<Goal> { goal("g1", 5) });
        // The id is computed from a goal, so an equal copy leads to the button on the card.
        const QString unlockId = ChildStyleGoalCard::unlockId(goal("g1", 5));
        QVERIFY(rig_->settle([&] { return screen_->findChild<ProgressButton*>(unlockId) != nullptr; }));
        auto* button = screen_->findChild<ProgressButton*>(unlockId);
        // Pale, yet it answers the press with the reason and the gem it is about.
        QVERIFY(!button->property("affordable").toBool());
        QTest::mouseClick(button, Qt::LeftButton);
        DismissibleToast* toast = nullptr;
        // The toast is searched from the top-level window, as it need not be a child of the
        // screen.
        QVERIFY(rig_->settle([&] {
            toast = rig_->pins.window->window()->findChild<DismissibleToast*>();
            return toast != nullptr;
        }));
        QCOMPARE(toast->type(), ToastType::ERROR);
        QCOMPARE(toast->text(),
            LocKey(QStringLiteral("transaction_pages"), QStringLiteral("error_not_enough_gems")).text());
        auto* gem = toast->findChild<RewardGlyph*>();
        QVERIFY(gem);
        QCOMPARE(gem->kind(), RewardGlyph::Kind::gem);
        // The press is answered before any dialog, so the confirmation was not asked for either.
        QVERIFY(rig_->openers.calls.isEmpty());
    }

    // Follows an accepted unlock to its end: confirmation, stored record, notice, then the change
    // of tab.
    void anUnlockSpendsWaitsAndShowsTheUnlockedGoals()
    {
        const Goal target = goal("g1", 5, 1);
        rig_->putInAccount(QStringLiteral("goals/g1"), target.forRequest());
        // The prepared answer to the confirmation. Without it the unlock counts as declined.
        rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        show(8);
        QVERIFY(StoreFixture::await(screen_->unlock(target)).ok());
        // 8 gems less the cost of 5 leaves the 3 passed to the confirmation. The list also fixes
        // the order: the second dialog follows the accepted first.
        QCOMPARE(rig_->openers.calls,
            (QStringList { QStringLiteral("UnlockGoalConfirmationDialog gemsLeft=3 goalId=g1"),
                QStringLiteral("UnlockedGoalSentDialog") }));
        QCOMPARE(rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("unlocked_goals"))).size(), 1);
        // Tab 1 holds the unlocked goals.
        QVERIFY(rig_->settle([this] { return screen_->selectedTab() == 1; }));
    }

    // No answer is prepared for the confirmation, which reads as a no. The outcome is still ok:
    // declining is not an error, it just leaves the store and the tab as they were.
    void aDeclinedConfirmationWritesNothing()
    {
        const Goal target = goal("g1", 5, 1);
        rig_->putInAccount(QStringLiteral("goals/g1"), target.forRequest());
        show(8);
        QVERIFY(StoreFixture::await(screen_->unlock(target)).ok());
        QVERIFY(rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("unlocked_goals"))).isEmpty());
        QCOMPARE(screen_->selectedTab(), 0);
    }

    void aRefusedUnlockTellsWhy()
    {
        // The stored goal has no redemption left, whatever the shown copy says.
        rig_->putInAccount(QStringLiteral("goals/g1"), goal("g1", 5, 0).forRequest());
        rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        show(8);
        // The copy passed in claims one redemption while the stored goal has none, so the
        // confirmation is accepted and the unlock fails afterwards.
        QVERIFY(!StoreFixture::await(screen_->unlock(goal("g1", 5, 1))).ok());
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(!rig_->openers.calls.contains(QStringLiteral("UnlockedGoalSentDialog")));
        QCOMPARE(screen_->selectedTab(), 0);
    }

    // Once started, an unlock must finish without the screen, and must not reach back into it.
    void aClosedScreenStillUnlocksButShowsNothing()
    {
        const Goal target = goal("g1", 5, 1);
        rig_->putInAccount(QStringLiteral("goals/g1"), target.forRequest());
        rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        show(8);
        // A QCoro task starts running when called, so the unlock is under way when the screen is
        // deleted on the next line.
        QCoro::Task<Outcome<void>> unlocking = screen_->unlock(target);
        delete screen_;
        screen_ = nullptr;
        // A task can be moved but not copied, so it is handed over to the wait.
        QVERIFY(StoreFixture::await(std::move(unlocking)).ok());
        QCOMPARE(rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("unlocked_goals"))).size(), 1);
        QVERIFY(!rig_->openers.calls.contains(QStringLiteral("UnlockedGoalSentDialog")));
    }

    // All of these have the same age, so the order comes from the status: waiting, approved,
    // rejected, received. The one of another avatar is neither listed nor counted, which keeps the
    // waiting count at 1 instead of 2.
    void unlockedGoalsAreFilteredAndCounted()
    {
        show(0);
        streams().listOfUnlockedGoals.add(QList<UnlockedGoal> { unlocked("r", UnlockedGoalStatus::received),
            unlocked("w", UnlockedGoalStatus::waiting_approval), unlocked("x", UnlockedGoalStatus::rejected),
            unlocked("a", UnlockedGoalStatus::approved_not_received),
            unlocked("theirs", UnlockedGoalStatus::waiting_approval, "other") });
        QStringList order;
        for (const UnlockedGoal& g : *screen_->shownUnlockedGoals())
            order.append(g.id());
        QCOMPARE(order, (QStringList { "w", "a", "x", "r" }));
        QCOMPARE(screen_->countOf(UnlockedGoalStatus::waiting_approval), 1);
        tapTab(1);
        // The counts reach the buttons after the tab is shown, so this waits for the label itself.
        QVERIFY(rig_->settle([this] {
            NumberedOutlinedButtonNew* counted = filterButton(QStringLiteral("rejected"));
            return counted && counted->countLabel()->text() == QStringLiteral("1");
        }));
        NumberedOutlinedButtonNew* rejected = filterButton(QStringLiteral("rejected"));
        QTest::mouseClick(rejected->tapArea(), Qt::LeftButton);
        QCOMPARE(screen_->shownUnlockedGoals()->size(), 1);
        // The chosen filter is tinted and the others are fully transparent, so the alpha alone
        // tells which one is active.
        QVERIFY(rig_->settle([this] {
            NumberedOutlinedButtonNew* chosen = filterButton(QStringLiteral("rejected"));
            return chosen && chosen->tint().alpha() > 0;
        }));
        QCOMPARE(filterButton(QStringLiteral("global::all"))->tint().alpha(), 0);
        // The cells a delivery drops are hidden at once and deleted after it: read the shown one.
        const auto shownCost = [this]() -> QLabel* {
            for (QLabel* cost : screen_->findChildren<QLabel*>(QStringLiteral("cost")))
                if (cost->isVisibleTo(screen_))
                    return cost;
            return nullptr;
        };
        QVERIFY(rig_->settle([&shownCost] { return shownCost() != nullptr; }));
        // The price of a rejected goal is crossed out.
        QVERIFY(shownCost()->font().strikeOut());
        // A new delivery keeps the filter and counts again.
        streams().listOfUnlockedGoals.add(
            QList<UnlockedGoal> { unlocked("w", UnlockedGoalStatus::waiting_approval) });
        // The filter is still on rejected while the new list holds one waiting goal, so nothing
        // matches and the empty message appears although a goal exists.
        QCOMPARE(screen_->filter(), std::optional<UnlockedGoalStatus>(UnlockedGoalStatus::rejected));
        QVERIFY(screen_->shownUnlockedGoals()->isEmpty());
        QCOMPARE(screen_->countOf(UnlockedGoalStatus::rejected), 0);
        QVERIFY(rig_->settle([this] {
            return screen_->findChild<QWidget*>(QStringLiteral("no_unlocked_goals_yet"))->isVisible();
        }));
        // "All" lists them again.
        QTest::mouseClick(filterButton(QStringLiteral("global::all"))->tapArea(), Qt::LeftButton);
        QCOMPARE(screen_->shownUnlockedGoals()->size(), 1);
    }

    // One goal is two seconds old and the other a minute; the young one shines. It is cell 0, as
    // waiting comes before received.
    void aJustUnlockedGoalShinesOnce()
    {
        show(0);
        streams().listOfUnlockedGoals.add(
            QList<UnlockedGoal> { unlocked("new", UnlockedGoalStatus::waiting_approval, kid, 2'000),
                unlocked("old", UnlockedGoalStatus::received, kid, 60'000) });
        tapTab(1);
        QVERIFY(rig_->settle([this] { return screen_->unlockedGrid()->count() == 2; }));
        QVERIFY(screen_->unlockedGrid()->isShining(0));
        QVERIFY(!screen_->unlockedGrid()->isShining(1));
        // Away and back, or approved a moment later: it does not shine again.
        tapTab(0);
        tapTab(1);
        // The same id with a new status. Approved still sorts before received, so the goal stays
        // in cell 0.
        streams().listOfUnlockedGoals.add(
            QList<UnlockedGoal> { unlocked("new", UnlockedGoalStatus::approved_not_received, kid, 2'000),
                unlocked("old", UnlockedGoalStatus::received, kid, 60'000) });
        // Waits until the cell shows the new status; before that the check below would look at the
        // earlier delivery.
        QVERIFY(rig_->settle([this] {
            auto* card = qobject_cast<ChildStyleUnlockedGoalCard*>(screen_->unlockedGrid()->cell(0));
            return card && card->goal().status() == UnlockedGoalStatus::approved_not_received;
        }));
        QVERIFY(!screen_->unlockedGrid()->isShining(0));
    }
};

QTEST_MAIN(TestChildGoalsScreenMobileWeb)
#include "test_child_goals_screen_mobile_web.moc"
