/*
 * Fills the rig's store with goals and unlock requests, opens the parent's goals screen or single
 * request cards on it, presses their buttons and compares the stored status, the refunds, the
 * toasts and the buttons that remain. Data goes into the store and comes back through the hub's
 * streams, so the helpers wait for a stream or a table to catch up before a test reads it. Rows
 * and buttons are looked up afresh by id and visibility, because a status change alters what a row
 * shows. The screen has to be destroyed before the rig whose services it uses.
 */
#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/unlocked_goal_service.h"
#include "support/ui/goals_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/goals/goals_screen_mobile_web.h"
#include "ui/goals/unlocked_goal_card.h"
#include "widgets/badges/count_badge.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {

// The child that init() adds to the rig's own family, so that a goal can be linked to three
// children.
const QString thirdKid = QStringLiteral("av-kid3");
// Unlike the reject, provide and undo buttons, this id holds no goal name. Several rows or cards
// can show it at once, so it has to be searched for inside one of them.
const QString approveId = QStringLiteral("page_goal::page_title_global::approve");

// Makes a request created one minute (60,000 ms) before the rig's clock. All requests share that
// time, so it can't decide the order between two of them. The goal id is derived, r1 giving g-r1,
// and no such goal needs to be stored.
UnlockedGoal request(const QString& id, const QString& name, UnlockedGoalStatus status,
    const QString& avatarId = PinFamily::kid)
{
    UnlockedGoal::Fields fields;
    fields.name = name;
    fields.avatarId = avatarId;
    fields.cost = 15;
    fields.goalId = QStringLiteral("g-") + id;
    fields.status = status;
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 60'000);
    fields.updatedAt = fields.createdAt;
    return UnlockedGoal(id, fields);
}

} // namespace

