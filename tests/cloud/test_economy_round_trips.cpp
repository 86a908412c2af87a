/*
 * Fills economy and scheduling models, writes the map from each one's forRequest() to a store and
 * checks that fromDocumentSnapshot() rebuilds what went in. storedAndRead() carries the map in
 * between, so the comparison covers the store's own write and read and not just the two
 * conversions. The test functions share nothing but the constant kAt, and storedAndRead() makes a
 * new store per call, so no case depends on documents left by another.
 */
#include "model/activity.h"
#include "model/activity_template.h"
#include "model/app_category.h"
#include "model/bonus.h"
#include "model/goal.h"
#include "model/ledger_transaction.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/reward.h"
#include "model/unlocked_goal.h"
#include "support/cloud/store_fixture.h"

#include <QTest>

using namespace zentavo;

namespace {
// Writes the document form into the family's collection and gives back what a reader sees.
DocumentMap storedAndRead(const QString& collection, const QString& id, const DocumentMap& data)
{
    // A fresh store per call, so ids such as t1 and r1 can be reused between models. It is
    // destroyed on return, which is why the map is handed back by value.
    StoreFixture fixture;
    const DocumentReference document
        = fixture.admin->collection("accounts").doc("acc").collection(collection).doc(id);
    const Outcome<void> written = StoreFixture::await(document.set(data));
    // QVERIFY can't be used here because it expands to a bare return and this function returns a
    // value. qFatal ends the process, so a store failure isn't mistaken for a failed comparison.
    if (!written.ok())
        qFatal("write failed: %s", qPrintable(written.error().message()));
    const Outcome<DocumentSnapshot> read = StoreFixture::await(document.get());
    // ok() is tested first so that value() is not touched on a failed read; a document that
    // doesn't exist counts as a failure too.
    if (!read.ok() || !read.value().exists())
        qFatal("read failed");
    return read.value().data();
}

const Timestamp kAt(1'709'546'400, 0);
} // namespace

class TestEconomyRoundTrips : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modeAndRule()
    {
        Profile::Fields mode;
        mode.name = "Homework";
        mode.linkedSmartIds = { "avat_a1" };
        mode.illegalMultiplier = 1.5;
        const Profile profile("m1", mode);
        QVERIFY(streamEquals(
            Profile::fromDocumentSnapshot("m1", storedAndRead("profiles", "m1", profile.forRequest())),
            profile));

        ModeRule::Fields fields = ModeRule::instance().fields();
        fields.id = "r1";
        fields.name = "Evening";
        fields.modes = { "m1" };
        fields.calendars = { Calendar::instanceWeekdays(kAt).copyWith({ .endDate = std::optional(kAt) }) };
        fields.ttl = kAt;
        // One exclusion has a date and the other has none, so both forms go through the store.
        fields.excludeCalendars
            = { ModeRule::Exclusion("a1", QString("2024-03-05")), ModeRule::Exclusion("a2", {}) };
        const ModeRule rule(fields);
        // The reader gives an optional for this model. Comparing with a filled one also fails when
        // the document is not accepted as a rule.
        QCOMPARE(ModeRule::fromDocumentSnapshot("r1", storedAndRead("mode_rule", "r1", rule.forRequest())),
            std::optional(rule));
    }

