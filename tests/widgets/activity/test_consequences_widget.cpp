/*
 * Checks which picture and text the consequences panel chooses from a time slot, a creation time,
 * a consequence and a completion. The overdue rule is tested alone through a static function, and
 * the other tests build a panel on a fresh CardRig, move its clock and feed modes and rules into
 * the hub's streams. A panel reacts both to values already held when it is built and to those that
 * arrive later.
 */
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "support/widgets/card_rig.h"
#include "widgets/activity/consequences_widget.h"

#include <QTest>

using namespace zentavo;

namespace {

// CardRig's now: Monday 3 March 2025, 10:00 UTC.
const qint64 dayStart = CardRig::now - 10 * 3'600'000;

// Milliseconds since the epoch for a time on the rig's day. For example, at(17, 0, 59) is 61259
// seconds, or 61259000 ms, after midnight. The LL suffix makes the last multiplication 64-bit.
qint64 at(int hour, int minute, int second = 0)
{
    return dayStart + (hour * 3600 + minute * 60 + second) * 1000LL;
}

// The end is in seconds since midnight, unlike at(), which gives milliseconds since the epoch:
// 61200 is 17:00.
CalendarTimeSlot endingAt(qint64 secondOfDay)
{
    return CalendarTimeSlot(QStringLiteral("slot"), 0, secondOfDay);
}

// The id is the "r1" that the panels ask for through consequenceRuleId. The modes are ids of
// profiles, or "ALL" for a rule that covers all of them.
ModeRule rule(const QStringList& modes)
{
    ModeRule::Fields fields;
    fields.id = QStringLiteral("r1");
    fields.ruleType = ModeRuleType::RESTRICTED;
    fields.modes = modes;
    return ModeRule(fields);
}

// Looks the expected text up by key, so the tests do not depend on the wording of a translation.
QString text(const char* key)
{
    return LocKey(QStringLiteral("consequences_widget"), QString::fromLatin1(key)).text();
}

} // namespace

