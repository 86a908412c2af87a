/*
 * Checks that ActionService writes the expected action record for each kind of event, and that its
 * streams list, filter and follow those records. Each test slot gets a new fixture with a settable
 * clock, and fx_->ids says which user, device and account are current, so a test changes them
 * there before it calls the service. Records go in through the service or straight into
 * accounts/a1/actions, and are read back with stored() or a StreamRecorder. In the two
 * table-driven tests, the slot ending in _data lists the expected values and its namesake runs
 * once per row.
 */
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

// The user id is derived from the avatar id: person("c1", "Ann") belongs to user "u_c1". The
// tables below spell these derived ids out, so a change of the prefix here must be made there too.
Avatar person(const QString& id, const QString& name, UserType type = UserType::CHILD)
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = name;
    fields.userId = QStringLiteral("u_") + id;
    return Avatar(id, fields);
}

// The name and the id are fixed, because the expected texts quote 'Dishes'. Only the status
// varies, which lets setActivity() be given the same activity before and after a change.
Activity chore(ActivityStatusEnum status = ActivityStatusEnum::due)
{
    Activity::Fields fields;
    fields.instance = ActivityInstance({ .name = QStringLiteral("Dishes") });
    fields.reward = ActivityReward(0, 1, 0, 5);
    // A smart id is "avat_" followed by an avatar id, so this chore belongs to person("c1"). The
    // setActivity() test relies on it to tell the owner from the other avatars it passes.
    fields.belongSmartIds = { QStringLiteral("avat_c1") };
    fields.status = status;
    return Activity(QStringLiteral("act1"), fields);
}

// The id "m1" is what the payload check in writersTable() expects under targetModeId.
Profile mode(const QString& name)
{
    Profile::Fields fields;
    fields.name = name;
    return Profile(QStringLiteral("m1"), fields);
}

// The writers the table exercises.
enum class Writer {
    // Each value has one row in writersTable_data() and one case in writersTable(), and a new
    // writer needs both.
    Approve,
    // A null owner must give a record without a target user, whose related users are the approver
    // alone.
    ApproveNoOwner,
    ApprovalRequired,
    Reject,
    Undo,
    DeleteActivity,
    DeleteDevice,
    DeleteMode,
    DeleteUser,
    ModeRule,
    // Calls the same method as ModeRule, with the optional target device and target user filled
    // in.
    ModeRuleTargets,
    ChangeModeByParent,
    ChangeModeBySelf,
    ChangeModeBySystem,
    AvatarLogout,
    AccountLogout,
    TimeCorrection,
    // No avatar is passed, so the id and the name of the acting person must come from loggedUser.
    ApproveBySignedInUser,
    ApproveByNobodyWithoutDevice,
};

} // namespace

// QTest stores the values of a row through the meta-type system, so both enums are declared to it.
// The macro has to stand at global scope, which is why it follows the unnamed namespace.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(ActivityStatusEnum)

class TestActionService : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;
    // Declared after fx_, so that it is also destroyed before the fixture whose provider, ids and
    // clock it was built with.
    std::unique_ptr<ActionService> service_;

    // Reaches the collection through the store's own handle and not through the service, so it
    // still works when the service has no account.
    CollectionReference actions()
    {
        return fx_->store.admin->collection(QStringLiteral("accounts/a1/actions"));
    }
    // Returns whatever the collection holds, in the order of the query result. Tests that take
    // first() therefore check the size beforehand or know that a single record was written.
    QList<Action> stored()
    {
        QList<Action> list;
        // The snapshot is held: a range over a member of the temporary outcome would dangle.
        const Outcome<QuerySnapshot> snapshot = StoreFixture::await(actions().get());
        for (const DocumentSnapshot& document : snapshot.value().documents())
            list.append(Action::fromDocumentSnapshot(document.id(), document.data()));
        return list;
    }
    // Writes under an id chosen by the test, which lets the stream tests name the records they
    // expect.
    void put(const QString& id, const Action& action)
    {
        QVERIFY(StoreFixture::await(actions().doc(id).set(action.forRequest())).ok());
    }
    // Builds a command without an id, sent from "pc" to "tablet" and created ageSeconds before the
    // fixture's present: command(60) is one minute old. Without doneAt it counts as pending.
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
        // Midnight UTC on 1 January 2026, in milliseconds. Timestamp takes seconds, so command()
        // and the ranges below calculate in seconds.
        fx_ = std::make_unique<ClockedStoreFixture>(1'767'225'600'000);
        fx_->ids.deviceId().add(QStringLiteral("pc"));
        // The user id that a writer falls back on when it is given no avatar; the "mode rule" rows
        // expect it. It is separate from loggedUser, which stays unset here.
        fx_->ids.userId().add(QStringLiteral("u_p1"));
        service_
            = std::make_unique<ActionService>(fx_->provider, fx_->ids, LogService::instance(), fx_->time);
    }
    void cleanup()
    {
        // The service goes first because it was constructed from parts of the fixture.
        service_.reset();
        fx_.reset();
    }

    void writersTable_data();
    void writersTable();
    void setActivityRecordsOnlyTheThreeStatusChanges_data();
    void setActivityRecordsOnlyTheThreeStatusChanges();
    void setWithIdReplacesThatDocument();
    void unhandledFeedKeepsPendingCommandsOfTheLastDay();
    void aWrittenCommandIsFollowedToItsEnd();
    void eventLogWithAndWithoutDevice();
    void withoutAccountNothingIsWrittenOrListed();
    void failedWriteIsReportedAndLogged();
};