// The parent's goals section: the goals table's order and looks, the requests table's order,
// badges and buttons, and what each button writes, in the table and on the request's card.
class TestGoalsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<GoalsRig> rig_;
    // Made in open(), deleted in cleanup(); stays null in tests that never open the screen.
    GoalsScreenMobileWeb* screen_ = nullptr;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    SelectedDependenciesService& hub() { return rig_->screen.hub(); }

    // Stores the requests, then waits until the hub's list has exactly as many. The count covers
    // the whole list, so this suits one call per test, starting from no requests.
    void putRequests(const QList<UnlockedGoal>& requests)
    {
        for (const UnlockedGoal& goal : requests)
            rig_->screen.putInAccount(QStringLiteral("unlocked_goals/") + goal.id(), goal.forRequest());
        QVERIFY(rig_->settle([this, n = requests.size()] {
            return hub().streams().listOfUnlockedGoals.currentValue().value_or(QList<UnlockedGoal> {}).size()
                == n;
        }));
    }
    // Without arguments the screen opens on the goals tab. The wait covers the screen's content; a
    // table's rows may come later and are awaited by the caller.
    void open(std::optional<GoalsScreenArguments> arguments = std::nullopt)
    {
        screen_ = new GoalsScreenMobileWeb(*rig_->services, arguments);
        rig_->screen.show(screen_, 1200);
        QVERIFY(rig_->settle([this] { return screen_->showsContent(); }));
        WidgetTestWindow::settle();
    }
    void openRequests()
    {
        open(GoalsScreenArguments { .initialInnerTabIndex = GoalsScreenArguments::unlockedGoalsTab });
        // The table loads its rows separately from the screen, so both waits are needed before a
        // row can be looked up.
        QVERIFY(rig_->settle([this] { return screen_->unlockedGoalsTable()->state().rows().has_value(); }));
        WidgetTestWindow::settle();
    }
    // Takes the ids in the order of the table's state, not from the painted rows. Rows not loaded
    // yet give an empty list.
    QStringList shownRequests()
    {
        QStringList ids;
        for (const UnlockedGoal& goal :
            screen_->unlockedGoalsTable()->state().rows().value_or(QList<UnlockedGoal> {}))
            ids.append(goal.id());
        return ids;
    }
    // The object names of the action buttons in a request's row.
    QStringList buttonsOf(QWidget* row)
    {
        QStringList ids;
        // The marker keeps a missing row apart from a row without buttons, which gives an empty
        // list, as a rejected request does.
        if (!row)
            return { QStringLiteral("<no row>") };
        for (ProgressButton* button : row->findChildren<ProgressButton*>()) {
            // findChildren() also returns hidden buttons. isVisible() is true only when the
            // parents are shown too, so the row or card must already be in a shown window.
            if (button->isVisible())
                ids.append(button->objectName());
        }
        return ids;
    }
    // The shown table row of that test id.
    QWidget* testRow(const QString& id)
    {
        // Matches the dynamic property "testId", not the object name, and skips hidden widgets,
        // such as those on the tab that is not selected. Gives null when nothing fits.
        for (QWidget* widget : window().window()->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->property("testId").toString() == id)
                return widget;
        }
        return nullptr;
    }
    QWidget* rowOf(const QString& id) { return testRow(QStringLiteral("tid_unlocked_goal_") + id); }
    // Reads the store directly, so it can report a new status before the table has redrawn the
    // row. A missing document gives nullopt.
    std::optional<UnlockedGoalStatus> storedStatus(const QString& id)
    {
        const std::optional<DocumentMap> stored = rig_->screen.pins.hub.store.read(
            FeatureScreenRig::accountPath(QStringLiteral("unlocked_goals")), id);
        if (!stored)
            return std::nullopt;
        return UnlockedGoalStatusParser::toUnlockedGoalStatus(stored->value("status").toString());
    }
    // Picks the transactions whose action is "gems-add" and passes over others, so its size tells
    // how often a cost was given back.
    QList<DocumentMap> refunds()
    {
        QList<DocumentMap> found;
        for (const DocumentSnapshot& snapshot : rig_->screen.pins.hub.store.readAll(
                 FeatureScreenRig::accountPath(QStringLiteral("transactions")))) {
            if (snapshot.data().value("action") == DocumentValue("gems-add"))
                found.append(snapshot.data());
        }
        return found;
    }
    static QString labelText(QWidget* scope, const QString& name)
    {
        auto* label = scope->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Builds the text in the form in which the rig records a toast: the type, a space, then the
    // translated message.
    static QString shownToast(const char* type, const QString& key)
    {
        return QString::fromLatin1(type) + QLatin1Char(' ') + LocKey(QStringLiteral("page_goal"), key).text();
    }
    // Clicks the visible button of that id inside the scope, the last one if several are visible.
    // The id is printed when the scope or the button is missing, and such a failure ends this
    // helper but not the calling test.
    void press(QWidget* scope, const QString& id)
    {
        QVERIFY2(scope, qPrintable(id));
        ProgressButton* button = nullptr;
        for (ProgressButton* candidate : scope->findChildren<ProgressButton*>(id)) {
            if (candidate->isVisible())
                button = candidate;
        }
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<GoalsRig>();
        // The tests compare literal English texts such as "0 left" and "+2 more".
        rig_->screen.pinEnglish();
        Avatar::Fields third;
        third.userType = UserType::CHILD;
        third.name = QStringLiteral("Zed");
        third.userId = QStringLiteral("u-kid3");
        rig_->screen.putInAccount(
            QStringLiteral("avatars/") + thirdKid, Avatar(thirdKid, third).forRequest());
        // The rig brings three avatars and the one just stored makes four. Waiting here means its
        // name is known before a screen is built.
        QVERIFY(rig_->settle([this] {
            return hub().streams().listOfAvatars.currentValue().value_or(QList<Avatar> {}).size() == 4;
        }));
    }
    void cleanup()
    {
        // Goes first because the screen works on the rig's services. Deleting null is harmless in
        // tests without a screen, and Qt takes a deleted widget out of its parent.
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    // The tab the section opens on, from the address's query or the parent home's section.
    void arguments_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<int>("tab");
        // A number and its text form both select tab 1; text that is no number and a missing entry
        // both fall back to tab 0.
        QTest::newRow("number") << QVariantMap { { "initialInnerTabIndex", 1 } } << 1;
        QTest::newRow("numeric text") << QVariantMap { { "initialInnerTabIndex", "1" } } << 1;
        QTest::newRow("not a number") << QVariantMap { { "initialInnerTabIndex", "x" } } << 0;
        QTest::newRow("absent") << QVariantMap {} << 0;
    }
    void arguments()
    {
        QFETCH(QVariantMap, data);
        QFETCH(int, tab);
        QCOMPARE(GoalsScreenArguments::fromRoutingData(data).initialInnerTabIndex, tab);
    }

    // Most redemptions left first, equal ones by cost, highest first; a sold-out goal at half
    // opacity showing 0 left; the narrow card names the first linked child and how many more.
    void goalsTable()
    {
        Goal bike = GoalsRig::goal(QStringLiteral("bike"), QStringLiteral("Bike"), 5, 2);
        Goal zoo = GoalsRig::goal(QStringLiteral("zoo"), QStringLiteral("Zoo"), 9, 2);
        Goal gone = GoalsRig::goal(QStringLiteral("gone"), QStringLiteral("Gone"), 30, 0);
        // Starts from the rig's goal, which is linked to one child, and widens the links to three.
        Goal::Fields everyone
            = GoalsRig::goal(QStringLiteral("all"), QStringLiteral("Cinema"), 1, 5).fields();
        everyone.linkedAvatars = { PinFamily::kid, PinFamily::secondKid, thirdKid };
        // Stored in another order than the one expected below, so a table that merely kept this
        // order would fail.
        for (const Goal& goal : { bike, zoo, gone, Goal(QStringLiteral("all"), everyone) })
            rig_->putGoal(goal);
        open();
        QVERIFY(rig_->settle([this] { return screen_->goalsTable()->state().rows().has_value(); }));
        WidgetTestWindow::settle();
        QStringList names;
        for (const Goal& goal : *screen_->goalsTable()->state().rows())
            names.append(goal.displayName());
        // Cinema has 5 left. Zoo and Bike both have 2, so the cost decides, 9 before 5. Gone costs
        // the most, 30, but with 0 left it comes last.
        QCOMPARE(names, (QStringList { "Cinema", "Zoo", "Bike", "Gone" }));

        QWidget* goneRow = testRow(QStringLiteral("tid_goal_gone"));
        QVERIFY(goneRow);
        auto* left = goneRow->findChild<QLabel*>(QStringLiteral("tid_goal_items_left"));
        QVERIFY(left);
        QCOMPARE(left->text(), QStringLiteral("0 left"));
        // The half opacity is an effect on the label itself. A goal that can still be redeemed has
        // no effect at all, rather than one at full opacity, as the Bike row shows.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(left->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.5);
        QWidget* bikeRow = testRow(QStringLiteral("tid_goal_bike"));
        QVERIFY(bikeRow);
        QVERIFY(!bikeRow->findChild<QLabel*>(QStringLiteral("tid_goal_items_left"))->graphicsEffect());

        // Made without a parent, so the test owns the card. It is never shown, and its labels are
        // therefore found by name alone, without a visibility check.
        std::unique_ptr<QWidget> single(screen_->goalCard(bike, nullptr));
        QCOMPARE(
            labelText(single.get(), QStringLiteral("tid_goal_first_child")), PinFamily::kidAvatar().name());
        QVERIFY(!single->findChild<QLabel*>(QStringLiteral("tid_goal_other_users")));
        std::unique_ptr<QWidget> three(screen_->goalCard(Goal(QStringLiteral("all"), everyone), nullptr));
        // One of the three linked children is named, which leaves 3 - 1 = 2.
        QCOMPARE(labelText(three.get(), QStringLiteral("tid_goal_other_users")), QStringLiteral("+2 more"));
    }

    // Requests open in status order, each row with its status's buttons and the rejected
    // one's cost struck; the tab's badge counts the waiting ones.
    void requestsTable()
    {
        // Stored from the last status to the first, the reverse of the expected order. The child
        // of r0 is not in the family, yet its request must still get a row, its buttons and a
        // place in the badge's count.
        putRequests({ request("r4", "Kite", UnlockedGoalStatus::received),
            request("r3", "Ball", UnlockedGoalStatus::rejected),
            request("r2", "Book", UnlockedGoalStatus::approved_not_received, thirdKid),
            request("r1", "Bike", UnlockedGoalStatus::waiting_approval),
            request("r0", "Game", UnlockedGoalStatus::waiting_approval, QStringLiteral("gone-child")) });
        openRequests();
        QCOMPARE(screen_->selectedTab(), 1);
        const QStringList order = shownRequests();
        QCOMPARE(order.mid(2), (QStringList { "r2", "r3", "r4" }));
        // r0 and r1 share both status and time, so their mutual order is left open and they are
        // compared as a set.
        QCOMPARE(QSet<QString>(order.begin(), order.begin() + 2), (QSet<QString> { "r0", "r1" }));
        QCOMPARE(buttonsOf(rowOf("r1")), (QStringList { "Bike_global::reject", approveId }));
        QCOMPARE(buttonsOf(rowOf("r0")), (QStringList { "Game_global::reject", approveId }));
        // An approved request can still be rejected until it is provided; after that, undo is the
        // one button left, as r4 shows.
        QCOMPARE(buttonsOf(rowOf("r2")), (QStringList { "Book_global::reject", "Book_global::provide" }));
        QCOMPARE(buttonsOf(rowOf("r3")), QStringList {});
        QCOMPARE(buttonsOf(rowOf("r4")), QStringList { "Kite_global::undo" });
        QCOMPARE(
            rowOf("r3")->findChild<QWidget*>(QStringLiteral("tid_unlocked_goal_cost"))->property("struck"),
            true);
        QCOMPARE(
            rowOf("r2")->findChild<QWidget*>(QStringLiteral("tid_unlocked_goal_cost"))->property("struck"),
            false);
        auto* badge = window().find<CountBadge>(QStringLiteral("tid_unlocked_goals_badge"));
        QVERIFY(badge);
        // Counts r0 and r1. The approved request r2 no longer adds to it.
        QCOMPARE(badge->count(), 2);
    }

    // Each button's call through the store, its toast, and the buttons that follow; a
    // rejection refunds the cost once, by the selected parent.
    void actions_data()
    {
        // One row per move: the status before, the button pressed, the status after, the toast's
        // key and the buttons the row then offers. The button names start with "Bike", the name
        // that actions() gives its request.
        QTest::addColumn<UnlockedGoalStatus>("from");
        QTest::addColumn<QString>("button");
        QTest::addColumn<UnlockedGoalStatus>("to");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("buttonsAfter");
        QTest::newRow("approve") << UnlockedGoalStatus::waiting_approval << approveId
                                 << UnlockedGoalStatus::approved_not_received << "goal_approved"
                                 << QStringList { "Bike_global::reject", "Bike_global::provide" };
        QTest::newRow("reject waiting") << UnlockedGoalStatus::waiting_approval << "Bike_global::reject"
                                        << UnlockedGoalStatus::rejected << "goal_rejected" << QStringList {};
        // Rejecting is possible from two statuses, and both ways lead to the same status, toast
        // and single refund.
        QTest::newRow("reject approved") << UnlockedGoalStatus::approved_not_received << "Bike_global::reject"
                                         << UnlockedGoalStatus::rejected << "goal_rejected" << QStringList {};
        QTest::newRow("provide") << UnlockedGoalStatus::approved_not_received << "Bike_global::provide"
                                 << UnlockedGoalStatus::received << "goal_provided"
                                 << QStringList { "Bike_global::undo" };
        // Undo goes back one step, to approved but not received, and not to waiting, so reject and
        // provide are offered again.
        QTest::newRow("undo") << UnlockedGoalStatus::received << "Bike_global::undo"
                              << UnlockedGoalStatus::approved_not_received << "goal_undone"
                              << QStringList { "Bike_global::reject", "Bike_global::provide" };
    }
    void actions()
    {
        QFETCH(UnlockedGoalStatus, from);
        QFETCH(QString, button);
        QFETCH(UnlockedGoalStatus, to);
        QFETCH(QString, toast);
        QFETCH(QStringList, buttonsAfter);
        putRequests({ request("r1", "Bike", from) });
        openRequests();
        press(rowOf("r1"), button);
        // The stored status changes first and the row follows through the stream, so the two are
        // awaited one after the other.
        QVERIFY(rig_->settle([&] { return storedStatus("r1") == to; }));
        QVERIFY(rig_->settle([&] { return buttonsOf(rowOf("r1")) == buttonsAfter; }));
        // Compares the whole list, so a second toast would fail the test as well.
        QCOMPARE(rig_->screen.toasts.shown, QStringList { shownToast("SUCCESS", toast) });
        const QList<DocumentMap> refunded = refunds();
        // A refund belongs to a rejection alone; approving, providing and undoing must leave the
        // gems as they are.
        QCOMPARE(refunded.size(), to == UnlockedGoalStatus::rejected ? 1 : 0);
        if (!refunded.isEmpty()) {
            // The gems go back to the child who made the request, while the transaction names the
            // parent as its creator.
            QCOMPARE(refunded.first().value("avatarId"), DocumentValue(PinFamily::kid));
            QCOMPARE(refunded.first().value("createdByAvatarId"), DocumentValue(PinFamily::parent));
        }
    }

    // The card made by name: nothing for an unknown request; a waiting request's card approves
    // through the store; a card left behind by a rejection in the table fails its own
    // rejection with the failure toast, and the cost is refunded once.
    void cardByName()
    {
        putRequests({ request("r1", "Bike", UnlockedGoalStatus::waiting_approval),
            request("r2", "Kite", UnlockedGoalStatus::waiting_approval),
            request("r3", "Ball", UnlockedGoalStatus::rejected, QStringLiteral("gone-child")) });
        const QVariantMap unknown { { "unlockedGoalId", "nope" } };
        QVERIFY(!UnlockedGoalCard::makeNamed(*rig_->services, unknown));

        std::unique_ptr<QWidget> rejected
            = UnlockedGoalCard::makeNamed(*rig_->services, QVariantMap { { "unlockedGoalId", "r3" } });
        // This request's child is not among the avatars, yet a card is made, with the status badge
        // and the line about the wish but no buttons.
        QVERIFY(rejected);
        QVERIFY(rejected->findChildren<ProgressButton*>().isEmpty());
        QVERIFY(rejected->findChild<QWidget*>(QStringLiteral("tid_status_badge_rejected")));
        QVERIFY(rejected->findChild<QWidget*>(QStringLiteral("tid_wants_to_unlock_goal")));

        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        std::unique_ptr<QWidget> first
            = UnlockedGoalCard::makeNamed(*rig_->services, QVariantMap { { "unlockedGoalId", "r1" } });
        std::unique_ptr<QWidget> second
            = UnlockedGoalCard::makeNamed(*rig_->services, QVariantMap { { "unlockedGoalId", "r2" } });
        // Adding to the holder's layout makes the holder the parent, so the unique_ptr has to give
        // up ownership here.
        column->addWidget(first.release());
        column->addWidget(second.release());
        rig_->screen.show(holder, 600);
        WidgetTestWindow::settle();
        // The cards must be shown for their buttons to count as visible. The approve id appears
        // twice, which is why the presses below search within one card and not in the holder.
        QCOMPARE(buttonsOf(holder),
            (QStringList { "Bike_global::reject", approveId, "Kite_global::reject", approveId }));
        press(holder->findChildren<UnlockedGoalCard*>().at(0), approveId);
        QVERIFY(
            rig_->settle([&] { return storedStatus("r1") == UnlockedGoalStatus::approved_not_received; }));
        QCOMPARE(rig_->screen.toasts.shown,
            QStringList { shownToast("SUCCESS", QStringLiteral("goal_approved")) });

        // The second card stays as it was built while the request is rejected elsewhere.
        auto* kite = holder->findChildren<UnlockedGoalCard*>().at(1);
        bool done = false;
        // The service and the flag are passed as parameters because a coroutine keeps copies of
        // its parameters, while captures would die with this temporary lambda at the end of the
        // statement. The flag has to outlive the coroutine, so the test waits for it next.
        [](UnlockedGoalService* service, bool* done) -> QCoro::Task<void> {
            const Outcome<bool> rejected
                = co_await service->rejectUnlockedGoal(QStringLiteral("r2"), PinFamily::parent);
            *done = rejected.ok();
        }(&rig_->services->unlockedGoals, &done);
        QVERIFY(rig_->settle([&] { return done; }));
        // The card still offers the button of a waiting request although the store already says
        // rejected, so this second rejection reaches the service and is refused there.
        press(kite, "Kite_global::reject");
        // The approval's toast is the first and this failure the second; the rejection made
        // directly through the service shows none.
        QVERIFY(rig_->settle([&] { return rig_->screen.toasts.shown.size() == 2; }));
        QCOMPARE(
            rig_->screen.toasts.shown.last(), shownToast("ERROR", QStringLiteral("failed_to_reject_goal")));
        // The one refund comes from the first rejection. The failed one must not pay the child
        // again.
        QCOMPARE(refunds().size(), 1);
    }

    // A search typed in the goals tab is still there after a visit to the requests tab.
    void searchKeptAcrossTabs()
    {
        rig_->putGoal(GoalsRig::goal(QStringLiteral("bike"), QStringLiteral("Bike"), 5));
        open();
        // The field is looked up once and the same pointer is read after both switches, so the
        // test also expects the goals tab to keep its widgets instead of building them anew.
        auto* search = screen_->goalsTable()->findChild<QLineEdit*>(QStringLiteral("table_widget::search"));
        QVERIFY(search);
        search->setText(QStringLiteral("bik"));
        screen_->tabs()->tabBar()->setCurrentIndex(1);
        WidgetTestWindow::settle();
        QCOMPARE(screen_->selectedTab(), 1);
        screen_->tabs()->tabBar()->setCurrentIndex(0);
        WidgetTestWindow::settle();
        QCOMPARE(screen_->selectedTab(), 0);
        QCOMPARE(search->text(), QStringLiteral("bik"));
        // Keeping the text is not enough: the field must also be on show again after the return.
        QVERIFY(search->isVisible());
    }
};

// Q_OBJECT is used in a .cpp file here, so the .moc file has to be included after the class for
// its meta-object code to be built.
QTEST_MAIN(TestGoalsScreenMobileWeb)
#include "test_goals_screen_mobile_web.moc"
