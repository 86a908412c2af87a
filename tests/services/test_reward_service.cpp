#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "services/reward_service.h"
#include "services/service_writes.h"
#include "support/foundation/finish_task.h"
#include "support/model/captured_log.h"
#include "support/services/account_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

class TestRewardService : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountStoreFixture> f_;
    std::unique_ptr<RewardService> service_;

    DocumentReference doc(const QString& id) { return f_->doc(QStringLiteral("rewards/") + id); }
    DocumentMap read(const QString& id) { return StoreFixture::await(doc(id).get()).value().data(); }

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<AccountStoreFixture>();
        service_ = std::make_unique<RewardService>(f_->provider, f_->ids, LogService::instance());
    }
    void cleanup()
    {
        service_.reset();
        f_.reset();
    }

    void withoutAccountNothingIsWrittenOrListed();
    void setReplacesWholeAndUpdateChangesOnlyTheGivenFields();
    void addAndRemove();
    void failedWriteIsReportedAndLogged();
    void unreadableRewardIsSkippedAndTheOthersDelivered();
    void writesJoinACallersBatch();
};

void TestRewardService::withoutAccountNothingIsWrittenOrListed()
{
    f_->ids.accountId().add(std::nullopt);
    const Reward reward(std::nullopt, 1, QStringLiteral("Star"), 2);
    QVERIFY(!finish(service_->add(reward)).ok());
    QVERIFY(!finish(service_->set(QStringLiteral("r1"), reward)).ok());
    QVERIFY(!finish(service_->update(QStringLiteral("r1"), { { "name", "x" } })).ok());
    QVERIFY(!finish(service_->remove(QStringLiteral("r1"))).ok());
    QVERIFY(!service_->rewardsStream());
    QVERIFY(f_->documents(QStringLiteral("rewards")).isEmpty());
}

void TestRewardService::setReplacesWholeAndUpdateChangesOnlyTheGivenFields()
{
    QVERIFY(StoreFixture::await(doc(QStringLiteral("r1")).set({ { "gems", 9 }, { "extra", true } })).ok());
    const Reward reward(QStringLiteral("r1"), 1, QStringLiteral("Star"), 2);
    QVERIFY(finish(service_->set(QStringLiteral("r1"), reward)).ok());
    QCOMPARE(read(QStringLiteral("r1")), reward.forRequest());

    QVERIFY(finish(service_->update(QStringLiteral("r1"), { { "name", "Moon" } })).ok());
    DocumentMap expected = reward.forRequest();
    expected.insert(QStringLiteral("name"), QStringLiteral("Moon"));
    QCOMPARE(read(QStringLiteral("r1")), expected);
}

void TestRewardService::addAndRemove()
{
    StreamRecorder<QList<Reward>> recorder(*service_->rewardsStream());
    QVERIFY(recorder.waitForValues(1));
    QVERIFY(recorder.last().isEmpty());

    QVERIFY(finish(service_->add(Reward(std::nullopt, 1, QStringLiteral("Star"), 2))).ok());
    QVERIFY(recorder.waitForValues(2));
    QCOMPARE(recorder.last().size(), 1);
    const QString id = *recorder.last().first().id();
    QCOMPARE(recorder.last().first().name(), QStringLiteral("Star"));

    QVERIFY(finish(service_->remove(id)).ok());
    QVERIFY(recorder.waitForValues(3));
    QVERIFY(recorder.last().isEmpty());
}

void TestRewardService::failedWriteIsReportedAndLogged()
{
    testing::CapturedLog log;
    const Outcome<void> updated = finish(service_->update(QStringLiteral("missing"), { { "name", "x" } }));
    QVERIFY(!updated.ok());
    QCOMPARE(updated.error().code(), QStringLiteral("not-found"));
    QCOMPARE(log.count(QStringLiteral("RewardService")), 1);
}

void TestRewardService::unreadableRewardIsSkippedAndTheOthersDelivered()
{
    QVERIFY(
        StoreFixture::await(doc(QStringLiteral("good")).set(Reward(std::nullopt, 1, "Star", 2).forRequest()))
            .ok());
    QVERIFY(
        StoreFixture::await(doc(QStringLiteral("bad")).set({ { "gems", 1 }, { "name", "No tokens" } })).ok());

    testing::CapturedLog log;
    StreamRecorder<QList<Reward>> recorder(*service_->rewardsStream());
    QVERIFY(recorder.waitForValues(1));
    QCOMPARE(recorder.last().size(), 1);
    QCOMPARE(*recorder.last().first().id(), QStringLiteral("good"));
    QVERIFY(recorder.errors().isEmpty());
    QCOMPARE(log.count(QStringLiteral("accounts/a1/rewards/bad")), 1);

    // Mended: the next delivery has both.
    QVERIFY(StoreFixture::await(doc(QStringLiteral("bad")).update({ { "tokens", 3 } })).ok());
    QVERIFY(recorder.waitForValues(2));
    QCOMPARE(recorder.last().size(), 2);
}

void TestRewardService::writesJoinACallersBatch()
{
    QVERIFY(StoreFixture::await(doc(QStringLiteral("old")).set({ { "name", "Old" } })).ok());
    QVERIFY(StoreFixture::await(doc(QStringLiteral("r2")).set({ { "name", "Two" } })).ok());
    const Reward star(std::nullopt, 1, QStringLiteral("Star"), 2);
    const Reward moon(QStringLiteral("r1"), 3, QStringLiteral("Moon"), 4);

    WriteBatch batch = f_->store.admin->batch();
    QVERIFY(service_->add(star, batch).ok());
    QVERIFY(service_->set(QStringLiteral("r1"), moon, batch).ok());
    QVERIFY(service_->update(QStringLiteral("r2"), { { "gems", 7 } }, batch).ok());
    QVERIFY(service_->remove(QStringLiteral("old"), batch).ok());
    // Staging writes nothing; the caller's commit writes all four.
    QCOMPARE(f_->documents(QStringLiteral("rewards")).size(), 2);
    QVERIFY(StoreFixture::await(batch.commit()).ok());
    QCOMPARE(f_->documents(QStringLiteral("rewards")).size(), 3);
    QCOMPARE(read(QStringLiteral("r1")), moon.forRequest());
    QCOMPARE(read(QStringLiteral("r2")).value(QStringLiteral("gems")), DocumentValue(7));

    f_->ids.accountId().add(std::nullopt);
    WriteBatch refused = f_->store.admin->batch();
    QCOMPARE(service_->add(star, refused).error().code(), ServiceWrites::noAccount().code());
    QVERIFY(!service_->remove(QStringLiteral("r1"), refused).ok());
    QCOMPARE(refused.size(), 0);
}

QTEST_GUILESS_MAIN(TestRewardService)
#include "test_reward_service.moc"
