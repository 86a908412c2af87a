/*
 * Shows a goal preview in a popup of the test window, presses its unlock button and judges the
 * outcome from three sides: the popup's result, the dialogs and toasts the rig recorded, and the
 * documents in the rig's store. A test pushes a gem balance into the hub's stream, scripts the
 * confirmation's answer, opens the preview and lets pending events run before it looks. The goal
 * handed to the preview and the one stored under goals/g1 are separate copies, so a test can make
 * them disagree. The last two tests reach the preview by name instead, through the goals screen
 * and through the factory.
 */
#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/goal.h"
#include "model/unlocked_goal.h"
#include "support/ui/goals_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/child_dashboard/child_goals_screen_mobile_web.h"
#include "ui/child_dashboard/child_goals_services.h"
#include "ui/goals/goal_preview.h"
#include "ui/goals/goals_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {
const QString kid = PinFamily::kid;

// The id is fixed at g1, which is why the tests store it under goals/g1 and look for
// global::unlock_g1 and goal_g1. `left` becomes maxRedemptions, so 0 makes a goal with no unlock
// remaining.
Goal goal(qint64 cost, qint64 left = 2)
{
    Goal::Fields fields;
    fields.name = QStringLiteral("Zoo trip");
    fields.cost = cost;
    fields.maxRedemptions = left;
    fields.linkedAvatars = { kid };
    return Goal(QStringLiteral("g1"), fields);
}
} // namespace

// The child's goal preview: when it shows, what it tells about the gems, and the unlock it runs.
class TestGoalPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<GoalsRig> goals_;
    // Points into goals_, like services_ below; both are valid only between init() and cleanup().
    FeatureScreenRig* rig_ = nullptr;
    GoalsServices* services_ = nullptr;
    // Handed to the popup in open() and not deleted here. Once result_ is set the popup has
    // closed, so the tests no longer touch this pointer.
    GoalPreview* preview_ = nullptr;
    // Three states in two layers: outer empty while the popup is open, outer set with inner empty
    // when it closed with nothing, both set when it closed with a value.
    std::optional<std::optional<QVariant>> result_;

    WidgetTestWindow& window() { return *rig_->pins.window; }
    HubStreams& streams() { return rig_->hub().streams(); }

    // Replaces the whole balance map with one entry for this child. It works before open() and
    // also on an open preview, which follows the stream.
    void setGems(double gems)
    {
        streams().avatarsBalances.add(
            QHash<QString, ActivityReward> { { kid, ActivityReward(0, gems, 0, 0) } });
    }
    // Clears the previous result first, so that a later wait on result_ can't be met by an older
    // popup. The preview gets the goal as passed, not as stored.
    void open(const Goal& shown)
    {
        result_.reset();
        preview_ = new GoalPreview(*services_, shown, kid);
        WidgetExtension::showInPopup(window().page(), preview_)
            .then([this](const std::optional<QVariant>& result) { result_ = result; });
        WidgetTestWindow::settle();
    }
    // A failed QVERIFY leaves just this helper; the calling test runs on, already marked as
    // failed.
    void pressUnlock()
    {
        QVERIFY(preview_->unlockButton());
        WidgetTestWindow::click(preview_->unlockButton());
        WidgetTestWindow::settle();
    }
    // An absent label gives an empty string, so the caller's comparison fails with a message
    // instead of reading through a null pointer.
    QString amountShown()
    {
        auto* label = window().find<QLabel>(QStringLiteral("tid_goal_gems_amount"));
        return label ? label->text() : QString();
    }
    // Counts the documents in the store itself, without waiting for a hub stream to repeat them.
    qsizetype stored(const char* collection)
    {
        return rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QString::fromLatin1(collection)))
            .size();
    }

