/*
 * Checks what UnlockedGoalService writes when a child unlocks a goal and when that redemption is
 * approved, provided, undone or rejected. init() builds a new store, clock and set of services
 * before each test, and cleanup() takes them down again. The tests place goals or redemptions
 * directly in the store, call the service, then read the documents back, so a right return value
 * with wrong data still fails. Refusals and failed commits are checked for leaving no trace. Ids
 * come from a counter and times from a fake clock, which lets both be compared exactly.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/enum_traits.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "services/goal_service.h"
#include "services/transaction_service.h"
#include "services/unlocked_goal_service.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"
#include "support/foundation/scoped_localisations.h"
#include "support/services/account_store_fixture.h"

#include <QtTest>

using namespace zentavo;

namespace {

// Builds a goal offered to c1 by default, the child for whom the tests unlock. Only the values
// that decide whether an unlock is allowed, and its price, are parameters.
Goal goal(const QString& id, qint64 cost, qint64 maxRedemptions,
    const QStringList& linked = { QStringLiteral("c1") })
{
    Goal::Fields fields;
    fields.name = QStringLiteral("Bike");
    fields.linkedAvatars = linked;
    fields.cost = cost;
    fields.maxRedemptions = maxRedemptions;
    return Goal(id, fields);
}

// Builds a redemption whose dates fit its status, as if the earlier steps had already run. A
// received one gets both approvedAt and receivedAt, a rejected one only rejectedAt, and a waiting
// one none of the three.
UnlockedGoal redemption(const QString& id, UnlockedGoalStatus status, const Timestamp& at)
{
    UnlockedGoal::Fields fields;
    fields.name = QStringLiteral("Bike");
    fields.avatarId = QStringLiteral("c1");
    fields.cost = 15;
    fields.goalId = QStringLiteral("g1");
    fields.transactionId = QStringLiteral("paid");
    fields.status = status;
    fields.createdAt = at;
    fields.updatedAt = at;
    // Received is included because a goal must be approved before it is handed over. Undoing the
    // receipt can then fall back to an approval date that is already there.
    if (status == UnlockedGoalStatus::approved_not_received || status == UnlockedGoalStatus::received)
        fields.approvedAt = at;
    if (status == UnlockedGoalStatus::received)
        fields.receivedAt = at;
    if (status == UnlockedGoalStatus::rejected)
        fields.rejectedAt = at;
    return UnlockedGoal(id, fields);
}

// Names a service call so that a data table can hold it as a value; run() turns it into the call.
enum class Step { Approve, Provide, Undo, Reject };

} // namespace

// Lets QFETCH and addColumn carry these enums through QVariant. The macro specialises a Qt
// template, so it has to stand outside any namespace, and before the test functions that use the
// types.
Q_DECLARE_METATYPE(UnlockedGoalStatus)
Q_DECLARE_METATYPE(Step)

class TestUnlockedGoalService : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppSharedPreferences> prefs_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TimeService> time_;
    // The services below are built from this fixture's provider and ids, so it has to outlive
    // them.
    std::unique_ptr<AccountStoreFixture> f_;
    std::unique_ptr<TransactionService> transactions_;
    std::unique_ptr<GoalService> goals_;
    std::unique_ptr<UnlockedGoalService> service_;
    std::unique_ptr<testing::ScopedLocalisations> texts_;
    // Number of the last id handed to the service. init() sets it back to 0, so the first id in
    // each test is id-1 whatever ran before.
    int nextId_ = 0;

    // The time a write is expected to carry. It stands still until a test advances the clock, so
    // stamps can be compared for equality.
    Timestamp now() const { return Timestamp::fromMillisecondsSinceEpoch(clock_->nowMs()); }
    DocumentReference doc(const QString& path) { return f_->doc(path); }
    // Gives nullopt for a document that does not exist, so that absence can be compared like any
    // other content. Callers that dereference the result directly rely on the document being
    // there.
    std::optional<DocumentMap> read(const QString& path)
    {
        const DocumentSnapshot snapshot = StoreFixture::await(doc(path).get()).value();
        return snapshot.exists() ? std::optional<DocumentMap>(snapshot.data()) : std::nullopt;
    }
    QList<DocumentSnapshot> all(const QString& collection) { return f_->documents(collection); }
    // A failing QVERIFY marks the test as failed but returns only from this helper, so the calling
    // test still runs on.
    void put(const QString& path, const DocumentMap& data)
    {
        QVERIFY(StoreFixture::await(doc(path).set(data)).ok());
    }
    // Stores u1 with dates at 100 seconds after the epoch, far before the fake clock's time. A
    // date equal to now() afterwards must therefore have been written by the step under test.
    void putRedemption(UnlockedGoalStatus status)
    {
        put(QStringLiteral("unlocked_goals/u1"),
            redemption(QStringLiteral("u1"), status, Timestamp(100, 0)).forRequest());
    }
    // Runs one step to its end and returns its outcome. Rejecting also needs the avatar who does
    // it, fixed here as "parent", which the refund check looks for later.
    Outcome<bool> run(Step step, const QString& id = QStringLiteral("u1"))
    {
        switch (step) {
        case Step::Approve:
            return finish(service_->approveUnlockedGoal(id));
        case Step::Provide:
            return finish(service_->provideUnlockedGoal(id));
        case Step::Undo:
            return finish(service_->undoProvidedGoal(id));
        case Step::Reject:
            return finish(service_->rejectUnlockedGoal(id, QStringLiteral("parent")));
        }
        // The switch covers all four steps, so only a value outside the enum gets here.
        return false;
    }

private Q_SLOTS:
    // The order matters: the preferences need the folder, the time service needs the preferences,
    // and the unlocked goal service takes references to the three services made before it.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        prefs_ = std::make_unique<AppSharedPreferences>();
        prefs_->initialize(dir_->path());
        clock_ = std::make_unique<FakeClock>(1'767'225'600'000);
        time_ = std::make_unique<TimeService>(*prefs_);
        f_ = std::make_unique<AccountStoreFixture>();
        transactions_ = std::make_unique<TransactionService>(f_->provider, f_->ids, LogService::instance());
        goals_ = std::make_unique<GoalService>(f_->provider, f_->ids, LogService::instance());
        nextId_ = 0;
        // The generator captures this and counts up, which makes the order of requests visible: an
        // unlock takes id-1 for the redemption and id-2 for its payment.
        service_ = std::make_unique<UnlockedGoalService>(
            f_->provider, f_->ids, [this] { return QStringLiteral("id-%1").arg(++nextId_); }, *transactions_,
            *time_, LogService::instance(), *goals_);
        // Fixes the two texts used in transaction descriptions. The {} is replaced by the goal's
        // name, so Bike gives "Bike was rejected".
        texts_ = std::make_unique<testing::ScopedLocalisations>(
            testing::ScopedLocalisations::Rows { { "transaction_pages", "unlock_goal", "Unlocked {}" },
                { "transaction_pages", "was_rejected", "{} was rejected" } });
    }
    // Takes things down in the reverse of init(), so nothing is destroyed while a later object
    // still refers to it. dir_ is left for the next init() to replace, so the folder outlives the
    // preferences stored in it.
    void cleanup()
    {
        texts_.reset();
        service_.reset();
        goals_.reset();
        transactions_.reset();
        f_.reset();
        time_.reset();
        clock_.reset();
        prefs_.reset();
    }

    void unlockPaysLowersTheStoredCountAndWaitsForApproval();
    void unlockIsRefusedWithNothingWritten_data();
    void unlockIsRefusedWithNothingWritten();
    void unlockFailingAtCommitLeavesNothing();
    void stepsActOnlyFromTheirStates_data();
    void stepsActOnlyFromTheirStates();
    void provideThenUndoKeepsTheApproval();
    void rejectingTwiceRefundsOnce();
    void unknownIdOrNoAccountGivesFalse();
    void getUnlockedGoalReadsOnce();
};

// Follows one successful unlock through its three documents: the payment, the goal with its
// lowered count, and the redemption that waits for approval.
void TestUnlockedGoalService::unlockPaysLowersTheStoredCountAndWaitsForApproval()
{
    // The stored goal was renamed meanwhile; the caller's copy is older.
    Goal stored = goal(QStringLiteral("g1"), 15, 2);
    put(QStringLiteral("goals/g1"), stored.copyWith({ .name = QStringLiteral("Red bike") }).forRequest());

    // The goal passed in still says Bike while the store says Red bike. The checks below use this
    // difference to see which copy the service worked from.
    const Outcome<UnlockedGoal> unlocked = finish(service_->unlockGoal(stored, QStringLiteral("c1")));
    QVERIFY2(unlocked.ok(), qPrintable(unlocked.ok() ? QString() : unlocked.error().toString()));

    const QString redemptionId = unlocked.value().id();
    const QString paymentId = unlocked.value().fields().transactionId;
    // The redemption takes its id before the payment does; swapping the two requests in the
    // service would break these two lines.
    QCOMPARE(redemptionId, QStringLiteral("id-1"));
    QCOMPARE(paymentId, QStringLiteral("id-2"));

    const DocumentMap payment = *read(QStringLiteral("transactions/") + paymentId);
    QCOMPARE(payment.value("action"), DocumentValue("gems-remove"));
    QCOMPARE(payment.value("accountId"), DocumentValue("a1"));
    QCOMPARE(payment.value("avatarId"), DocumentValue("c1"));
    QCOMPARE(payment.value("createdByAvatarId"), DocumentValue("c1"));
    QCOMPARE(payment.value("avatarMap"), DocumentValue(DocumentMap { { "c1", "" } }));
    // The new name shows that the description is built from the stored goal and not from the
    // caller's copy.
    QCOMPARE(payment.value("description"), DocumentValue("Unlocked Red bike"));
    QCOMPARE(payment.value("createdAt"), DocumentValue(now()));
    QCOMPARE(payment.value("doneAt"), DocumentValue(nullptr));
    QCOMPARE(payment.value("recurringCalendars"), DocumentValue(DocumentList {}));
    // The cost of 15 sits in the second place of the reward and the other places stay zero. The
    // direction comes from the action gems-remove, not from a negative amount.
    QCOMPARE(ActivityReward::fromJson(payment.value("given").toMap()), ActivityReward(0, 15, 0, 0));

    // The count falls from 2 to 1 and the new name survives, so the caller's older copy was not
    // written over the stored goal.
    const DocumentMap goalAfter = *read(QStringLiteral("goals/g1"));
    QCOMPARE(goalAfter.value("maxRedemptions"), DocumentValue(qint64(1)));
    QCOMPARE(goalAfter.value("name"), DocumentValue("Red bike"));

    const DocumentMap waiting = *read(QStringLiteral("unlocked_goals/") + redemptionId);
    QCOMPARE(waiting.value("status"), DocumentValue("waiting_approval"));
    // The redemption keeps the payment's id, which ties the two documents together.
    QCOMPARE(waiting.value("transactionId"), DocumentValue(paymentId));
    QCOMPARE(waiting.value("goalId"), DocumentValue("g1"));
    QCOMPARE(waiting.value("avatarId"), DocumentValue("c1"));
    QCOMPARE(waiting.value("cost"), DocumentValue(qint64(15)));
    QCOMPARE(waiting.value("createdAt"), DocumentValue(now()));
}

// Each row breaks one condition. The caller's goal and the stored one are separate columns because
// the service has to check both.
void TestUnlockedGoalService::unlockIsRefusedWithNothingWritten_data()
{
    QTest::addColumn<Goal>("given");
    QTest::addColumn<std::optional<DocumentMap>>("stored");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("reason");

    const Goal good = goal(QStringLiteral("g1"), 15, 2);
    QTest::newRow("no account") << good << std::optional(good.forRequest()) << QString() << "No account";
    QTest::newRow("goal without id") << goal(QString(), 15, 2) << std::optional(good.forRequest()) << "a1"
                                     << "not stored";
    // The store still has 2 left here, so the caller's copy alone is enough for a refusal. The
    // next row turns this round: the caller sees 2 and the store has 0.
    QTest::newRow("none left in the caller's copy")
        << goal(QStringLiteral("g1"), 15, 0) << std::optional(good.forRequest()) << "a1"
        << "No redemption";
    QTest::newRow("none left as stored")
        << good << std::optional(goal(QStringLiteral("g1"), 15, 0).forRequest()) << "a1"
        << "No redemption";
    // An empty optional means the goal is never stored, as if it had been deleted after the caller
    // read it.
    QTest::newRow("goal deleted") << good << std::optional<DocumentMap>() << "a1"
                                  << "no longer exists";
    // The stored goal is linked to c2 only, while the caller's copy still offers it to c1, who
    // asks for it.
    QTest::newRow("no longer offered to the child")
        << good << std::optional(goal(QStringLiteral("g1"), 15, 2, { QStringLiteral("c2") }).forRequest())
        << "a1"
        << "not offered";
}

void TestUnlockedGoalService::unlockIsRefusedWithNothingWritten()
{
    QFETCH(Goal, given);
    QFETCH(std::optional<DocumentMap>, stored);
    QFETCH(QString, account);
    QFETCH(QString, reason);

    if (stored)
        put(QStringLiteral("goals/g1"), *stored);
    // An empty string in the table stands for having no selected account.
    f_->ids.accountId().add(account.isEmpty() ? std::nullopt : std::optional(account));

    const Outcome<UnlockedGoal> unlocked = finish(service_->unlockGoal(given, QStringLiteral("c1")));
    QVERIFY(!unlocked.ok());
    // All refusals share this code, so the message fragment is what shows that the intended check
    // stopped the unlock.
    QCOMPARE(unlocked.error().code(), QStringLiteral("failed-precondition"));
    QVERIFY2(unlocked.error().message().contains(reason), qPrintable(unlocked.error().message()));
    QVERIFY(all(QStringLiteral("transactions")).isEmpty());
    QVERIFY(all(QStringLiteral("unlocked_goals")).isEmpty());
    // Compares the whole goal, so the count must not have been lowered. For the deleted goal both
    // sides are nullopt: a refused unlock must not create it again.
    QCOMPARE(read(QStringLiteral("goals/g1")), stored);
}

// The refusals above stop before writing; here the checks pass and the write itself fails.
void TestUnlockedGoalService::unlockFailingAtCommitLeavesNothing()
{
    const Goal stored = goal(QStringLiteral("g1"), 15, 2);
    put(QStringLiteral("goals/g1"), stored.forRequest());
    // Only the write to unlocked_goals is made to fail. The payment and the lowered count must
    // vanish with it, which holds only while all three go into the same commit.
    f_->store.store->faults().failNext(FaultInjector::Operation::Write,
        QStringLiteral("accounts/a1/unlocked_goals"), QStringLiteral("unavailable"));

    const Outcome<UnlockedGoal> unlocked = finish(service_->unlockGoal(stored, QStringLiteral("c1")));
    QVERIFY(!unlocked.ok());
    QCOMPARE(unlocked.error().code(), QStringLiteral("unavailable"));
    QVERIFY(all(QStringLiteral("transactions")).isEmpty());
    QVERIFY(all(QStringLiteral("unlocked_goals")).isEmpty());
    QCOMPARE(read(QStringLiteral("goals/g1")), std::optional(stored.forRequest()));
}

// Lists moves between states: the state before, the step, whether it may act, and the state after.
// In rows where the step may not act, the last state repeats the first.
void TestUnlockedGoalService::stepsActOnlyFromTheirStates_data()
{
    QTest::addColumn<UnlockedGoalStatus>("from");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("acts");
    QTest::addColumn<UnlockedGoalStatus>("to");

    using S = UnlockedGoalStatus;
    QTest::newRow("approve waiting") << S::waiting_approval << Step::Approve << true
                                     << S::approved_not_received;
    QTest::newRow("approve received") << S::received << Step::Approve << false << S::received;
    QTest::newRow("approve rejected") << S::rejected << Step::Approve << false << S::rejected;
    QTest::newRow("provide approved") << S::approved_not_received << Step::Provide << true << S::received;
    QTest::newRow("provide waiting") << S::waiting_approval << Step::Provide << false << S::waiting_approval;
    QTest::newRow("undo received") << S::received << Step::Undo << true << S::approved_not_received;
    QTest::newRow("undo approved") << S::approved_not_received << Step::Undo << false
                                   << S::approved_not_received;
    QTest::newRow("reject waiting") << S::waiting_approval << Step::Reject << true << S::rejected;
    // Rejection is still possible after approval, but no longer once the goal has been received,
    // as the next row shows.
    QTest::newRow("reject approved") << S::approved_not_received << Step::Reject << true << S::rejected;
    QTest::newRow("reject received") << S::received << Step::Reject << false << S::received;
    QTest::newRow("reject rejected") << S::rejected << Step::Reject << false << S::rejected;
}

void TestUnlockedGoalService::stepsActOnlyFromTheirStates()
{
    QFETCH(UnlockedGoalStatus, from);
    QFETCH(Step, step);
    QFETCH(bool, acts);
    QFETCH(UnlockedGoalStatus, to);

    putRedemption(from);
    const DocumentMap before = *read(QStringLiteral("unlocked_goals/u1"));
    const Outcome<bool> result = run(step);
    // A step that does not fit the state is no error: the outcome is ok and carries false.
    QVERIFY(result.ok());
    QCOMPARE(result.value(), acts);

    const DocumentMap after = *read(QStringLiteral("unlocked_goals/u1"));
    QCOMPARE(after.value("status"), DocumentValue(valueName(to)));
    if (!acts) {
        // Compares every field, so even updatedAt must stay at its old value when nothing was
        // done.
        QCOMPARE(after, before);
        QVERIFY(all(QStringLiteral("transactions")).isEmpty());
        return;
    }
    QCOMPARE(after.value("updatedAt"), DocumentValue(now()));
    const QList<DocumentSnapshot> entries = all(QStringLiteral("transactions"));
    // Only a rejection moves gems; the other steps must leave the transactions empty.
    if (step != Step::Reject) {
        QVERIFY(entries.isEmpty());
        if (step == Step::Approve) {
            QCOMPARE(after.value("approvedAt"), DocumentValue(now()));
            QCOMPARE(after.value("receivedAt"), DocumentValue(nullptr));
        }
        if (step == Step::Provide)
            QCOMPARE(after.value("receivedAt"), DocumentValue(now()));
        return;
    }
    // A rejection clears the approval date too. This matters for the row that starts from
    // approved_not_received, where the date was set beforehand.
    QCOMPARE(after.value("approvedAt"), DocumentValue(nullptr));
    QCOMPARE(after.value("receivedAt"), DocumentValue(nullptr));
    QCOMPARE(after.value("rejectedAt"), DocumentValue(now()));
    QCOMPARE(entries.size(), 1);
    const DocumentMap refund = entries.first().data();
    // The redemption already exists, so the refund is the first document to ask for an id.
    QCOMPARE(entries.first().id(), QStringLiteral("id-1"));
    QCOMPARE(refund.value("action"), DocumentValue("gems-add"));
    QCOMPARE(refund.value("avatarId"), DocumentValue("c1"));
    // The refund goes to the child, c1, but is recorded as created by the avatar who rejected.
    QCOMPARE(refund.value("createdByAvatarId"), DocumentValue("parent"));
    // This test stores no goal, so the name and the 15 gems can only come from the redemption
    // itself.
    QCOMPARE(refund.value("description"), DocumentValue("Bike was rejected"));
    QCOMPARE(ActivityReward::fromJson(refund.value("given").toMap()), ActivityReward(0, 15, 0, 0));
}

void TestUnlockedGoalService::provideThenUndoKeepsTheApproval()
{
    putRedemption(UnlockedGoalStatus::waiting_approval);
    QVERIFY(run(Step::Approve).value());
    // Kept as written at the first step. The clock then moves one minute before each later step,
    // so the approval stays at the start time while updatedAt ends two minutes after it.
    const DocumentValue approvedAt = read(QStringLiteral("unlocked_goals/u1"))->value("approvedAt");
    clock_->advance(60'000);
    QVERIFY(run(Step::Provide).value());
    clock_->advance(60'000);
    QVERIFY(run(Step::Undo).value());

    const DocumentMap after = *read(QStringLiteral("unlocked_goals/u1"));
    QCOMPARE(after.value("status"), DocumentValue("approved_not_received"));
    QCOMPARE(after.value("approvedAt"), approvedAt);
    QCOMPARE(after.value("receivedAt"), DocumentValue(nullptr));
    QCOMPARE(after.value("updatedAt"), DocumentValue(now()));
}

// The second call finds the status already rejected, returns false and must not pay the child
// again.
void TestUnlockedGoalService::rejectingTwiceRefundsOnce()
{
    putRedemption(UnlockedGoalStatus::approved_not_received);
    QCOMPARE(run(Step::Reject).value(), true);
    QCOMPARE(run(Step::Reject).value(), false);
    QCOMPARE(all(QStringLiteral("transactions")).size(), 1);
}

void TestUnlockedGoalService::unknownIdOrNoAccountGivesFalse()
{
    // Nothing is stored yet, so each step looks for a missing document. It answers false instead
    // of an error.
    for (const Step step : { Step::Approve, Step::Provide, Step::Undo, Step::Reject })
        QCOMPARE(run(step, QStringLiteral("unknown")).value(), false);

    putRedemption(UnlockedGoalStatus::waiting_approval);
    // The account is taken away only after the redemption is stored, so the false answers come
    // from the missing account and not from a missing document.
    f_->ids.accountId().add(std::nullopt);
    for (const Step step : { Step::Approve, Step::Reject })
        QCOMPARE(run(step).value(), false);
    QVERIFY(all(QStringLiteral("transactions")).isEmpty());
    QCOMPARE(read(QStringLiteral("unlocked_goals/u1"))->value("status"), DocumentValue("waiting_approval"));
}

void TestUnlockedGoalService::getUnlockedGoalReadsOnce()
{
    putRedemption(UnlockedGoalStatus::received);
    const std::optional<UnlockedGoal> found = finish(service_->getUnlockedGoal(QStringLiteral("u1")));
    QVERIFY(found);
    QCOMPARE(found->status(), UnlockedGoalStatus::received);
    QVERIFY(!finish(service_->getUnlockedGoal(QStringLiteral("missing"))));
    // u1 is still stored and was found a moment ago; without an account the same call gives
    // nothing.
    f_->ids.accountId().add(std::nullopt);
    QVERIFY(!finish(service_->getUnlockedGoal(QStringLiteral("u1"))));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUnlockedGoalService)
#include "test_unlocked_goal_service.moc"