void TestActionService::writersTable_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("userId");
    // A QVariant and not a QString, because a record may have no target user at all. An invalid
    // QVariant stands for that case, and an empty string would be a different expectation.
    QTest::addColumn<QVariant>("targetUserId");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("targetDeviceId");
    // True for events that have already happened, which are stored with doneAt set. False for
    // commands that a device still has to carry out, such as a mode change or a logout.
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("reason");
    // The expected order is the sending device and then the target. The same id appears twice when
    // both are equal, as the list "here" shows.
    QTest::addColumn<QStringList>("relatedDevices");
    QTest::addColumn<QStringList>("relatedUsers");

    // Taken from the model, so the rows check where the reward text stands in the reason and not
    // how it is worded.
    const QString rewards = chore().rewardsInString();
    const QStringList here { QStringLiteral("pc"), QStringLiteral("pc") };
    const QStringList toTablet { QStringLiteral("pc"), QStringLiteral("tablet") };
    QTest::newRow("approve") << Writer::Approve << "Activity"
                             << "u_p1" << QVariant("u_c1") << "pc"
                             << "pc" << true
                             << "The activity 'Dishes' was approved by Mum. Received rewards: " + rewards
                             << here << QStringList { "u_p1", "u_c1" };
    QTest::newRow("approve without owner")
        << Writer::ApproveNoOwner << "Activity"
        << "u_p1" << QVariant() << "pc"
        << "pc" << true << "The activity 'Dishes' was approved by Mum. Received rewards: " + rewards << here
        << QStringList { "u_p1" };
    QTest::newRow("approval required")
        << Writer::ApprovalRequired << "Activity"
        << "u_c1" << QVariant("u_c1") << "pc"
        << "pc" << true << "The activity 'Dishes' was sent for approval by Ann. Requested rewards: " + rewards
        << here << QStringList { "u_c1", "u_c1" };
    QTest::newRow("reject") << Writer::Reject << "Activity"
                            << "u_p1" << QVariant("u_c1") << "pc"
                            << "pc" << true << "The activity 'Dishes' was rejected by Mum" << here
                            << QStringList { "u_p1", "u_c1" };
    // Undo takes no owner, so the acting parent is expected as the target user as well.
    QTest::newRow("undo") << Writer::Undo << "Activity"
                          << "u_p1" << QVariant("u_p1") << "pc"
                          << "pc" << true << "The activity 'Dishes' was undo by Mum" << here
                          << QStringList { "u_p1", "u_p1" };
    QTest::newRow("delete activity") << Writer::DeleteActivity << "Record Deleted"
                                     << "u_p1" << QVariant("u_c1") << "pc"
                                     << "pc" << true << "The activity 'Dishes' was deleted by Mum" << here
                                     << QStringList { "u_p1", "u_c1" };
    // A device has no owner among the users, so the target is the fixed text SYSTEM_USER. The same
    // holds for a deleted mode, while a deleted user is its own target.
    QTest::newRow("delete device") << Writer::DeleteDevice << "Record Deleted"
                                   << "u_p1" << QVariant("SYSTEM_USER") << "pc"
                                   << "pc" << true << "The device 'Hall PC' was deleted by Mum" << here
                                   << QStringList { "u_p1", "SYSTEM_USER" };
    QTest::newRow("delete mode") << Writer::DeleteMode << "Record Deleted"
                                 << "u_p1" << QVariant("SYSTEM_USER") << "pc"
                                 << "pc" << true << "The mode 'Homework' was deleted by Mum" << here
                                 << QStringList { "u_p1", "SYSTEM_USER" };
    QTest::newRow("delete user") << Writer::DeleteUser << "Record Deleted"
                                 << "u_p1" << QVariant("u_c1") << "pc"
                                 << "pc" << true << "The user 'Ann' was deleted by Mum" << here
                                 << QStringList { "u_p1", "u_c1" };
    // The two missing targets are stored differently. The target device becomes an empty string
    // that also appears in relatedDevices, whereas the target user is absent and is left out of
    // relatedUsers.
    QTest::newRow("mode rule") << Writer::ModeRule << "Mode Rule"
                               << "u_p1" << QVariant() << "pc"
                               << "" << true << "Rule changed" << QStringList { "pc", "" }
                               << QStringList { "u_p1" };
    QTest::newRow("mode rule with targets")
        << Writer::ModeRuleTargets << "Mode Rule"
        << "u_p1" << QVariant("u_c1") << "pc"
        << "tablet" << true << "Rule changed" << toTablet << QStringList { "u_p1", "u_c1" };
    QTest::newRow("change mode by parent") << Writer::ChangeModeByParent << "Change mode request"
                                           << "u_p1" << QVariant("u_c1") << "pc"
                                           << "tablet" << false << "The Mum changed mode to Homework for Ann"
                                           << toTablet << QStringList { "u_p1", "u_c1" };
    // When the acting avatar is also the target, the reason drops the "for Ann" part that the rows
    // before and after it have.
    QTest::newRow("change mode by the child itself")
        << Writer::ChangeModeBySelf << "Change mode request"
        << "u_c1" << QVariant("u_c1") << "pc"
        << "pc" << false << "The Ann changed mode to Homework" << here << QStringList { "u_c1", "u_c1" };
    // A null avatar makes SYSTEM_USER the acting user, and the reason then begins without a
    // person's name.
    QTest::newRow("change mode by nobody") << Writer::ChangeModeBySystem << "Change mode request"
                                           << "SYSTEM_USER" << QVariant("u_c1") << "pc"
                                           << "tablet" << false << "Mode changed to Homework for Ann"
                                           << toTablet << QStringList { "SYSTEM_USER", "u_c1" };
    QTest::newRow("avatar logout") << Writer::AvatarLogout << "Avatar logout"
                                   << "SYSTEM_USER" << QVariant("SYSTEM_USER") << "pc"
                                   << "tablet" << false << "User logout requested" << toTablet
                                   << QStringList { "SYSTEM_USER", "SYSTEM_USER" };
    QTest::newRow("account logout") << Writer::AccountLogout << "Device logout"
                                    << "u_p1" << QVariant("SYSTEM_USER") << "pc"
                                    << "tablet" << false << "Account logout requested" << toTablet
                                    << QStringList { "u_p1", "SYSTEM_USER" };
    QTest::newRow("time correction") << Writer::TimeCorrection << "Time correction"
                                     << "u_p1" << QVariant("SYSTEM_USER") << "pc"
                                     << "tablet" << false << "Auto time correction requested" << toTablet
                                     << QStringList { "u_p1", "SYSTEM_USER" };
    QTest::newRow("approve by the signed-in person")
        << Writer::ApproveBySignedInUser << "Activity"
        << "u9" << QVariant("u_c1") << "pc"
        << "pc" << true << "The activity 'Dishes' was approved by Dad. Received rewards: " + rewards << here
        << QStringList { "u9", "u_c1" };
    // With neither a signed-in user nor a device id the record is still written, with empty
    // strings in their place. The user id "u_p1" from init() is not used as a substitute, and the
    // name in the reason is empty too.
    QTest::newRow("approve by nobody on a device without id")
        << Writer::ApproveByNobodyWithoutDevice << "Activity"
        << "" << QVariant("u_c1") << ""
        << "" << true << "The activity 'Dishes' was approved by . Received rewards: " + rewards
        << QStringList { "", "" } << QStringList { "", "u_c1" };
}