private Q_SLOTS:
    void init()
    {
        goals_ = std::make_unique<GoalsRig>();
        rig_ = &goals_->screen;
        services_ = goals_->services.get();
    }
    void cleanup()
    {
        // The borrowed pointers are cleared before the rig they point into is destroyed.
        preview_ = nullptr;
        rig_ = nullptr;
        services_ = nullptr;
        goals_.reset();
    }

    // The spinner until the child's balance is known, then the preview.
    void waitsForTheBalance()
    {
        // The stream has a value here, but without an entry for this child. That must still count
        // as an unknown balance, not as zero gems.
        streams().avatarsBalances.add(QHash<QString, ActivityReward> {});
        open(goal(5));
        QVERIFY(!preview_->isReady());
        QVERIFY(!preview_->unlockButton());
        setGems(8);
        // No settling in between: the open preview has to react within the stream's add() call.
        QVERIFY(preview_->isReady());
        QVERIFY(preview_->unlockButton());
        QCOMPARE(preview_->unlockButton()->objectName(), QStringLiteral("global::unlock_g1"));
    }

    // Gems equal to the cost are enough; one short shows what is missing, a pale button and,
    // on a press, only the reason.
    void affordability()
    {
        setGems(5);
        open(goal(5));
        QVERIFY(preview_->canUnlock());
        QCOMPARE(amountShown(), QStringLiteral("0"));
        QVERIFY(preview_->unlockButton()->property("affordable").toBool());
        // The same preview is kept open, and the amount turns from 5 - 5 = 0 to 5 - 4 = 1 missing
        // gem.
        setGems(4);
        QVERIFY(!preview_->canUnlock());
        QCOMPARE(amountShown(), QStringLiteral("1"));
        QVERIFY(!preview_->unlockButton()->property("affordable").toBool());
        pressUnlock();
        // The pale button can still be pressed, but no dialog is opened, and the empty result_
        // shows that the popup stays.
        QCOMPARE(rig_->openers.calls, QStringList {});
        QVERIFY(!result_);
    }

    // Not now or the confirmation's close: nothing written, the preview closes with nothing.
    void declinedOrClosedWritesNothing_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("not now") << QVariant(false);
        QTest::newRow("closed") << QVariant();
    }
    void declinedOrClosedWritesNothing()
    {
        QFETCH(QVariant, answer);
        // The "closed" row carries an invalid QVariant, so no answer is scripted for the dialog.
        if (answer.isValid())
            rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), answer);
        // With the goal in the store an unlock could go through, so the zero counts below come
        // from the answer and not from a missing goal.
        rig_->putInAccount(QStringLiteral("goals/g1"), goal(5).forRequest());
        setGems(8);
        open(goal(5));
        pressUnlock();
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        // Even an explicit false from the confirmation is not passed on; the preview closes
        // without a value.
        QVERIFY(!result_->has_value());
        QCOMPARE(stored("unlocked_goals"), qsizetype(0));
        QCOMPARE(stored("transactions"), qsizetype(0));
    }

    // A completed unlock: one gem payment, the goal one lower, one redemption waiting; then the
    // notice and true.
    void completedUnlock()
    {
        rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        rig_->putInAccount(QStringLiteral("goals/g1"), goal(5, 2).forRequest());
        setGems(8);
        open(goal(5, 2));
        pressUnlock();
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(result_->value_or(QVariant()).toBool(), true);
        // gemsLeft is the balance after paying, 8 - 5 = 3. The list also fixes the order,
        // confirmation before notice, and its outer parentheses keep the commas from splitting the
        // macro's arguments.
        QCOMPARE(rig_->openers.calls,
            (QStringList { QStringLiteral("UnlockGoalConfirmationDialog gemsLeft=3 goalId=g1"),
                QStringLiteral("UnlockedGoalSentDialog") }));
        const QList<DocumentSnapshot> payments
            = rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("transactions")));
        QCOMPARE(payments.size(), qsizetype(1));
        QCOMPARE(payments.first().data().value(QStringLiteral("action")).toString(),
            QStringLiteral("gems-remove"));
        const QList<DocumentSnapshot> goals
            = rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("goals")));
        // Read back from the store: 2 redemptions before the unlock, 1 after it. The preview's own
        // copy is not consulted.
        QCOMPARE(
            Goal::fromDocumentSnapshot(goals.first().id(), goals.first().data()).fields().maxRedemptions, 1);
        const QList<DocumentSnapshot> waiting
            = rig_->pins.hub.store.readAll(FeatureScreenRig::accountPath(QStringLiteral("unlocked_goals")));
        QCOMPARE(waiting.size(), qsizetype(1));
        QCOMPARE(waiting.first().data().value(QStringLiteral("status")).toString(),
            QStringLiteral("waiting_approval"));
    }

    // The last unlock was taken meanwhile by another child: the reason, no notice, the preview
    // stays open.
    void refusedUnlockStaysOpen()
    {
        rig_->openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        // The store has 0 left while the preview is given 1, so the press gets as far as the
        // confirmation and the refusal comes from the stored count.
        rig_->putInAccount(QStringLiteral("goals/g1"), goal(5, 0).forRequest());
        setGems(8);
        open(goal(5, 1));
        pressUnlock();
        // Waits for the toast because a refused unlock never sets result_.
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        QVERIFY(rig_->toasts.shown.first().startsWith(QStringLiteral("ERROR ")));
        QVERIFY(!rig_->openers.calls.contains(QStringLiteral("UnlockedGoalSentDialog")));
        // Gives a late close the chance to arrive before result_ is checked for being empty.
        WidgetTestWindow::settle();
        QVERIFY(!result_);
        QCOMPARE(stored("unlocked_goals"), qsizetype(0));
    }

    // The child's goals screen opens the real preview from a tile; after an unlock the preview
    // closes with true and the screen shows its unlocked goals.
    void theGoalsScreenOpensThePreview()
    {
        goals_->putGoal(goal(5, 2));
        setGems(8);
        RecordingScreenOpeners& openers = rig_->openers;
        openers.results.insert(QStringLiteral("UnlockGoalConfirmationDialog"), true);
        GoalsServices* services = services_;
        // Builds the real widget for this one name and passes its ownership to the caller. Other
        // names get nullptr, so the confirmation still takes its scripted answer.
        openers.realView = [services](const QString& view, const QVariantMap& arguments) -> QWidget* {
            return view == QLatin1String("GoalPreview")
                ? GoalPreview::makeNamed(*services, arguments).release()
                : nullptr;
        };
        const ChildGoalsServices childGoals = rig_->childGoalsServices();
        QWidget* page = window().page();
        auto* screen = new ChildGoalsScreenMobileWeb(childGoals, kid, page);
        (new QVBoxLayout(page))->addWidget(screen);
        window().window()->show();
        QVERIFY(rig_->settle([screen] { return screen->showsContent(); }));
        QVERIFY(rig_->settle([this] { return window().find(QStringLiteral("goal_g1")) != nullptr; }));
        WidgetTestWindow::click(window().find(QStringLiteral("goal_g1")));
        QVERIFY(rig_->settle(
            [this] { return window().find<GoalPreview>(QStringLiteral("GoalPreview")) != nullptr; }));
        auto* preview = window().find<GoalPreview>(QStringLiteral("GoalPreview"));
        // The button is missing until the balance is known, so finding the preview is not enough
        // to press it.
        QVERIFY(rig_->settle([preview] { return preview->unlockButton() != nullptr; }));
        WidgetTestWindow::click(preview->unlockButton());
        QVERIFY(rig_->settle([screen] { return screen->selectedTab() == 1; }));
        QVERIFY(openers.calls.contains(QStringLiteral("UnlockedGoalSentDialog")));
        QVERIFY(!window().find(QStringLiteral("GoalPreview")));
        // Deleted while childGoals, the local services object it was built from, still exists.
        delete screen;
    }

    // By name: a goal of the hub's list makes the preview; one no longer listed makes nothing.
    void openedByName()
    {
        QVERIFY(
            !GoalPreview::makeNamed(*services_, { { QStringLiteral("goalId"), QStringLiteral("gone") } }));
        rig_->putInAccount(QStringLiteral("goals/g1"), goal(5).forRequest());
        // The factory looks the goal up in the hub's list, so the stored document must have
        // reached that stream first.
        QVERIFY(rig_->settle(
            [this] { return !streams().listOfGoals.currentValue().value_or(QList<Goal> {}).isEmpty(); }));
        std::unique_ptr<GoalPreview> named = GoalPreview::makeNamed(*services_,
            { { QStringLiteral("goalId"), QStringLiteral("g1") }, { QStringLiteral("avatarId"), kid } });
        QVERIFY(named);
        QCOMPARE(named->goal().cost(), qint64(5));
    }
};

QTEST_MAIN(TestGoalPreview)
#include "test_goal_preview.moc"
