#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/custom_date_range.h"
#include "foundation/log_service.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/user.h"
#include "services/action_service.h"
#include "support/foundation/finish_task.h"
#include "support/services/clocked_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

namespace {

Avatar person(const QString& id, const QString& name, UserType type = UserType::CHILD)
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = name;
    fields.userId = QStringLiteral("u_") + id;
    return Avatar(id, fields);
}

Activity chore(ActivityStatusEnum status = ActivityStatusEnum::due)
{
    Activity::Fields fields;
    fields.instance = ActivityInstance({ .name = QStringLiteral("Dishes") });
    fields.reward = ActivityReward(0, 1, 0, 5);
    fields.belongSmartIds = { QStringLiteral("avat_c1") };
    fields.status = status;
    return Activity(QStringLiteral("act1"), fields);
}

} // namespace

Q_DECLARE_METATYPE(ActivityStatusEnum)

class TestActionService : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;
    std::unique_ptr<ActionService> service_;

    CollectionReference actions()
    {
        return fx_->store.admin->collection(QStringLiteral("accounts/a1/actions"));
    }
    QList<Action> stored()
    {
        QList<Action> list;
        for (const DocumentSnapshot& document : StoreFixture::await(actions().get()).value().documents())
            list.append(Action::fromDocumentSnapshot(document.id(), document.data()));
        return list;
    }
    void put(const QString& id, const Action& action)
    {
        QVERIFY(StoreFixture::await(actions().doc(id).set(action.forRequest())).ok());
    }
    Action command(qint64 ageSeconds, std::optional<Timestamp> doneAt = std::nullopt)
    {
        const Timestamp now = fx_->time.now();
        return Action({ .userId = QStringLiteral("u1"),
            .action = QStringLiteral("Avatar logout"),
            .createdAt = Timestamp(now.seconds() - ageSeconds, 0),
            .deviceId = QStringLiteral("pc"),
            .doneAt = doneAt,
            .targetDeviceId = QStringLiteral("tablet") });
    }

private Q_SLOTS:
    void init()
    {
        fx_ = std::make_unique<ClockedStoreFixture>(1'767'225'600'000);
        fx_->ids.deviceId().add(QStringLiteral("pc"));
        fx_->ids.userId().add(QStringLiteral("u_p1"));
        service_
            = std::make_unique<ActionService>(fx_->provider, fx_->ids, LogService::instance(), fx_->time);
    }
    void cleanup()
    {
        service_.reset();
        fx_.reset();
    }

    void setActivityRecordsOnlyTheThreeStatusChanges_data();
    void setActivityRecordsOnlyTheThreeStatusChanges();
    void unhandledFeedKeepsPendingCommandsOfTheLastDay();
    void eventLogWithAndWithoutDevice();
    void withoutAccountNothingIsWrittenOrListed();
    void failedWriteIsReportedAndLogged();
};

void TestActionService::setActivityRecordsOnlyTheThreeStatusChanges_data()
{
    QTest::addColumn<ActivityStatusEnum>("previous");
    QTest::addColumn<ActivityStatusEnum>("status");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unchanged") << ActivityStatusEnum::approved << ActivityStatusEnum::approved << QString();
    QTest::newRow("to done") << ActivityStatusEnum::due << ActivityStatusEnum::done << QString();
    QTest::newRow("to approval required")
        << ActivityStatusEnum::done << ActivityStatusEnum::approval_required
        << "The activity 'Dishes' was sent for approval by Mum. Requested rewards: "
            + chore().rewardsInString();
    QTest::newRow("to approved") << ActivityStatusEnum::approval_required << ActivityStatusEnum::approved
                                 << "The activity 'Dishes' was approved by Mum. Received rewards: "
            + chore().rewardsInString();
    QTest::newRow("to rejected") << ActivityStatusEnum::approval_required << ActivityStatusEnum::rejected
                                 << QStringLiteral("The activity 'Dishes' was rejected by Mum");
}

void TestActionService::setActivityRecordsOnlyTheThreeStatusChanges()
{
    QFETCH(ActivityStatusEnum, previous);
    QFETCH(ActivityStatusEnum, status);
    QFETCH(QString, reason);
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);
    const QList<Avatar> avatars { person(QStringLiteral("c2"), QStringLiteral("Bob")),
        person(QStringLiteral("c1"), QStringLiteral("Ann")) };

    QVERIFY(finish(service_->setActivity(chore(status), &parent, avatars, chore(previous))).ok());

    const QList<Action> all = stored();
    if (reason.isEmpty()) {
        QVERIFY(all.isEmpty());
        return;
    }
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().reason().value_or(QString()), reason);
    // The owner is the avatar whose smart id the activity lists.
    QCOMPARE(all.first().targetUserId(), std::optional<QString>(QStringLiteral("u_c1")));
}