void TestActionService::writersTable()
{
    QFETCH(Writer, writer);
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);
    const Avatar child = person(QStringLiteral("c1"), QStringLiteral("Ann"));
    const Profile homework = mode(QStringLiteral("Homework"));
    const QString pc = QStringLiteral("pc");
    const QString tablet = QStringLiteral("tablet");

    // A writer without a case would keep this success, but nothing would be stored and the check
    // for exactly one record would fail.
    Outcome<void> outcome = Outcome<void>::success();
    // The change of mode gives back the id it wrote its command under.
    std::optional<QString> commandId;
    // Reduces the mode change to the same Outcome<void> as the other writers. The id is kept aside
    // only on success, so commandId also tells the checks below whether there is an id to compare.
    const auto written = [&](QCoro::Task<Outcome<QString>> task) {
        const Outcome<QString> id = finish(std::move(task));
        if (!id.ok())
            return Outcome<void>(id.error());
        commandId = id.value();
        return Outcome<void>::success();
    };
    switch (writer) {
    case Writer::Approve:
        outcome = finish(service_->approveActivity(chore(), &parent, &child));
        break;
    case Writer::ApproveNoOwner:
        outcome = finish(service_->approveActivity(chore(), &parent, nullptr));
        break;
    case Writer::ApprovalRequired:
        outcome = finish(service_->approvalRequiredActivity(chore(), &child, &child));
        break;
    case Writer::Reject:
        outcome = finish(service_->rejectActivity(chore(), &parent, &child));
        break;
    case Writer::Undo:
        outcome = finish(service_->undoActivity(chore(), &parent));
        break;
    case Writer::DeleteActivity:
        outcome = finish(service_->deleteActivity(chore(), &parent, &child));
        break;
    case Writer::DeleteDevice:
        // The temporary Device lives until the end of the full expression, and finish() completes
        // the task within it.
        outcome
            = finish(service_->deleteDevice(Device(QStringLiteral("d1"), QStringLiteral("Hall PC")), parent));
        break;
    case Writer::DeleteMode:
        outcome = finish(service_->deleteMode(homework, parent));
        break;
    case Writer::DeleteUser:
        outcome = finish(service_->deleteUser(child, parent));
        break;
    case Writer::ModeRule:
        outcome = finish(service_->modeRuleAction(QStringLiteral("Rule changed")));
        break;
    case Writer::ModeRuleTargets:
        outcome = finish(
            service_->modeRuleAction(QStringLiteral("Rule changed"), tablet, QStringLiteral("u_c1")));
        break;
    case Writer::ChangeModeByParent:
        outcome = written(service_->changeModeAction(&parent, pc, child, tablet, homework));
        break;
    case Writer::ChangeModeBySelf:
        outcome = written(service_->changeModeAction(&child, pc, child, pc, homework));
        break;
    case Writer::ChangeModeBySystem:
        outcome = written(service_->changeModeAction(nullptr, pc, child, tablet, homework));
        break;
    case Writer::AvatarLogout:
        outcome = finish(service_->avatarLogoutAction(nullptr, pc, tablet));
        break;
    case Writer::AccountLogout:
        outcome = finish(service_->accountLogoutAction(&parent, pc, tablet));
        break;
    case Writer::TimeCorrection:
        outcome = finish(service_->timeCorrectionAction(&parent, pc, tablet));
        break;
    case Writer::ApproveBySignedInUser:
        // Signs "Dad" in before the call, since the service has to find the person there when the
        // avatar is null.
        fx_->ids.loggedUser().add(User::fromDocumentSnapshot(QStringLiteral("u9"),
            DocumentMap {
                { "accountsMap", DocumentMap {} }, { "avatarsMap", DocumentMap {} }, { "name", "Dad" } }));
        outcome = finish(service_->approveActivity(chore(), nullptr, &child));
        break;
    case Writer::ApproveByNobodyWithoutDevice:
        // Replaces the "pc" set by init() with no device at all. The fixture is built anew for the
        // next row, so the change does not leak.
        fx_->ids.deviceId().add(std::nullopt);
        outcome = finish(service_->approveActivity(chore(), nullptr, &child));
        break;
    }
    QVERIFY(outcome.ok());

    const QList<Action> all = stored();
    // Exactly one record per call: this catches both a lost write and a second record for the same
    // event.
    QCOMPARE(all.size(), 1);
    const Action& entry = all.first();
    if (commandId)
        QCOMPARE(entry.id(), commandId);
    QTEST(entry.action(), "action");
    QTEST(entry.userId(), "userId");
    QFETCH(QVariant, targetUserId);
    // Turns the row's QVariant into the optional that the record holds: an invalid value becomes
    // nullopt, and "u_c1" becomes a filled optional.
    QCOMPARE(entry.targetUserId(),
        targetUserId.isValid() ? std::optional<QString>(targetUserId.toString()) : std::nullopt);
    // The placeholder makes an absent id differ from a stored empty one, so a row that expects ""
    // fails when the field is missing.
    QTEST(entry.deviceId().value_or(QStringLiteral("<none>")), "deviceId");
    QTEST(entry.targetDeviceId().value_or(QStringLiteral("<none>")), "targetDeviceId");
    QFETCH(bool, done);
    QCOMPARE(entry.doneAt().has_value(), done);
    // The clock is not advanced during the test, so the times can be compared for equality without
    // a tolerance.
    if (done)
        QCOMPARE(*entry.doneAt(), fx_->time.now());
    QCOMPARE(entry.createdAt(), fx_->time.now());
    QTEST(entry.reason().value_or(QString()), "reason");
    QTEST(entry.relatedDevices(), "relatedDevices");
    QTEST(entry.relatedUsers(), "relatedUsers");
    QVERIFY(!entry.failedAt().has_value());

    // Only the mode change carries data for the device that executes it. For the other writers the
    // payload must equal an empty DocumentValue.
    const bool changeMode = entry.action() == QLatin1String("Change mode request");
    const DocumentValue payload = changeMode ? DocumentValue(DocumentMap {
                                      { QStringLiteral("targetUserId"), QStringLiteral("u_c1") },
                                      { QStringLiteral("targetAvatarId"), QStringLiteral("c1") },
                                      { QStringLiteral("targetModeId"), QStringLiteral("m1") },
                                  })
                                             : DocumentValue();
    QCOMPARE(entry.payload(), payload);
}

