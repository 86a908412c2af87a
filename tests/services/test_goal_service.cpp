/*
 * Runs the goal service against a store fixture and checks both what its live stream reports and
 * what ends up stored. The account id published through the fixture's ids decides whose goals are
 * reached. Writes come in two forms: a task that finish runs to its end, and a call that only adds
 * to a WriteBatch, which the test commits itself.
 */
#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "services/goal_service.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/account_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

namespace {

// Cost and redemption limit are fixed so that tests differ only in id and name. Without an id,
// update creates a goal; with one, it writes the goal under that id.
Goal goal(const std::optional<QString>& id, const QString& name)
{
    Goal::Fields fields;
    fields.name = name;
    fields.cost = 5;
    fields.maxRedemptions = 1;
    return Goal(id, fields);
}

} // namespace

class TestGoalService : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreFixture> f_;
    std::unique_ptr<GoalService> service_;

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<AccountStoreFixture>();
        service_ = std::make_unique<GoalService>(f_->provider, f_->ids, LogService::instance());
    }
    void cleanup()
    {
        // The service goes first because it was built from the fixture's provider and ids.
        service_.reset();
        f_.reset();
    }

    void updateCreatesReplacesAndRemoves();
    void pathFollowsTheAccountAtEachCall();
    void writesJoinACallersBatch();
};

void TestGoalService::updateCreatesReplacesAndRemoves()
{
    testing::CapturedLog log;
    StreamRecorder<QList<Goal>> recorder(*service_->goalsStream());
    // The starting value is awaited before writing, so the second value can be taken as the result
    // of the update.
    QVERIFY(recorder.waitForValues(1));

    QVERIFY(finish(service_->update(goal(std::nullopt, QStringLiteral("Bike")))).ok());
    QVERIFY(recorder.waitForValues(2));
    QCOMPARE(recorder.last().size(), 1);
    const QString id = *recorder.last().first().id();

    // A stored goal is replaced whole: a key the editor does not write is gone.
    QVERIFY(StoreFixture::await(f_->doc(QStringLiteral("goals/") + id).update({ { "stray", 1 } })).ok());
    QVERIFY(finish(service_->update(goal(id, QStringLiteral("Red bike")))).ok());
    const DocumentMap stored
        = StoreFixture::await(f_->doc(QStringLiteral("goals/") + id).get()).value().data();
    // The whole map is compared, not just the name: a merging write would keep "stray" and fail
    // here.
    QCOMPARE(stored, goal(id, QStringLiteral("Red bike")).forRequest());

    QVERIFY(finish(service_->remove(id)).ok());
    // The stream may report the removal after the task has ended, so this check polls.
    QTRY_VERIFY(recorder.last().isEmpty());
    QVERIFY(recorder.errors().isEmpty());
}

void TestGoalService::pathFollowsTheAccountAtEachCall()
{
    f_->ids.accountId().add(std::nullopt);
    QVERIFY(!service_->goalsStream());
    const Outcome<void> refused = finish(service_->update(goal(std::nullopt, QStringLiteral("Bike"))));
    QCOMPARE(refused.error().code(), QStringLiteral("failed-precondition"));

    // The service built in init is still in use, so it must look up the account again to reach a2.
    f_->ids.accountId().add(QStringLiteral("a2"));
    QVERIFY(finish(service_->update(goal(QStringLiteral("g1"), QStringLiteral("Bike")))).ok());
    QVERIFY(StoreFixture::await(f_->store.admin->doc(QStringLiteral("accounts/a2/goals/g1")).get())
                .value()
                .exists());
}

void TestGoalService::writesJoinACallersBatch()
{
    QVERIFY(StoreFixture::await(f_->doc(QStringLiteral("goals/g1")).set({ { "name", "Old" } })).ok());
    // Updates on a batch return their outcome directly; the store changes at commit.
    WriteBatch batch = f_->store.admin->batch();
    QVERIFY(service_->update(goal(std::nullopt, QStringLiteral("Bike")), batch).ok());
    QVERIFY(service_->update(goal(QStringLiteral("g2"), QStringLiteral("Kite")), batch).ok());
    QVERIFY(service_->remove(QStringLiteral("g1"), batch).ok());
    QVERIFY(StoreFixture::await(batch.commit()).ok());

    const QList<DocumentSnapshot> stored = f_->documents(QStringLiteral("goals"));
    QStringList names;
    for (const DocumentSnapshot& document : stored)
        names.append(document.data().value(QStringLiteral("name")).toString());
    // Bike is stored without a given id, so its place among the documents is not known in advance.
    names.sort();
    QCOMPARE(names, (QStringList { "Bike", "Kite" }));

    f_->ids.accountId().add(std::nullopt);
    WriteBatch refused = f_->store.admin->batch();
    QVERIFY(!service_->update(goal(QStringLiteral("g2"), QStringLiteral("Kite")), refused).ok());
    // A refused write must leave the caller's batch untouched, or a later commit would carry it
    // along.
    QCOMPARE(refused.size(), 0);
}

QTEST_GUILESS_MAIN(TestGoalService)
#include "test_goal_service.moc"
