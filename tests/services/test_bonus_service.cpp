/*
 * Runs BonusService against a store fixture and checks adding, updating, removing and live listing
 * of bonuses. Tests change the account id or plant a failure through the fixture, call the
 * service, then read the collection directly to see what was stored. A write can go out by itself,
 * as a task to be finished, or join a batch that the caller commits. Fixture and service are built
 * anew for each test function.
 */
#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "services/bonus_service.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/account_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

namespace {

// The bonus has no id yet; the live list test reads the id from the stored document. The
// multiplier of 10 is there to show that a later edit of the name leaves it alone.
Bonus bonus(const QString& name)
{
    Bonus::Fields fields;
    fields.name = name;
    fields.multiplierTokens = 10;
    return Bonus(std::nullopt, fields);
}

} // namespace

class TestBonusService : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreFixture> f_;
    // Built on parts of f_, so it is declared after it and released before it, both here and in
    // cleanup().
    std::unique_ptr<BonusService> service_;

    // Reads and writes the collection without going through the service under test.
    CollectionReference bonuses() { return f_->collection(QStringLiteral("bonuses")); }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<AccountStoreFixture>();
        service_ = std::make_unique<BonusService>(f_->provider, f_->ids, LogService::instance());
    }
    void cleanup()
    {
        service_.reset();
        f_.reset();
    }

    void withoutAccountNothingIsWrittenOrListed();
    void failingAddLogsAddBonus();
    void writesJoinACallersBatch();
    void liveListSkipsUnreadableBonusesAndFollowsEdits();
};

void TestBonusService::withoutAccountNothingIsWrittenOrListed()
{
    // An empty account id means nobody is signed in.
    f_->ids.accountId().add(std::nullopt);
    QVERIFY(!finish(service_->add(bonus(QStringLiteral("Tidy")))).ok());
    QVERIFY(!finish(service_->update(QStringLiteral("b1"), { { "name", "x" } })).ok());
    QVERIFY(!finish(service_->remove(QStringLiteral("b1"))).ok());
    // Without an account there is no stream at all, rather than a stream of an empty list.
    QVERIFY(!service_->bonusesStream());
    QVERIFY(f_->documents(QStringLiteral("bonuses")).isEmpty());
}

void TestBonusService::failingAddLogsAddBonus()
{
    testing::CapturedLog log;
    // Planted before the call, for the next write under this path. The store's error code must
    // reach the caller unchanged.
    f_->store.store->faults().failNext(FaultInjector::Operation::Write, QStringLiteral("accounts/a1/bonuses"),
        QStringLiteral("permission-denied"));
    const Outcome<void> added = finish(service_->add(bonus(QStringLiteral("Tidy"))));
    QVERIFY(!added.ok());
    QCOMPARE(added.error().code(), QStringLiteral("permission-denied"));
    QCOMPARE(log.count(QStringLiteral("add bonus")), 1);
    QVERIFY(StoreFixture::await(bonuses().get()).value().isEmpty());
}

void TestBonusService::liveListSkipsUnreadableBonusesAndFollowsEdits()
{
    // Stored before listening starts, so the first list already has to cope with a document that
    // cannot be read as a bonus.
    QVERIFY(StoreFixture::await(bonuses().doc(QStringLiteral("bad")).set({ { "hidden", "yes" } })).ok());
    testing::CapturedLog log;
    StreamRecorder<QList<Bonus>> recorder(*service_->bonusesStream());
    QVERIFY(recorder.waitForValues(1));
    // The unreadable document is left out and logged with its path, but the list still arrives.
    QVERIFY(recorder.last().isEmpty());
    QCOMPARE(log.count(QStringLiteral("accounts/a1/bonuses/bad")), 1);

    QVERIFY(finish(service_->add(bonus(QStringLiteral("Tidy")))).ok());
    // The number is a running total: 1 is the first list, 2 follows the add, 3 follows the edit.
    QVERIFY(recorder.waitForValues(2));
    QCOMPARE(recorder.last().size(), 1);
    // Copied, because last() will mean a newer list after the update.
    const QString id = *recorder.last().first().id();

    QVERIFY(finish(service_->update(id, { { "name", "Very tidy" } })).ok());
    QVERIFY(recorder.waitForValues(3));
    QCOMPARE(recorder.last().first().fields().name, QStringLiteral("Very tidy"));
    // The update names one field, so the multiplier set at creation must survive.
    QCOMPARE(recorder.last().first().multiplierTokens(), 10);
    QVERIFY(recorder.errors().isEmpty());
}

void TestBonusService::writesJoinACallersBatch()
{
    QVERIFY(StoreFixture::await(
        bonuses().doc(QStringLiteral("b1")).set(bonus(QStringLiteral("Old")).forRequest()))
                .ok());
    QVERIFY(StoreFixture::await(
        bonuses().doc(QStringLiteral("b2")).set(bonus(QStringLiteral("Two")).forRequest()))
                .ok());
    // The service only queues its writes here; nothing is stored until the commit below. "Old" is
    // removed, "Two" becomes "Second" and "New" is added.
    WriteBatch batch = f_->store.admin->batch();
    QVERIFY(service_->add(bonus(QStringLiteral("New")), batch).ok());
    QVERIFY(service_->update(QStringLiteral("b2"), { { "name", "Second" } }, batch).ok());
    QVERIFY(service_->remove(QStringLiteral("b1"), batch).ok());
    QVERIFY(StoreFixture::await(batch.commit()).ok());

    const QList<DocumentSnapshot> stored = StoreFixture::await(bonuses().get()).value().documents();
    QStringList names;
    for (const DocumentSnapshot& document : stored)
        names.append(document.data().value(QStringLiteral("name")).toString());
    // Sorted so that the comparison does not depend on the place the added document takes.
    names.sort();
    QCOMPARE(names, (QStringList { "New", "Second" }));

    f_->ids.accountId().add(std::nullopt);
    WriteBatch refused = f_->store.admin->batch();
    QVERIFY(!service_->add(bonus(QStringLiteral("New")), refused).ok());
    // A refused write must leave the caller's batch as it was, here with 0 writes.
    QCOMPARE(refused.size(), 0);
}

QTEST_GUILESS_MAIN(TestBonusService)
#include "test_bonus_service.moc"