// An empty reason means that no record may be written at all. That covers an unchanged status and
// the step to done; approval required, approved and rejected each leave one record.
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
    // Ann, the owner, stands second on purpose: taking the first avatar of the list would give
    // "u_c2" as the target user instead of "u_c1".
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

void TestActionService::setWithIdReplacesThatDocument()
{
    // This command has no id, so the first set() has to create the document. The record read back
    // afterwards carries the id, and the second set() must find the same document by it.
    const Action first = command(10);
    QVERIFY(finish(service_->set(first)).ok());
    QCOMPARE(stored().size(), 1);
    const Action written = stored().first();
    QVERIFY(written.id().has_value());

    // The processing device writes the same record back, marked done.
    const Action processed = written.copyWith({ .doneAt = fx_->time.now() });
    QVERIFY(finish(service_->set(processed)).ok());
    const QList<Action> all = stored();
    QCOMPARE(all.size(), 1);
    // The count shows that no second document appeared, and the full comparison shows that the
    // other fields survived the write together with doneAt.
    QCOMPARE(all.first(), processed);
}

void TestActionService::aWrittenCommandIsFollowedToItsEnd()
{
    const Avatar child = person(QStringLiteral("c1"), QStringLiteral("Ann"));
    // Uses the id returned by the writer, as a caller does who wants to watch the outcome of its
    // own command.
    const Outcome<QString> id = finish(service_->changeModeAction(
        nullptr, QStringLiteral("pc"), child, QStringLiteral("pc"), mode(QStringLiteral("Homework"))));
    QVERIFY(id.ok());
    const std::optional<Stream<std::optional<Action>>> stream = service_->commandStream(id.value());
    QVERIFY(stream);
    StreamRecorder<std::optional<Action>> recorder(*stream);
    // The stream first delivers the current state of the document, then one value for each change.
    // The three waits stand for the pending, the failed and the removed command.
    QVERIFY(recorder.waitForValues(1));
    QVERIFY(recorder.last());
    QCOMPARE(recorder.last()->id(), id.value());
    QVERIFY(!recorder.last()->failedAt());

    const Action failed = recorder.last()->copyWith(
        Action::Changes { .failedAt = fx_->time.now(), .failureReason = QStringLiteral("Mode not found") });
    put(id.value(), failed);
    QVERIFY(recorder.waitForValues(2));
    QCOMPARE(recorder.last()->failureReason(), QStringLiteral("Mode not found"));

    // Removing the document does not end the stream or raise an error: the next value is an empty
    // optional.
    QVERIFY(StoreFixture::await(actions().doc(id.value()).remove()).ok());
    QVERIFY(recorder.waitForValues(3));
    QVERIFY(!recorder.last());
}