void TestActionService::unhandledFeedKeepsPendingCommandsOfTheLastDay()
{
    put(QStringLiteral("old"), command(25 * 3600));
    put(QStringLiteral("edge"), command(ActionService::commandLifetimeSeconds));
    put(QStringLiteral("done"), command(60, fx_->time.now()));
    put(QStringLiteral("failed"), command(60).copyWith({ .failedAt = fx_->time.now() }));
    put(QStringLiteral("new"), command(60));
    put(QStringLiteral("newer"), command(30));
    // A command whose keys were never written as null is not pending for the query either.
    DocumentMap bare = command(20).forRequest();
    bare.remove(QStringLiteral("doneAt"));
    QVERIFY(StoreFixture::await(actions().doc(QStringLiteral("bare")).set(bare)).ok());

    const auto stream = service_->unhandledActionsStream();
    QVERIFY(stream.has_value());
    StreamRecorder<QList<Action>> feed(*stream);
    QVERIFY(feed.waitForValues(1));
    QStringList ids;
    for (const Action& action : feed.last())
        ids.append(*action.id());
    QCOMPARE(ids, (QStringList { "newer", "new", "edge" }));

    // The cut-off was fixed at the request: an hour later the edge command is still listed.
    fx_->clock.advance(3'600'000);
    put(QStringLiteral("later"), command(0));
    QVERIFY(feed.waitForValues(2));
    QCOMPARE(feed.last().size(), 4);
    QVERIFY(feed.errors().isEmpty());
}

void TestActionService::eventLogWithAndWithoutDevice()
{
    const Timestamp now = fx_->time.now();
    put(QStringLiteral("a"), command(100));
    put(QStringLiteral("b"),
        command(50).copyWith(
            { .deviceId = QStringLiteral("phone"), .targetDeviceId = QStringLiteral("phone") }));
    put(QStringLiteral("c"), command(5000));

    CustomDateRange range;
    range.setStartDate(Timestamp(now.seconds() - 1000, 0));
    range.setEndDate(Timestamp(now.seconds() - 50, 0));

    StreamRecorder<QList<Action>> all(*service_->actionsTableStream(range, 10, std::nullopt));
    QVERIFY(all.waitForValues(1));
    QCOMPARE(all.last().size(), 2);
    QCOMPARE(*all.last().first().id(), QStringLiteral("b"));

    StreamRecorder<QList<Action>> tablet(*service_->actionsTableStream(range, 10, QStringLiteral("tablet")));
    QVERIFY(tablet.waitForValues(1));
    QCOMPARE(tablet.last().size(), 1);
    QCOMPARE(*tablet.last().first().id(), QStringLiteral("a"));

    StreamRecorder<QList<Action>> limited(*service_->actionsTableStream(range, 1, std::nullopt));
    QVERIFY(limited.waitForValues(1));
    QCOMPARE(limited.last().size(), 1);
}

void TestActionService::withoutAccountNothingIsWrittenOrListed()
{
    fx_->ids.accountId().add(std::nullopt);
    QVERIFY(!finish(service_->set(command(1))).ok());
    QVERIFY(
        !finish(service_->timeCorrectionAction(nullptr, QStringLiteral("pc"), QStringLiteral("pc"))).ok());
    QVERIFY(!service_->unhandledActionsStream().has_value());
    CustomDateRange range;
    QVERIFY(!service_->actionsTableStream(range, 10, std::nullopt).has_value());

    // The next account is followed.
    fx_->ids.accountId().add(QStringLiteral("a1"));
    QVERIFY(finish(service_->set(command(1))).ok());
    QCOMPARE(stored().size(), 1);
}

void TestActionService::failedWriteIsReportedAndLogged()
{
    fx_->store.store->faults().failNext(FaultInjector::Operation::Write,
        QStringLiteral("accounts/a1/actions"), QStringLiteral("unavailable"));
    const Outcome<void> outcome
        = finish(service_->avatarLogoutAction(nullptr, QStringLiteral("pc"), QStringLiteral("pc")));
    QVERIFY(!outcome.ok());
    QCOMPARE(outcome.error().code(), QStringLiteral("unavailable"));
    QVERIFY(stored().isEmpty());
}

QTEST_GUILESS_MAIN(TestActionService)
#include "test_action_service.moc"
