#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"
#include "support/ui/parent_home_rig.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

const qint64 nowMs = PinServicesRig::defaultNowMs;
const QString kid = PinFamily::kid;

Goal goal(const QString& id, qint64 cost, qint64 left = 2, const QStringList& linked = { PinFamily::kid })
{
    Goal::Fields fields;
    fields.name = QStringLiteral("Goal ") + id;
    fields.cost = cost;
    fields.maxRedemptions = left;
    fields.linkedAvatars = linked;
    return Goal(id, fields);
}

UnlockedGoal unlocked(const QString& id, UnlockedGoalStatus status, const QString& avatarId = PinFamily::kid)
{
    UnlockedGoal::Fields fields;
    fields.name = QStringLiteral("Unlocked ") + id;
    fields.avatarId = avatarId;
    fields.cost = 7;
    fields.status = status;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(nowMs - 60'000);
    fields.updatedAt = fields.createdAt;
    return UnlockedGoal(id, fields);
}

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
    ChildGoalsScreenMobileWeb* screen_ = nullptr;

    HubStreams& streams() { return rig_->services->hub.streams(); }

    void show(double gems)
    {
        streams().avatarsBalances.add(
            QHash<QString, ActivityReward> { { kid, ActivityReward(0, gems, 0, 0) } });
        QWidget* page = rig_->pins.window->page();
        screen_ = new ChildGoalsScreenMobileWeb(*rig_->childGoals, kid, page);
        (new QVBoxLayout(page))->addWidget(screen_);
        rig_->pins.window->window()->show();
        QVERIFY(rig_->settle([this] { return screen_->showsContent(); }));
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
        streams().listOfGoals.add(QList<Goal> {});
        streams().listOfUnlockedGoals.add(QList<UnlockedGoal> {});
    }
    void cleanup()
    {
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    void showsTheChildsGoalsCheapestFirst()
    {
        show(10);
        streams().listOfGoals.add(QList<Goal> { goal("dear", 30), goal("none-left", 1, 0), goal("cheap", 5),
            goal("other", 2, 2, { QStringLiteral("someone") }), goal("nobody", 2, 2, {}),
            goal("also-cheap", 5) });
        QCOMPARE(goalIds(screen_->goals()), (QStringList { "cheap", "also-cheap", "dear" }));
    }

    void affordability_data()
    {
        QTest::addColumn<double>("gems");
        QTest::addColumn<bool>("affordable");
        QTest::newRow("exactly the cost") << 5.0 << true;
        QTest::newRow("one short") << 4.0 << false;
    }
    void affordability()
    {
        QFETCH(double, gems);
        QFETCH(bool, affordable);
        QCOMPARE(
            ChildGoalsScreenMobileWeb::isAffordable(goal("g", 5), ActivityReward(0, gems, 0, 0)), affordable);
        QVERIFY(!ChildGoalsScreenMobileWeb::isAffordable(goal("g", 0), std::nullopt));
    }

    void tooDearATellsAndOpensNothing()
    {
        show(3);
        QVERIFY(StoreFixture::await(screen_->unlock(goal("g1", 5))).ok());
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("ERROR ")
                + LocKey(QStringLiteral("transaction_pages"), QStringLiteral("error_not_enough_gems"))
                      .text() });
        QVERIFY(rig_->openers.calls.isEmpty());
    }

    void anUnlockSpendsWaitsAndShowsTheUnlockedGoals()
    {
        const Goal target = goal("g1", 5, 1);
        rig_->putInAccount(QStringLiteral("goals/g1"), target.forRequest());
        rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        show(8);
        QVERIFY(StoreFixture::await(screen_->unlock(target)).ok());
        QCOMPARE(rig_->openers.calls,
            (QStringList { QStringLiteral("UnlockGoalConfirmationDialog gemsLeft=3 goalId=g1"),
                QStringLiteral("UnlockedGoalSentDialog") }));
        QCOMPARE(rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("unlocked_goals"))).size(), 1);
        QVERIFY(rig_->settle([this] { return screen_->selectedTab() == 1; }));
    }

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
        QVERIFY(!StoreFixture::await(screen_->unlock(goal("g1", 5, 1))).ok());
        QCOMPARE(rig_->toasts.shown.size(), 1);
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(!rig_->openers.calls.contains(QStringLiteral("UnlockedGoalSentDialog")));
        QCOMPARE(screen_->selectedTab(), 0);
    }

    void aClosedScreenStillUnlocksButShowsNothing()
    {
        const Goal target = goal("g1", 5, 1);
        rig_->putInAccount(QStringLiteral("goals/g1"), target.forRequest());
        rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        show(8);
        QCoro::Task<Outcome<void>> unlocking = screen_->unlock(target);
        delete screen_;
        screen_ = nullptr;
        QVERIFY(StoreFixture::await(std::move(unlocking)).ok());
        QCOMPARE(rig_->pins.hub.store.readAll(rig_->accountPath(QStringLiteral("unlocked_goals"))).size(), 1);
        QVERIFY(!rig_->openers.calls.contains(QStringLiteral("UnlockedGoalSentDialog")));
    }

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
        screen_->updateFilter(UnlockedGoalStatus::rejected);
        QCOMPARE(screen_->shownUnlockedGoals()->size(), 1);
        QVERIFY(
            rig_->settle([this] { return screen_->findChild<QLabel*>(QStringLiteral("cost")) != nullptr; }));
        QVERIFY(screen_->findChild<QLabel*>(QStringLiteral("cost"))->font().strikeOut());
        // A new delivery keeps the filter and counts again.
        streams().listOfUnlockedGoals.add(
            QList<UnlockedGoal> { unlocked("w", UnlockedGoalStatus::waiting_approval) });
        QCOMPARE(screen_->filter(), std::optional<UnlockedGoalStatus>(UnlockedGoalStatus::rejected));
        QVERIFY(screen_->shownUnlockedGoals()->isEmpty());
        QCOMPARE(screen_->countOf(UnlockedGoalStatus::rejected), 0);
    }
};

QTEST_MAIN(TestChildGoalsScreenMobileWeb)
#include "test_child_goals_screen_mobile_web.moc"