void TestActionService::unhandledFeedKeepsPendingCommandsOfTheLastDay()
{
    // 25 hours, or 90000 seconds, lies beyond the lifetime of a command, so this one must not be
    // listed.
    put(QStringLiteral("old"), command(25 * 3600));
    // Created exactly at the cut-off, which is still inside: the expected list contains it.
    put(QStringLiteral("edge"), command(ActionService::commandLifetimeSeconds));
    put(QStringLiteral("done"), command(60, fx_->time.now()));
    // A failed command is finished too, although its doneAt stays empty. The feed has to test both
    // fields.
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
    // Newest first, by ages of 30 seconds, 60 seconds and the full lifetime. The insertion order
    // was different, so the order comes from the query.
    QCOMPARE(ids, (QStringList { "newer", "new", "edge" }));

    // The cut-off was fixed at the request: an hour later the edge command is still listed.
    fx_->clock.advance(3'600'000);
    put(QStringLiteral("later"), command(0));
    QVERIFY(feed.waitForValues(2));
    // These are "later", "newer", "new" and "edge". With a cut-off that moved with the clock,
    // "edge" would have dropped out and left three.
    QCOMPARE(feed.last().size(), 4);
    QVERIFY(feed.errors().isEmpty());
}

void TestActionService::eventLogWithAndWithoutDevice()
{
    const Timestamp now = fx_->time.now();
    put(QStringLiteral("a"), command(100));
    // Sent from and to "phone", so the filter for "tablet" must skip it while the unfiltered log
    // shows it.
    put(QStringLiteral("b"),
        command(50).copyWith(
            { .deviceId = QStringLiteral("phone"), .targetDeviceId = QStringLiteral("phone") }));
    put(QStringLiteral("c"), command(5000));

    CustomDateRange range;
    range.setStartDate(Timestamp(now.seconds() - 1000, 0));
    // Equal to the creation time of "b", which is expected in the result: the end of the range is
    // inclusive. "c", 5000 seconds old, lies before the start.
    range.setEndDate(Timestamp(now.seconds() - 50, 0));

    StreamRecorder<QList<Action>> all(*service_->actionsTableStream(range, 10, std::nullopt));
    QVERIFY(all.waitForValues(1));
    QCOMPARE(all.last().size(), 2);
    QCOMPARE(*all.last().first().id(), QStringLiteral("b"));

    StreamRecorder<QList<Action>> tablet(*service_->actionsTableStream(range, 10, QStringLiteral("tablet")));
    QVERIFY(tablet.waitForValues(1));
    QCOMPARE(tablet.last().size(), 1);
    // "a" was sent by "pc" and only aimed at "tablet", so the device filter has to look at the
    // target device too.
    QCOMPARE(*tablet.last().first().id(), QStringLiteral("a"));

    StreamRecorder<QList<Action>> limited(*service_->actionsTableStream(range, 1, std::nullopt));
    QVERIFY(limited.waitForValues(1));
    QCOMPARE(limited.last().size(), 1);
}

void TestActionService::withoutAccountNothingIsWrittenOrListed()
{
    // Signs the account out while the service exists. Writers then return a failed outcome, and
    // the stream methods return no stream instead of an empty one.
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
    // One record, so the two refused writes were neither stored nor held back until an account was
    // present.
    QCOMPARE(stored().size(), 1);
}

void TestActionService::failedWriteIsReportedAndLogged()
{
    // Arms a single fault for writes to this collection. The later read in stored() is another
    // kind of operation and still works.
    fx_->store.store->faults().failNext(FaultInjector::Operation::Write,
        QStringLiteral("accounts/a1/actions"), QStringLiteral("unavailable"));
    const Outcome<void> outcome
        = finish(service_->avatarLogoutAction(nullptr, QStringLiteral("pc"), QStringLiteral("pc")));
    QVERIFY(!outcome.ok());
    // The store's error code must reach the caller unchanged.
    QCOMPARE(outcome.error().code(), QStringLiteral("unavailable"));
    QVERIFY(stored().isEmpty());
}

// The tests need an event loop for tasks and streams but no GUI. The .moc include has to follow
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestActionService)
#include "test_action_service.moc"
