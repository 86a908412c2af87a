/*
 * Checks how ActivityService changes activities and what it lists, together with real calendar,
 * action and mode rule services on one test store. Approval, rejection and undo are called on an
 * activity held in memory, and the tests then read the activity, its parent schedule, the mode
 * rule and the action record back from accounts/a1. The rules that need no store, self-approval
 * and reassignment, are run as static functions over tables. The agenda tests turn schedules into
 * the occurrences of one moment, first by direct calls and then through the live stream, which a
 * change of the data or a tick of the clock renews.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/custom_date_range.h"
#include "foundation/log_service.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/avatar.h"
#include "model/bonus.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/calendar_service.h"
#include "services/mode_rule_service.h"
#include "support/foundation/finish_task.h"
#include "support/services/clocked_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

namespace {

// Sunday 4 January 2026, 12:00 UTC (the zone of the tests).
constexpr qint64 sundayNoonMs = 1'767'528'000'000;
// In seconds, the unit of time slots and addSecs(). The clock works in milliseconds, so code that
// sets it multiplies by 1000.
constexpr qint64 hour = 3600;

using Activities = QList<Activity>;

// The default trust of 10 equals the value of the chore below, 5 tokens times 2, so a trusted
// child stands exactly at its limit until a bonus is added.
Avatar person(const QString& id, const QString& name, UserType type = UserType::CHILD, qint64 trust = 10)
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = name;
    fields.userId = QStringLiteral("u_") + id;
    fields.trustLevel = trust;
    return Avatar(id, fields);
}

// Returns the fields and not an Activity, so that each test can alter a few of them before it
// builds the object. The base is a finished chore shared by Ann and Bob.
Activity::Fields choreFields()
{
    Activity::Fields fields;
    // The multiplier doubles the 5 tokens of the reward to 10. It also differs from 1, so the
    // reject and undo tests can see it being reset.
    fields.instance
        = ActivityInstance({ .autoApproval = true, .multiply = 2, .name = QStringLiteral("Dishes") });
    fields.reward = ActivityReward(0, 0, 0, 5);
    // The initial map remembers who had the chore at first, and avatarMap who has it now. They
    // start out equal, and tests change one of them to see which one the service uses.
    fields.initialAvatarMap = DocumentMap { { QStringLiteral("c1"), QStringLiteral("Ann") },
        { QStringLiteral("c2"), QStringLiteral("Bob") } };
    fields.avatarMap = fields.initialAvatarMap;
    fields.belongSmartIds = { QStringLiteral("avat_c1"), QStringLiteral("avat_c2") };
    fields.status = ActivityStatusEnum::done;
    fields.createdAt = Timestamp(1'767'520'800, 0); // 4 January 2026, 10:00
    return fields;
}

// Uses the id as the name too, because an occurrence made from a schedule has no id and namesOf()
// can still tell where it came from.
Activity schedule(const QString& id, const QStringList& smartIds, const Calendar& calendar,
    std::optional<CalendarTimeSlot> slot = std::nullopt, QList<Activity::Exclusion> exclusions = {},
    bool consequence = false)
{
    Activity::Fields fields;
    fields.instance = ActivityInstance({ .name = id });
    fields.belongSmartIds = smartIds;
    // The record reader needs a reward map.
    fields.reward = ActivityReward(0, 0, 0, 1);
    fields.calendars = { calendar };
    fields.timeSlot = slot;
    fields.excludeCalendars = exclusions;
    // Set only on request, so that the other schedules keep the default of the field.
    if (consequence)
        fields.consequencesNoRewards = true;
    return Activity(id, fields);
}

Calendar daily()
{
    // The start, in November 2023, lies well before the test day, so the schedule has already
    // begun.
    return Calendar::instanceDaily(Timestamp(1'700'000'000, 0));
}

Calendar fixedDates(const QStringList& dates)
{
    // Does not recur: the calendar carries the listed dates instead, which makes it a case for
    // specificDatesScheduledAgenda().
    return Calendar::instanceNone(Timestamp(1'700'000'000, 0)).copyWith({ .recurrenceList = dates });
}

// Puts name and assignment into one text, such as "s:avat_c1,avat_c2", so a comparison checks the
// order of the list and the assigned children together.
QStringList namesOf(const Activities& list)
{
    QStringList names;
    for (const Activity& activity : list)
        names.append(
            activity.instance().name() + QLatin1Char(':') + activity.belongSmartIds().join(QLatin1Char(',')));
    return names;
}

// The value is a percentage of the reward: 10 on a reward of 10 tokens adds 1 token.
Bonus bonus(const QString& id, qint64 percent)
{
    Bonus::Fields fields;
    fields.multiplierTokens = percent;
    return Bonus(id, fields);
}

} // namespace

// Lets whole Activity objects and statuses be columns of a QTest table. It must stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Activity)
Q_DECLARE_METATYPE(ActivityStatusEnum)

class TestActivityService : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;
    // ActivityService is built with references to these three services. They are declared before
    // it, so they would also outlive it if the members were destroyed without cleanup().
    std::unique_ptr<CalendarService> calendars_;
    std::unique_ptr<ActionService> actions_;
    std::unique_ptr<ModeRuleService> rules_;
    std::unique_ptr<ActivityService> service_;

    CollectionReference collection(const QString& name)
    {
        return fx_->store.admin->collection(QStringLiteral("accounts/a1/") + name);
    }
    void put(const QString& name, const QString& id, const DocumentMap& data)
    {
        QVERIFY(StoreFixture::await(collection(name).doc(id).set(data)).ok());
    }
    // Gives nullopt both for a failed read and for a document that does not exist, so it also
    // serves to check an absence.
    std::optional<DocumentMap> read(const QString& name, const QString& id)
    {
        const Outcome<DocumentSnapshot> snapshot = StoreFixture::await(collection(name).doc(id).get());
        if (!snapshot.ok() || !snapshot.value().exists())
            return std::nullopt;
        return snapshot.value().data();
    }
    // A missing document is read as an empty map here. Where absence itself matters, use read() or
    // count the documents with all().
    Activity readActivity(const QString& id)
    {
        return Activity::fromDocumentSnapshot(
            id, read(QStringLiteral("activities"), id).value_or(DocumentMap()));
    }
    QList<DocumentSnapshot> all(const QString& name)
    {
        return StoreFixture::await(collection(name).get()).value().documents();
    }
    void putActivity(const Activity& activity)
    {
        // The activity must have an id, because the optional is dereferenced without a check.
        // Occurrences from the agenda have none and cannot be stored this way.
        put(QStringLiteral("activities"), *activity.id(), activity.forRequest());
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts at noon on a Sunday, so "today" is 2026-01-04 and a weekday schedule
        // has no occurrence.
        fx_ = std::make_unique<ClockedStoreFixture>(sundayNoonMs);
        fx_->ids.deviceId().add(QStringLiteral("pc"));
        calendars_ = std::make_unique<CalendarService>();
        actions_
            = std::make_unique<ActionService>(fx_->provider, fx_->ids, LogService::instance(), fx_->time);
        // The rule service takes the calendar service, and the activity service takes all three,
        // which fixes the order of construction.
        rules_ = std::make_unique<ModeRuleService>(
            fx_->time, *calendars_, fx_->provider, fx_->ids, LogService::instance());
        service_ = std::make_unique<ActivityService>(
            fx_->provider, fx_->ids, LogService::instance(), fx_->time, *calendars_, *actions_, *rules_);
    }
    void cleanup()
    {
        // Exact reverse of init(): the service under test is released before the ones it refers
        // to, and the fixture last.
        service_.reset();
        rules_.reset();
        actions_.reset();
        calendars_.reset();
        fx_.reset();
    }

    void managerApprovalClosesTheDayEverywhere();
    void parallelApprovalsKeepEachOthersExclusions();
    void approvalWithoutParentOrRuleWritesOnlyTheActivity();
    void approvalWithoutCreationDateExcludesEveryDate();
    void trustedChildOverItsLimitSubmitsAndTakesTheActivity();
    void selfApprovalRule_data();
    void selfApprovalRule();
    void reassignment_data();
    void reassignment();
    void rejectAndUndoRestoreTheInitialAssignment_data();
    void rejectAndUndoRestoreTheInitialAssignment();
    void childCannotReject();
    void unreadableActivityIsNeverWrittenBack();
    void updateStampsTheCallersMap();
    void liveListsWithAndWithoutChild();
    void suggestionTagsComeBeforeTheBuiltInOnes();
    void withoutAccountWritesNothingAndListsNothing();
    void agenda_data();
    void agenda();
    void todayAgendaFollowsListsAndTicks();
    void todayAgendaWithoutAccountIsEmptyAtOnce();
};

void TestActivityService::managerApprovalClosesTheDayEverywhere()
{
    // The rule starts with an empty exclusion list, so whatever the list holds afterwards comes
    // from the approval.
    put(QStringLiteral("mode_rule"), QStringLiteral("r1"),
        DocumentMap { { QStringLiteral("excludeCalendars"), DocumentList {} } });
    putActivity(
        schedule(QStringLiteral("s1"), { QStringLiteral("avat_c1"), QStringLiteral("avat_c2") }, daily()));
    Activity::Fields fields = choreFields();
    // These two ids link the activity to the schedule it came from and to the rule it affects. The
    // approval has to follow both, and "act1" itself is not stored beforehand.
    fields.parentScheduleId = QStringLiteral("s1");
    fields.consequencesModeRuleId = QStringLiteral("r1");
    const Activity activity(QStringLiteral("act1"), fields);
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);
    // Ann is left out, although the activity belongs to her and Bob. The record can therefore only
    // name Bob as the owner, and the parent in the list must not be taken for one.
    const QList<Avatar> avatars { person(QStringLiteral("c2"), QStringLiteral("Bob")), parent };

    QVERIFY(
        finish(service_->approveActivity(activity, &parent, {}, QStringLiteral("a1"), true, avatars)).ok());

    const Activity parentSchedule = readActivity(QStringLiteral("s1"));
    const QString day = QStringLiteral("2026-01-04");
    // One entry per child of the initial assignment, for the day on which the activity was created
    // and not the day of approval in general. Without these the schedule would offer the same
    // chore again today.
    QCOMPARE(parentSchedule.fields().excludeCalendars,
        (QList<Activity::Exclusion> { Activity::Exclusion(QStringLiteral("c1"), fields.createdAt, day),
            Activity::Exclusion(QStringLiteral("c2"), fields.createdAt, day) }));
    QCOMPARE(parentSchedule.fields().lastModifyAt, std::optional<Timestamp>(fx_->time.now()));
    // The rule stores less than the schedule does: the child and the day, without a timestamp.
    QCOMPARE(
        read(QStringLiteral("mode_rule"), QStringLiteral("r1"))->value(QStringLiteral("excludeCalendars")),
        DocumentValue(DocumentList { DocumentMap { { QStringLiteral("avatarId"), QStringLiteral("c1") },
                                         { QStringLiteral("dateString"), day } },
            DocumentMap { { QStringLiteral("avatarId"), QStringLiteral("c2") },
                { QStringLiteral("dateString"), day } } }));

    const Activity approved = readActivity(QStringLiteral("act1"));
    QCOMPARE(approved.status(), ActivityStatusEnum::approved);
    QCOMPARE(approved.fields().approvedAt, std::optional<Timestamp>(fx_->time.now()));
    // A manager approves on behalf of others, so the chore stays assigned to both children. The
    // approval of a child narrows it, as the test of the trusted child shows.
    QCOMPARE(approved.belongSmartIds(), fields.belongSmartIds);
    QCOMPARE(approved.fields().avatarMap, fields.avatarMap);

    const QList<DocumentSnapshot> entries = all(QStringLiteral("actions"));
    QCOMPARE(entries.size(), 1);
    const Action entry = Action::fromDocumentSnapshot(entries.first().id(), entries.first().data());
    QVERIFY(entry.reason()->startsWith(QStringLiteral("The activity 'Dishes' was approved by Mum")));
    // The owner is found among the avatars by the activity's own smart ids.
    QCOMPARE(entry.targetUserId(), std::optional<QString>(QStringLiteral("u_c2")));
}

void TestActivityService::parallelApprovalsKeepEachOthersExclusions()
{
    putActivity(
        schedule(QStringLiteral("s1"), { QStringLiteral("avat_c1"), QStringLiteral("avat_c2") }, daily()));
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);
    Activity::Fields first = choreFields();
    first.parentScheduleId = QStringLiteral("s1");
    // Each of the two activities excludes a different child, so a lost entry shows up in the
    // count.
    first.initialAvatarMap = DocumentMap { { QStringLiteral("c1"), QStringLiteral("Ann") } };
    // Copied after the parent schedule is set, so both approvals write to the same document "s1".
    Activity::Fields second = first;
    second.initialAvatarMap = DocumentMap { { QStringLiteral("c2"), QStringLiteral("Bob") } };

    // Both start before either has written.
    QCoro::Task<Outcome<void>> a = service_->approveActivity(
        Activity(QStringLiteral("act1"), first), &parent, {}, QStringLiteral("a1"), true, {});
    QCoro::Task<Outcome<void>> b = service_->approveActivity(
        Activity(QStringLiteral("act2"), second), &parent, {}, QStringLiteral("a1"), true, {});
    // Meanwhile a parent renames the schedule.
    QVERIFY(
        StoreFixture::await(collection(QStringLiteral("activities"))
                                .doc(QStringLiteral("s1"))
                                .update(DocumentMap { { QStringLiteral("tags"), DocumentList { "new" } } }))
            .ok());
    QVERIFY(finish(std::move(a)).ok());
    QVERIFY(finish(std::move(b)).ok());

    const Activity parentSchedule = readActivity(QStringLiteral("s1"));
    // Two entries and the new tag mean that neither approval wrote back a list or a whole document
    // that it had read at the start.
    QCOMPARE(parentSchedule.fields().excludeCalendars.size(), 2);
    QCOMPARE(parentSchedule.fields().tags, QStringList { QStringLiteral("new") });
}

void TestActivityService::approvalWithoutParentOrRuleWritesOnlyTheActivity()
{
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);
    Activity::Fields fields = choreFields();
    // Points to a schedule that does not exist, as when it was deleted in the meantime. The
    // approval has to succeed all the same.
    fields.parentScheduleId = QStringLiteral("missing");
    QVERIFY(finish(service_->approveActivity(
                       Activity(QStringLiteral("act1"), fields), &parent, {}, QStringLiteral("a1"), true, {}))
                .ok());
    // The single document is "act1": no new, half-filled document "missing" came into being.
    QCOMPARE(all(QStringLiteral("activities")).size(), 1);
    QVERIFY(all(QStringLiteral("mode_rule")).isEmpty());
    QCOMPARE(readActivity(QStringLiteral("act1")).status(), ActivityStatusEnum::approved);
}

void TestActivityService::approvalWithoutCreationDateExcludesEveryDate()
{
    putActivity(schedule(QStringLiteral("s1"), { QStringLiteral("avat_c1") }, daily()));
    Activity::Fields fields = choreFields();
    fields.parentScheduleId = QStringLiteral("s1");
    // Without a creation date there is no day to exclude.
    fields.createdAt = std::nullopt;
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);
    QVERIFY(finish(service_->approveActivity(
                       Activity(QStringLiteral("act1"), fields), &parent, {}, QStringLiteral("a1"), true, {}))
                .ok());
    const QList<Activity::Exclusion> exclusions
        = readActivity(QStringLiteral("s1")).fields().excludeCalendars;
    // Two entries, although the schedule belongs to c1 alone: they follow the activity's initial
    // children. Both the time and the day are empty, which the agenda reads as an exclusion for
    // every day.
    QCOMPARE(exclusions.size(), 2);
    QVERIFY(!exclusions.first().second().has_value());
    QVERIFY(!exclusions.first().third().has_value());
}

void TestActivityService::trustedChildOverItsLimitSubmitsAndTakesTheActivity()
{
    put(QStringLiteral("mode_rule"), QStringLiteral("r1"),
        DocumentMap { { QStringLiteral("excludeCalendars"), DocumentList {} } });
    Activity::Fields fields = choreFields();
    fields.consequencesModeRuleId = QStringLiteral("r1");
    // The bonus decides the outcome. 5 tokens times 2 are 10, plus 10 % makes 11, which is more
    // than the trust level of 10; without it the child could approve the chore itself.
    fields.applyBonuses = DocumentMap { { QStringLiteral("b10"), true } };
    const Avatar child = person(QStringLiteral("c1"), QStringLiteral("Ann"), UserType::TRUSTED_CHILD, 10);

    // The call itself succeeds although the child may not approve: the request is turned into a
    // submission for a parent.
    QVERIFY(finish(service_->approveActivity(Activity(QStringLiteral("act1"), fields), &child,
                       { bonus(QStringLiteral("b10"), 10) }, QStringLiteral("a1"), false, { child }))
                .ok());

    const Activity submitted = readActivity(QStringLiteral("act1"));
    QCOMPARE(submitted.status(), ActivityStatusEnum::approval_required);
    // The submitting child takes the chore over. Bob disappears from the smart ids and from the
    // map, and both have to change together.
    QCOMPARE(submitted.belongSmartIds(), QStringList { QStringLiteral("avat_c1") });
    QCOMPARE(submitted.fields().avatarMap, (DocumentMap { { QStringLiteral("c1"), QStringLiteral("Ann") } }));
    // No rule is touched for a submission.
    QCOMPARE(
        read(QStringLiteral("mode_rule"), QStringLiteral("r1"))->value(QStringLiteral("excludeCalendars")),
        DocumentValue(DocumentList {}));
    const QList<DocumentSnapshot> entries = all(QStringLiteral("actions"));
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first()
                .data()
                .value(QStringLiteral("reason"))
                .toText()
                .contains(QStringLiteral("sent for approval by Ann")));
}

void TestActivityService::selfApprovalRule_data()
{
    QTest::addColumn<bool>("isManager");
    // An int and not a UserType, so that -1 can stand for a null avatar.
    QTest::addColumn<int>("avatarType"); // -1: no avatar
    QTest::addColumn<bool>("autoApproval");
    QTest::addColumn<bool>("hasReward");
    QTest::addColumn<QString>("smartId");
    QTest::addColumn<QString>("bonusId");
    QTest::addColumn<bool>("isSucceed");
    QTest::addColumn<QString>("message");

    // Apart from the manager row, each refusal differs from an acceptable case in one condition,
    // so its message shows that this very check refused it.
    const int trusted = static_cast<int>(UserType::TRUSTED_CHILD);
    const QString mine = QStringLiteral("avat_a1");
    // Being a manager is enough: the avatar, the auto-approval and the reward are all missing here
    // and do not matter.
    QTest::newRow("manager") << true << -1 << false << false << mine << "" << true << "Activity manager";
    QTest::newRow("no avatar") << false << -1 << true << true << mine << "" << false << "Avatar is invalid";
    QTest::newRow("untrusted") << false << static_cast<int>(UserType::CHILD) << true << true << mine << ""
                               << false << "Avatar is not trusted";
    QTest::newRow("no auto-approval")
        << false << trusted << false << true << mine << "" << false << "Activity can not be auto-approved";
    QTest::newRow("no reward") << false << trusted << true << false << mine << "" << false
                               << "Reward is invalid";
    QTest::newRow("not linked") << false << trusted << true << true << "avat_b7"
                                << "" << false << "Avatar was not linked to the activity";
    // Guards against comparing by prefix or substring, since "avat_a1" is the beginning of
    // "avat_a12".
    QTest::newRow("a1 is not avat_a12") << false << trusted << true << true << "avat_a12"
                                        << "" << false << "Avatar was not linked to the activity";
    // 10 tokens against a trust level of 10: reaching the limit is allowed, and only going over it
    // is not.
    QTest::newRow("at the limit with 0 %")
        << false << trusted << true << true << mine << "b0" << true
        << "Avatar Ann can approve activity and get 10.0 tokens and 0.0 tokens as bonus";
    QTest::newRow("over the limit with 10 %")
        << false << trusted << true << true << mine << "b10" << false
        << "Avatar trust level(10) is smaller than activity reward(10.0) + bonus(1.0)";
    // A bonus id that is not in the list adds nothing, and the approval does not fail because of
    // it.
    QTest::newRow("unknown bonus id")
        << false << trusted << true << true << mine << "gone" << true
        << "Avatar Ann can approve activity and get 10.0 tokens and 0.0 tokens as bonus";
}

void TestActivityService::selfApprovalRule()
{
    QFETCH(bool, isManager);
    QFETCH(int, avatarType);
    QFETCH(bool, autoApproval);
    QFETCH(bool, hasReward);
    QFETCH(QString, smartId);
    QFETCH(QString, bonusId);

    Activity::Fields fields;
    fields.instance = ActivityInstance({ .autoApproval = autoApproval, .multiply = 2 });
    if (hasReward)
        fields.reward = ActivityReward(0, 0, 0, 5);
    fields.belongSmartIds = { smartId };
    // "b50" is present but switched off. If it were counted, the messages would show 5 tokens more
    // as a bonus.
    if (!bonusId.isEmpty())
        fields.applyBonuses = DocumentMap { { bonusId, true }, { QStringLiteral("b50"), false } };
    // max() turns -1 into 0, so that the cast gets a usable value. The avatar is built in any
    // case, and the call below passes null in its place for that row.
    const Avatar avatar = person(
        QStringLiteral("a1"), QStringLiteral("Ann"), static_cast<UserType>(std::max(avatarType, 0)), 10);

    const Result<bool> result = ActivityService::canAvatarApproveActivity(avatarType < 0 ? nullptr : &avatar,
        Activity(QStringLiteral("x"), fields),
        { bonus(QStringLiteral("b0"), 0), bonus(QStringLiteral("b10"), 10),
            bonus(QStringLiteral("b50"), 50) },
        isManager);
    QTEST(result.isSucceed(), "isSucceed");
    QTEST(result.message(), "message");
}

void TestActivityService::reassignment_data()
{
    QTest::addColumn<ActivityStatusEnum>("status");
    QTest::addColumn<bool>("withAvatar");
    QTest::addColumn<bool>("isManager");
    QTest::addColumn<bool>("emptyInitial");
    QTest::addColumn<QStringList>("smartIds");

    // An id that occurs in neither map of the chore, so "unchanged" cannot be confused with a
    // restored assignment.
    const QStringList unchanged { QStringLiteral("avat_c9") };
    QTest::newRow("no avatar") << ActivityStatusEnum::approved << false << false << false << unchanged;
    QTest::newRow("manager") << ActivityStatusEnum::approved << true << true << false << unchanged;
    QTest::newRow("due back to the initial children")
        << ActivityStatusEnum::due << true << false << false << QStringList { "avat_c1", "avat_c2" };
    // "acc_" with the account id addresses the whole family, so the chore does not end up
    // belonging to nobody.
    QTest::newRow("due without initial children is the family's")
        << ActivityStatusEnum::due << true << false << true << QStringList { "acc_a1" };
    QTest::newRow("rejected") << ActivityStatusEnum::rejected << true << false << false
                              << QStringList { "avat_c1", "avat_c2" };
    // The child who approved becomes the sole owner. The avatar is Bob, hence "avat_c2", although
    // Ann was among the initial children too.
    QTest::newRow("approved by a child")
        << ActivityStatusEnum::approved << true << false << false << QStringList { "avat_c2" };
}

void TestActivityService::reassignment()
{
    QFETCH(ActivityStatusEnum, status);
    QFETCH(bool, withAvatar);
    QFETCH(bool, isManager);
    QFETCH(bool, emptyInitial);
    Activity::Fields fields = choreFields();
    fields.status = status;
    fields.belongSmartIds = { QStringLiteral("avat_c9") };
    if (emptyInitial)
        fields.initialAvatarMap = DocumentMap();
    const Avatar bob = person(QStringLiteral("c2"), QStringLiteral("Bob"));
    const Activity result = ActivityService::reassignUsers(
        Activity(QStringLiteral("x"), fields), withAvatar ? &bob : nullptr, QStringLiteral("a1"), isManager);
    QTEST(result.belongSmartIds(), "smartIds");
}

void TestActivityService::rejectAndUndoRestoreTheInitialAssignment_data()
{
    QTest::addColumn<bool>("reject");
    QTest::addColumn<bool>("emptyInitial");
    QTest::addColumn<QStringList>("smartIds");
    QTest::newRow("reject") << true << false << QStringList { "avat_c1", "avat_c2" };
    // Unlike reassignUsers(), which falls back to the family, rejection by a parent leaves the
    // list empty here. Undo is expected to do the same.
    QTest::newRow("reject without initial children") << true << true << QStringList {};
    QTest::newRow("undo") << false << false << QStringList { "avat_c1", "avat_c2" };
    QTest::newRow("undo without initial children") << false << true << QStringList {};
}

void TestActivityService::rejectAndUndoRestoreTheInitialAssignment()
{
    QFETCH(bool, reject);
    QFETCH(bool, emptyInitial);
    Activity::Fields fields = choreFields();
    fields.status = ActivityStatusEnum::approved;
    // Bob alone holds the chore, as after his own approval, so returning to Ann and Bob is visible
    // in the result.
    fields.belongSmartIds = { QStringLiteral("avat_c2") };
    fields.avatarMap = DocumentMap { { QStringLiteral("c2"), QStringLiteral("Bob") } };
    // The applied bonus, the bonus amounts and the multiplier of 2 are leftovers of the approval.
    // Each has a check below that it is cleared.
    fields.applyBonuses = DocumentMap { { QStringLiteral("b10"), true } };
    fields.bonuses = ActivityBonuses(1, 2);
    if (emptyInitial)
        fields.initialAvatarMap = DocumentMap();
    const Activity activity(QStringLiteral("act1"), fields);
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);

    // Undo takes no avatars, as it has no owner to look up; the rest of the test holds for both
    // calls.
    const Outcome<void> outcome = reject ? finish(service_->rejectActivity(activity, &parent,
                                      { person(QStringLiteral("c2"), QStringLiteral("Bob")) }))
                                         : finish(service_->undoActivity(activity, &parent));
    QVERIFY(outcome.ok());

    const Activity stored = readActivity(QStringLiteral("act1"));
    QCOMPARE(stored.status(), reject ? ActivityStatusEnum::rejected : ActivityStatusEnum::due);
    QTEST(stored.belongSmartIds(), "smartIds");
    QCOMPARE(stored.fields().avatarMap, fields.initialAvatarMap);
    // The multiplier goes back to 1, not to the 2 that the chore was built with.
    QCOMPARE(stored.instance().multiply(), qint64(1));
    QVERIFY(stored.fields().applyBonuses.isEmpty());
    QCOMPARE(stored.fields().bonuses, std::optional<ActivityBonuses>(ActivityBonuses(0, 0)));
    const QList<DocumentSnapshot> entries = all(QStringLiteral("actions"));
    QCOMPARE(entries.size(), 1);
    QVERIFY(
        entries.first()
            .data()
            .value(QStringLiteral("reason"))
            .toText()
            .contains(reject ? QStringLiteral("was rejected by Mum") : QStringLiteral("was undo by Mum")));
}

void TestActivityService::childCannotReject()
{
    Activity::Fields fields = choreFields();
    fields.status = ActivityStatusEnum::approved;
    putActivity(Activity(QStringLiteral("act1"), fields));
    // A trusted child, the strongest kind of child used in these tests, so the refusal is not due
    // to missing trust.
    const Avatar sibling = person(QStringLiteral("c2"), QStringLiteral("Bob"), UserType::TRUSTED_CHILD);
    const Outcome<void> outcome
        = finish(service_->rejectActivity(Activity(QStringLiteral("act1"), fields), &sibling, {}));
    QVERIFY(!outcome.ok());
    // The stored copy has to be intact, and no action record may claim a rejection that did not
    // take place.
    QCOMPARE(readActivity(QStringLiteral("act1")).status(), ActivityStatusEnum::approved);
    QVERIFY(all(QStringLiteral("actions")).isEmpty());
}

void TestActivityService::unreadableActivityIsNeverWrittenBack()
{
    // A number where a map belongs makes the record unreadable for the model, which then returns a
    // placeholder under the same id.
    const DocumentMap broken { { QStringLiteral("instance"), 7 } };
    put(QStringLiteral("activities"), QStringLiteral("act1"), broken);
    const Activity placeholder = Activity::fromDocumentSnapshot(QStringLiteral("act1"), broken);
    QVERIFY(placeholder.isPlaceholder());
    const Avatar parent = person(QStringLiteral("p1"), QStringLiteral("Mum"), UserType::ACCOUNT_MANAGER);

    const Outcome<void> outcome
        = finish(service_->approveActivity(placeholder, &parent, {}, QStringLiteral("a1"), true, {}));
    QVERIFY(!outcome.ok());
    QVERIFY(outcome.error().message().startsWith(ActivityService::setErrorPrefix));
    // Writing the placeholder would replace the stored data with default values. The document must
    // still be the broken one, unchanged.
    QCOMPARE(read(QStringLiteral("activities"), QStringLiteral("act1")), std::optional<DocumentMap>(broken));
}

void TestActivityService::updateStampsTheCallersMap()
{
    putActivity(Activity(QStringLiteral("act1"), choreFields()));
    // Not const: update() adds lastModifyAt to this very map, so the caller can see the time that
    // was stored.
    DocumentMap fields { { QStringLiteral("tags"), DocumentList { "x" } } };
    QVERIFY(finish(service_->update(QStringLiteral("act1"), fields)).ok());
    QCOMPARE(fields.value(QStringLiteral("lastModifyAt")), DocumentValue(fx_->time.now()));
    QCOMPARE(readActivity(QStringLiteral("act1")).fields().lastModifyAt,
        std::optional<Timestamp>(fx_->time.now()));

    QVERIFY(finish(service_->remove(QStringLiteral("act1"))).ok());
    // A removed activity gives an empty optional.
    QVERIFY(!finish(service_->activityFuture(QStringLiteral("act1"))).has_value());
}

// The modification times are spaced so that each list has one possible order, newest first.
void TestActivityService::liveListsWithAndWithoutChild()
{
    auto activity
        = [](const QString& id, const QStringList& smartIds, ActivityStatusEnum status, qint64 modified) {
              Activity::Fields fields = choreFields();
              fields.belongSmartIds = smartIds;
              fields.status = status;
              fields.lastModifyAt = Timestamp(modified, 0);
              return Activity(id, fields);
          };
    putActivity(
        activity(QStringLiteral("mine"), { QStringLiteral("avat_c1") }, ActivityStatusEnum::due, 300));
    putActivity(
        activity(QStringLiteral("family"), { QStringLiteral("acc_a1") }, ActivityStatusEnum::due, 200));
    // "avat_c12" begins with "avat_c1" but is another child, so it may appear only in the list for
    // everyone.
    putActivity(
        activity(QStringLiteral("other"), { QStringLiteral("avat_c12") }, ActivityStatusEnum::due, 100));
    putActivity(
        activity(QStringLiteral("done"), { QStringLiteral("avat_c1") }, ActivityStatusEnum::approved, 400));
    // A schedule also belongs to c1, yet it must stay out of the standard lists and show up in the
    // schedule table alone.
    putActivity(schedule(QStringLiteral("sched"), { QStringLiteral("avat_c1") }, daily()));

    const QList<ActivityStatusEnum> open { ActivityStatusEnum::due };
    StreamRecorder<Activities> child(
        *service_->standardActivitiesByAvatarAndStatus(QStringLiteral("c1"), QStringLiteral("a1"), open));
    StreamRecorder<Activities> everyone(
        *service_->standardActivitiesByAvatarAndStatus(std::nullopt, QStringLiteral("a1"), open));
    StreamRecorder<Activities> schedules(
        *service_->scheduledActivitiesTableStream(QStringLiteral("c1"), QStringLiteral("a1")));
    StreamRecorder<Activities> approved(
        *service_->completedActivities(QStringLiteral("c1"), CustomDateRange()));
    QVERIFY(child.waitForValues(1) && everyone.waitForValues(1) && schedules.waitForValues(1)
        && approved.waitForValues(1));

    auto ids = [](const Activities& list) {
        QStringList names;
        for (const Activity& a : list)
            names.append(*a.id());
        return names;
    };
    // The child sees its own chores and those of the family. "done" was modified last but is
    // approved, so the status filter removes it.
    QCOMPARE(ids(child.last()), (QStringList { "mine", "family" }));
    QCOMPARE(ids(everyone.last()), (QStringList { "mine", "family", "other" }));
    QCOMPARE(ids(schedules.last()), QStringList { "sched" });
    QCOMPARE(ids(approved.last()), QStringList { "done" });
}

void TestActivityService::suggestionTagsComeBeforeTheBuiltInOnes()
{
    // "chore" is also a built-in tag. It must appear once, at its place among the stored tags,
    // with the remaining built-in ones after them.
    put(QStringLiteral("activities_tags"), QStringLiteral("chore"), DocumentMap());
    put(QStringLiteral("activities_tags"), QStringLiteral("garden"), DocumentMap());
    const Outcome<QStringList> tags = finish(service_->getSuggestionTags());
    QVERIFY(tags.ok());
    QCOMPARE(tags.value(), (QStringList { "chore", "garden", "housework", "health" }));
}

void TestActivityService::withoutAccountWritesNothingAndListsNothing()
{
    fx_->ids.accountId().add(std::nullopt);
    // The ticker depends on the account: it stops when the account goes away and, as the end of
    // the test shows, starts again with the next one.
    QVERIFY(!service_->isTickerRunning());
    QVERIFY(
        !finish(service_->set(QStringLiteral("act1"), Activity(QStringLiteral("act1"), choreFields()))).ok());
    QVERIFY(!finish(service_->activityFuture(QStringLiteral("act1"))).has_value());
    QVERIFY(!service_->scheduledActivitiesTableStream(std::nullopt, QStringLiteral("a1")).has_value());
    // Without an account the built-in tags are still offered, and the outcome is a success.
    QCOMPARE(finish(service_->getSuggestionTags()).value(), (QStringList { "chore", "housework", "health" }));
    // Reads accounts/a1 directly, independent of the current account, and so proves that the
    // refused set() left nothing behind.
    QVERIFY(all(QStringLiteral("activities")).isEmpty());

    fx_->ids.accountId().add(QStringLiteral("a1"));
    QVERIFY(service_->isTickerRunning());
}

void TestActivityService::agenda_data()
{
    QTest::addColumn<Activity>("schedule");
    QTest::addColumn<QString>("avatarId");
    // Counted from midnight, so that a row can place itself to the second: 8 * hour - 1 is
    // 07:59:59.
    QTest::addColumn<qint64>("secondOfDay");
    QTest::addColumn<QStringList>("expected");

    const QStringList twoKids { QStringLiteral("avat_c1"), QStringLiteral("avat_c2") };
    const Timestamp today(1'767'484'800, 0); // 4 January 2026, 00:00
    const QString day = QStringLiteral("2026-01-04");
    const CalendarTimeSlot morning(std::nullopt, 8 * hour, 9 * hour);
    const qint64 noon = 12 * hour;
    using E = Activity::Exclusion;

    QTest::newRow("daily all day") << schedule("s", twoKids, daily()) << "" << noon
                                   << QStringList { "s:avat_c1,avat_c2" };
    QTest::newRow("one child excluded today") << schedule("s", twoKids, daily(), std::nullopt,
        { E("c1", today, day) }) << "" << noon << QStringList { "s:avat_c2" };
    QTest::newRow("every child excluded")
        << schedule("s", twoKids, daily(), std::nullopt, { E("c1", today, day), E("c2", today, day) }) << ""
        << noon << QStringList {};
    QTest::newRow("exclusion of another day") << schedule(
        "s", twoKids, daily(), std::nullopt, { E("c1", std::nullopt, QStringLiteral("2026-01-03")) })
                                              << "" << noon << QStringList { "s:avat_c1,avat_c2" };
    // An exclusion without a day applies to every day. This is the form that an approval without a
    // creation date writes.
    QTest::newRow("exclusion without date hides every day")
        << schedule("s", twoKids, daily(), std::nullopt, { E("c1", std::nullopt, std::nullopt) }) << ""
        << noon << QStringList { "s:avat_c2" };
    // An empty child id matches nobody, even when the entry has no date.
    QTest::newRow("exclusion with an empty child id hides nobody")
        << schedule("s", twoKids, daily(), std::nullopt, { E("", std::nullopt, std::nullopt) }) << "" << noon
        << QStringList { "s:avat_c1,avat_c2" };
    // Seen for one child, a family schedule is assigned to that child in the result. The exclusion
    // of c1 does not hide it here, in contrast to a schedule that names the children.
    QTest::newRow("family schedule seen for one child") << schedule(
        "s", { QStringLiteral("acc_a1") }, daily(), std::nullopt, { E("c1", std::nullopt, std::nullopt) })
                                                        << "c1" << noon << QStringList { "s:avat_c1" };
    QTest::newRow("seen for one child")
        << schedule("s", twoKids, daily()) << "c2" << noon << QStringList { "s:avat_c2" };
    QTest::newRow("a1 does not see avat_a12")
        << schedule("s", { QStringLiteral("avat_a12") }, daily()) << "a1" << noon << QStringList {};
    QTest::newRow("slot, before") << schedule("s", twoKids, daily(), morning) << "" << 8 * hour - 1
                                  << QStringList {};
    // The slot includes its start and excludes its end: 08:00:00 is listed, and 09:00:00 is not.
    QTest::newRow("slot, at its start")
        << schedule("s", twoKids, daily(), morning) << "" << 8 * hour << QStringList { "s:avat_c1,avat_c2" };
    QTest::newRow("slot, at its end")
        << schedule("s", twoKids, daily(), morning) << "" << 9 * hour << QStringList {};
    // A schedule with a consequence stays visible once its slot has passed, while one without
    // disappears at that moment.
    QTest::newRow("slot, after with consequence") << schedule("s", twoKids, daily(), morning, {}, true) << ""
                                                  << 9 * hour << QStringList { "s:avat_c1,avat_c2" };
    // Today is neither of the two dates but lies between them. The row without a slot is listed
    // nevertheless, so the first and last date act as a period.
    const Calendar dates = fixedDates({ QStringLiteral("01-01-2026"), QStringLiteral("05-01-2026") });
    QTest::newRow("fixed dates, no slot")
        << schedule("s", { QStringLiteral("avat_c1") }, dates) << "" << noon << QStringList { "s:avat_c1" };
    // Noon is past the morning slot, so this pair of rows repeats the rule about consequences for
    // fixed dates.
    QTest::newRow("fixed dates, slot, no consequence")
        << schedule("s", { QStringLiteral("avat_c1") }, dates, morning) << "" << noon << QStringList {};
    QTest::newRow("fixed dates, slot, consequence") << schedule("s", { QStringLiteral("avat_c1") }, dates,
        morning, {}, true) << "" << noon << QStringList { "s:avat_c1" };
    QTest::newRow("weekdays on a Sunday")
        << schedule("s", twoKids, Calendar::instanceWeekdays(Timestamp(1'700'000'000, 0))) << "" << noon
        << QStringList {};
}

void TestActivityService::agenda()
{
    QFETCH(Activity, schedule);
    QFETCH(QString, avatarId);
    QFETCH(qint64, secondOfDay);
    const QDateTime now = TZDateTimeExtensions::toDayStart(fx_->time.dateTimeNow()).addSecs(secondOfDay);
    const std::optional<QString> child = avatarId.isEmpty() ? std::nullopt : std::optional<QString>(avatarId);

    // The schedule goes through both functions and the results are joined. Each schedule may be
    // picked up by one of them only, otherwise its name would appear twice and the comparison
    // would fail.
    Activities list = service_->recurringScheduledAgenda({ schedule }, child, QStringLiteral("a1"), now);
    list.append(
        ActivityService::specificDatesScheduledAgenda({ schedule }, child, QStringLiteral("a1"), now));
    QTEST(namesOf(list), "expected");
    for (const Activity& occurrence : list) {
        // An occurrence is a new activity that is not stored yet. It points to its schedule
        // through parentScheduleId and takes over neither calendars nor exclusions, so it cannot
        // be mistaken for a schedule itself.
        QVERIFY(!occurrence.id().has_value());
        QCOMPARE(occurrence.fields().parentScheduleId, schedule.id());
        QVERIFY(occurrence.fields().calendars.isEmpty());
        QVERIFY(occurrence.fields().excludeCalendars.isEmpty());
        // The map of names has to be reduced together with the smart ids when children are
        // excluded or a single child is asked for.
        QCOMPARE(occurrence.fields().avatarMap.size(), occurrence.belongSmartIds().size());
    }
}

void TestActivityService::todayAgendaFollowsListsAndTicks()
{
    // 07:59:30: the morning schedule opens with the next tick.
    fx_->clock.setNow(sundayNoonMs - 4 * hour * 1000 - 30'000);
    Activity::Fields openFields = choreFields();
    openFields.status = ActivityStatusEnum::due;
    putActivity(Activity(QStringLiteral("open"), openFields));
    putActivity(schedule(QStringLiteral("s"), { QStringLiteral("avat_c1") }, daily(),
        CalendarTimeSlot(std::nullopt, 8 * hour, 9 * hour)));

    StreamRecorder<Activities> agenda(service_->todayAgenda(std::nullopt, QStringLiteral("a1"), true));
    QVERIFY(agenda.waitForValues(1));
    // The agenda draws on several lists that may arrive one after the other. Once they have
    // settled, the number of values is taken as the base, so the checks below count only what
    // comes later.
    StreamRecorder<Activities>::settle();
    const qsizetype first = agenda.values().size();
    QCOMPARE(namesOf(agenda.last()), QStringList { "Dishes:avat_c1,avat_c2" });

    fx_->clock.advance(ActivityService::tickPeriodMs);
    // Checked without waiting: advancing the clock runs the tick, and the new agenda is delivered
    // during that call. A tick adds exactly one value.
    QCOMPARE(agenda.values().size(), first + 1);
    QCOMPARE(namesOf(agenda.last()), (QStringList { "Dishes:avat_c1,avat_c2", "s:avat_c1" }));
    QCOMPARE(service_->tickCount(), 1);

    // A change of a list is delivered without a tick.
    DocumentMap done { { QStringLiteral("status"), QStringLiteral("Approved") } };
    QVERIFY(finish(service_->update(QStringLiteral("open"), done)).ok());
    // The names do not change, because an approved activity stays in today's agenda. The number of
    // values is what proves that the change was delivered.
    QVERIFY(agenda.waitForValues(first + 2));
    QTRY_COMPARE(namesOf(agenda.last()), (QStringList { "Dishes:avat_c1,avat_c2", "s:avat_c1" }));
}

void TestActivityService::todayAgendaWithoutAccountIsEmptyAtOnce()
{
    fx_->ids.accountId().add(std::nullopt);
    StreamRecorder<Activities> agenda(
        service_->todayAgenda(QStringLiteral("c1"), QStringLiteral("a1"), false));
    // No wait in between: the single empty value has to arrive on subscription, so that a view
    // without an account does not stay in a loading state. The reminders behave the same way.
    QCOMPARE(agenda.values().size(), 1);
    QVERIFY(agenda.last().isEmpty());
    StreamRecorder<ActivityService::Reminders> reminders(
        service_->remindersActivity(QStringLiteral("c1"), QStringLiteral("a1")));
    QCOMPARE(reminders.values().size(), 1);
}

// A console main is enough, since only the event loop is needed. The generated .moc is included
// because the test class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestActivityService)
#include "test_activity_service.moc"