// The consequences panel of the activity preview.
class TestConsequencesWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<CardRig> rig_;

    // Draws on the current rig, so it may be called only between init() and cleanup().
    ConsequencesWidget::Services services() { return { *rig_->rig.hub, rig_->rig.clocked.time }; }
    void setNow(qint64 ms) { rig_->rig.clocked.clock.setNow(ms); }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and each data row, so no stream
    // value or clock time carries over.
    void init() { rig_ = std::make_unique<CardRig>(); }
    void cleanup() { rig_.reset(); }

    void overdue_data()
    {
        // In the end and created columns -1 means "absent", which the test turns into an empty
        // optional. It cannot be 0, because 0 is a valid slot end.
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("created");
        QTest::addColumn<int>("expected"); // -1 nothing, 0 not overdue, 1 overdue
        const qint64 today = at(8, 0);
        QTest::newRow("no slot") << at(18, 0) << qint64(-1) << today << -1;
        // Without a creation time the slot counts as overdue even at 09:00, eight hours before its
        // end.
        QTest::newRow("no creation time") << at(9, 0) << qint64(61200) << qint64(-1) << 1;
        // Made on the day before, so its own 17:00 has already gone by although today's has not.
        QTest::newRow("earlier day") << at(9, 0) << qint64(61200) << today - 86'400'000 << 1;
        QTest::newRow("before the end") << at(16, 59) << qint64(61200) << today << 0;
        // The end minute still belongs to the slot: 17:00:59 is in time, and 17:01:00 in the next
        // row is the first overdue moment.
        QTest::newRow("in the end minute") << at(17, 0, 59) << qint64(61200) << today << 0;
        QTest::newRow("after the end minute") << at(17, 1) << qint64(61200) << today << 1;
        // An end of 0 means midnight at the close of the day, the same as 86400. Read as the start
        // of the day, it would make the slot overdue from the first minute.
        QTest::newRow("end 0 at night") << at(23, 59, 59) << qint64(0) << today << 0;
        QTest::newRow("end 86400 at night") << at(23, 59, 59) << qint64(86400) << today << 0;
    }
    void overdue()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, end);
        QFETCH(qint64, created);
        QFETCH(int, expected);
        const std::optional<bool> overdue = ConsequencesWidget::isOverdue(QDateTime::fromMSecsSinceEpoch(now),
            end < 0 ? std::nullopt : std::optional<CalendarTimeSlot>(endingAt(end)),
            created < 0 ? std::nullopt
                        : std::optional<Timestamp>(Timestamp::fromMillisecondsSinceEpoch(created)));
        // Folds the three outcomes into one number: -1 for an empty optional, otherwise 0 or 1.
        QCOMPARE(overdue.has_value() ? int(*overdue) : -1, expected);
    }

    void noSlotShowsNothingWhateverTheConsequence()
    {
        // Both consequence flags are set on purpose: without a slot they must have no effect.
        ConsequencesWidget panel(services(), { .noRewards = true, .completedWithoutRewards = true });
        QCOMPARE(panel.look(), ConsequencesWidget::Look::nothing);
        QCOMPARE(panel.text(), QString());
    }

    void theBombTurnsCeriseWithinATickAfterTheEndMinute()
    {
        setNow(at(16, 59, 55));
        ConsequencesWidget panel(services(),
            { .timeSlot = endingAt(61200),
                .createdAt = Timestamp::fromMillisecondsSinceEpoch(at(8, 0)),
                .noRewards = true });
        QCOMPARE(panel.look(), ConsequencesWidget::Look::bombNotYet);
        QCOMPARE(panel.text(), text("NO_REWARDS_IF_NOT_COMPLETED"));
        rig_->rig.clocked.clock.advance(50'000); // 17:00:45
        QCOMPARE(panel.look(), ConsequencesWidget::Look::bombNotYet);
        // The end minute is over at 17:01:00, so the panel has to notice by itself in the five
        // seconds up to 17:01:05, with nothing but the clock moving.
        rig_->rig.clocked.clock.advance(20'000); // 17:01:05
        QCOMPARE(panel.look(), ConsequencesWidget::Look::bombOverdue);
    }

    void aCompletedActivityShowsWhetherItKeptItsRewards_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("lost") << true;
        QTest::newRow("kept") << false;
    }
    void aCompletedActivityShowsWhetherItKeptItsRewards()
    {
        QFETCH(bool, lost);
        setNow(at(18, 0));
        // Giving completedWithoutRewards a value at all marks the activity as completed. At 18:00
        // the slot is past its end, and without that value the panel would show the overdue bomb;
        // with it, true means rewards lost and false means kept.
        ConsequencesWidget panel(services(),
            { .timeSlot = endingAt(61200),
                .createdAt = Timestamp::fromMillisecondsSinceEpoch(at(8, 0)),
                .noRewards = true,
                .completedWithoutRewards = lost });
        QCOMPARE(panel.look(),
            lost ? ConsequencesWidget::Look::rewardsLost : ConsequencesWidget::Look::rewardsKept);
        QVERIFY(!panel.findChild<QLabel*>(QStringLiteral("bomb_cerise")));
    }

    void aRuleShowsOnceItAndTheModesArrive()
    {
        // The panel is built before its data exists, with a rule id that nothing answers yet. The
        // modes alone are not enough, and the look changes when the rule arrives as well.
        setNow(at(9, 0));
        ConsequencesWidget panel(services(),
            { .timeSlot = endingAt(61200),
                .createdAt = Timestamp::fromMillisecondsSinceEpoch(at(8, 0)),
                .consequenceRuleId = QStringLiteral("r1"),
                .completedWithoutRewards = true });
        HubStreams& streams = rig_->streams();
        streams.listOfProfiles.add(QList<Profile> {
            CardRig::mode("m1", "School"), CardRig::mode("m2", "Games"), CardRig::mode("m3", "Free") });
        QCOMPARE(panel.look(), ConsequencesWidget::Look::nothing);
        streams.listOfModeRules.add(QList<ModeRule> { rule({ "m3", "m2" }) });
        // Not the completion in this variant: the time decides.
        QCOMPARE(panel.look(), ConsequencesWidget::Look::bombNotYet);
        // The rule names m3 before m2, but the names follow the order of the profile list: "Games"
        // (m2), then "Free" (m3). "School" is absent because the rule does not name m1.
        QCOMPARE(panel.rowId(), QStringLiteral("BLOCK_SOME_MODES_Games, Free"));
        QVERIFY(panel.text().contains(QStringLiteral("<b>Games, Free</b>")));
        // A list without the rule keeps the one held.
        streams.listOfModeRules.add(QList<ModeRule> {});
        QCOMPARE(panel.rowId(), QStringLiteral("BLOCK_SOME_MODES_Games, Free"));
    }

    void allModesHaveNoNamesInTheId()
    {
        // Here the modes and the rule are in the streams before the panel is built, the reverse of
        // the previous test. Creation on the day before makes the rule overdue at 09:00.
        setNow(at(9, 0));
        rig_->streams().listOfProfiles.add(QList<Profile> { CardRig::mode("m1", "School") });
        rig_->streams().listOfModeRules.add(QList<ModeRule> { rule({ "ALL" }) });
        ConsequencesWidget panel(services(),
            { .timeSlot = endingAt(61200),
                .createdAt = Timestamp::fromMillisecondsSinceEpoch(at(8, 0) - 86'400'000),
                .consequenceRuleId = QStringLiteral("r1") });
        QCOMPARE(panel.look(), ConsequencesWidget::Look::bombOverdue);
        // The id is the text's key, an underscore and the mode names. With "ALL" there are no
        // names, so it ends in the underscore.
        QCOMPARE(panel.rowId(), QStringLiteral("BLOCK_ALL_MODES_"));
        QCOMPARE(panel.text(), text("BLOCK_ALL_MODES"));
    }
};

QTEST_MAIN(TestConsequencesWidget)
#include "test_consequences_widget.moc"