    void categoryAndActivities()
    {
        AppCategory::Fields category;
        category.name = "Games";
        category.windowsApps = { AppIdentifier("steam.exe", QString("Steam"), QString("d1")) };
        category.manualApps = { ManualApp("minecraft", {}, "Win32") };
        const AppCategory games("c1", category);
        QVERIFY(streamEquals(AppCategory::fromDocumentSnapshot(
                                 "c1", storedAndRead("app_categories", "c1", games.forRequest())),
            games));

        ActivityInstance::Fields content;
        content.name = "Room";
        // The second item holds nullopt, not false, so an item without a state is covered beside a
        // ticked one.
        content.checklist = { { "bed", true }, { "desk", std::nullopt } };
        const Activity activity("act",
            Activity::Fields { .avatarMap = { { "a1", "Ann" } },
                .belongSmartIds = { "avat_a1" },
                .createdAt = kAt,
                .instance = ActivityInstance(content),
                .reward = ActivityReward(0, 1, 0, 5),
                .tags = { "home", "daily" },
                .timeSlot = CalendarTimeSlot::instance(64800),
                .reminders = { Reminder("15 minutes", 15) },
                .excludeCalendars = { Activity::Exclusion("a1", kAt, QString("2024-03-04")) },
                .consequencesNoRewards = true });
        const Activity read = Activity::fromDocumentSnapshot(
            "act", storedAndRead("activities", "act", activity.forRequest()));
        QVERIFY(streamEquals(read, activity));

        // The reward is left unset, so the template read back is not identical to this one. That
        // is why the reward and the calendars are checked separately below and not the whole
        // object.
        const ActivityTemplate entry("t1",
            ActivityTemplate::Fields { .linkedSmartIds = { "acc_acc" },
                .templateInstance = ActivityInstance(content),
                .calendars = { Calendar::instanceDaily(kAt) } });
        const ActivityTemplate readEntry = ActivityTemplate::fromDocumentSnapshot(
            "t1", storedAndRead("activity_templates", "t1", entry.forRequest()));
        // A template without reward is stored with four zeros.
        QCOMPARE(readEntry.reward(), std::optional(ActivityReward()));
        QCOMPARE(readEntry.fields().calendars, entry.fields().calendars);
    }

    void ledgerAndGoals()
    {
        const LedgerTransaction entry("t1",
            LedgerTransaction::Fields { .accountId = "acc",
                .action = "gems-remove",
                .avatarMap = { { "a1", "Ann" } },
                .avatarId = QString("a1"),
                .createdAt = kAt,
                .given = ActivityReward(0, 5, 0, 0),
                .recurringCalendars = { Calendar::instanceOneOff(kAt) },
                .meta = TransactionMeta { {}, QString("act"), QString("Room") } });
        const LedgerTransaction read = LedgerTransaction::fromDocumentSnapshot(
            "t1", storedAndRead("transactions", "t1", entry.forRequest()));
        // The entry has no result, but the stored form reads back with a default QString in that
        // field. The expected value is adjusted with copyWith() to allow for this; the other
        // fields are compared as written.
        QVERIFY(streamEquals(read, entry.copyWith({ .result = std::optional(QString()) })));

        const Goal goal("g1",
            Goal::Fields { .name = "Bike", .linkedAvatars = { "a1" }, .cost = 40, .maxRedemptions = 2 });
        QCOMPARE(Goal::fromDocumentSnapshot("g1", storedAndRead("goals", "g1", goal.forRequest())), goal);
        const UnlockedGoal unlocked = UnlockedGoal::fromGoal(goal, "a1", "u1", kAt, "t1");
        // The Timestamp() passed in differs from the kAt used for unlocking, and the result must
        // still equal the object that was written.
        QCOMPARE(UnlockedGoal::fromDocumentSnapshot(
                     "u1", storedAndRead("unlocked_goals", "u1", unlocked.forRequest()), Timestamp()),
            unlocked);
        const Bonus bonus("b1", Bonus::Fields { .multiplierTokens = 50, .startAt = kAt });
        QCOMPARE(
            Bonus::fromDocumentSnapshot("b1", storedAndRead("bonuses", "b1", bonus.forRequest())), bonus);
        const Reward reward("r1", 2, "Star", 10);
        QVERIFY(streamEquals(
            Reward::fromDocumentSnapshot("r1", storedAndRead("rewards", "r1", reward.forRequest())), reward));
    }
};

QTEST_GUILESS_MAIN(TestEconomyRoundTrips)
#include "test_economy_round_trips.moc"
