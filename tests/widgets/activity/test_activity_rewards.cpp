/*
 * Builds activities with known rewards, gives them to a rewards line and reads back what it shows:
 * amounts, bonus pills, colours and the crossed-out state. The helpers make the activities, and
 * label() finds the line's child labels by object name, which ends in the activity's name. Time
 * comes from a ClockedPreferences whose clock moves when a test calls advance(), so the line's
 * periodic check can be stepped by hand. Each test declares that clock before the line, so the
 * line is destroyed first.
 */
#include "model/activity.h"
#include "support/foundation/clocked_preferences.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/theme/kit_palette.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

// Monday 3 March 2025, 17:30 UTC.
constexpr qint64 at1730 = 1'741'023'000'000;

// An empty id stands for an activity that has not been saved. The name is fixed to "Dishes"
// because the tests look up labels such as tid_tokens_Dishes, so changing it here breaks those
// lookups.
Activity activity(std::optional<QString> id, double tokens, double gems, qint64 multiply = 1,
    std::optional<ActivityBonuses> bonuses = std::nullopt,
    ActivityStatusEnum status = ActivityStatusEnum::due)
{
    // The reward takes gems second and tokens fourth, the reverse of this helper's own parameter
    // order. Creation is one hour before at1730, at 16:30, so the activity belongs to the same day
    // as its slot.
    return Activity(std::move(id),
        { .bonuses = bonuses,
            .createdAt = Timestamp::fromMillisecondsSinceEpoch(at1730 - 3'600'000),
            .instance = ActivityInstance({ .multiply = multiply, .name = QStringLiteral("Dishes") }),
            .reward = ActivityReward(0, gems, 0, tokens),
            .status = status });
}

// Due at 18:00 today with the no-rewards consequence.
Activity withNoRewards(ActivityStatusEnum status = ActivityStatusEnum::due)
{
    // Starts from 5 tokens and 1 gem, both non-zero, and adds the slot and the consequence through
    // copyWith. Those two fields are functions returning an optional, so a caller can also hand
    // over an empty value to clear one, as losingTheConsequenceClearsTheCross() does. The slot end
    // is in seconds since midnight: 18 * 3600 = 64800.
    Activity a = activity(QStringLiteral("a1"), 5, 1, 1, std::nullopt, status);
    return a.copyWith({ .id = a.id(),
        .timeSlot = [] { return std::optional(CalendarTimeSlot(std::nullopt, 0, 18 * 3600)); },
        .consequencesNoRewards = [] { return std::optional(true); } });
}

// Gives null when the line has no label of that name, which is how the tests recognise a missing
// bonus pill. The amount labels are expected in every case and are used without a check.
QLabel* label(const QWidget& line, const QString& id)
{
    return line.findChild<QLabel*>(id);
}

} // namespace

class TestActivityRewards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void amountsAndBonuses_data()
    {
        // The column names must match the QFETCH names in amountsAndBonuses(), and every row must
        // stream its values in this order and with these types.
        QTest::addColumn<Activity>("shown");
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QString>("gems");
        QTest::addColumn<QString>("tokenBonus"); // "": no pill
        QTest::addColumn<QString>("gemBonus");
        const auto saved = std::optional(QStringLiteral("a1"));
        // A zero amount reads as a dash while the activity has no id, and as "0" once it has one,
        // as the next row shows.
        QTest::newRow("unsaved with 0 tokens")
            << activity(std::nullopt, 0, 0) << QStringLiteral("\u2014") << QStringLiteral("\u2014") << ""
            << "";
        QTest::newRow("saved with 0") << activity(saved, 0, 0) << "0"
                                      << "0"
                                      << ""
                                      << "";
        // The dash is decided for each amount on its own: 0 tokens give a dash while the 2 gems
        // beside them show as a number.
        QTest::newRow("template 0 tokens 2 gems")
            << activity(std::nullopt, 0, 2) << QStringLiteral("\u2014") << "2"
            << ""
            << "";
        // The amounts are multiplied by the instance's multiply: 2 * 3 = 6 tokens and 1 * 3 = 3
        // gems.
        QTest::newRow("multiply 3") << activity(saved, 2, 1, 3) << "6"
                                    << "3"
                                    << ""
                                    << "";
        QTest::newRow("fraction") << activity(saved, 2.5, 0) << "2.5"
                                  << "0"
                                  << ""
                                  << "";
        // From the thousands on, the amount is shortened: 1500 / 1000 = 1.5, shown as "1.5K".
        QTest::newRow("thousands") << activity(saved, 1500, 0) << "1.5K"
                                   << "0"
                                   << ""
                                   << "";
        // ActivityBonuses takes gems first and tokens second, so (0, -1) means no gem bonus and
        // one token less. A bonus of 0 gets no pill, and the amount itself stays at 5 because the
        // bonus is not added into it.
        QTest::newRow("negative token bonus") << activity(saved, 5, 1, 1, ActivityBonuses(0, -1)) << "5"
                                              << "1"
                                              << "-1"
                                              << "";
        // Different values for the two bonuses show a mix-up of the arguments: 3 belongs to the
        // gems and 2 to the tokens. Positive bonuses carry a plus sign.
        QTest::newRow("positive bonuses") << activity(saved, 5, 1, 1, ActivityBonuses(3, 2)) << "5"
                                          << "1"
                                          << "+2"
                                          << "+3";
    }
    void amountsAndBonuses()
    {
        QFETCH(Activity, shown);
        QFETCH(QString, tokens);
        QFETCH(QString, gems);
        QFETCH(QString, tokenBonus);
        QFETCH(QString, gemBonus);
        ClockedPreferences clocked(at1730);
        ActivityRewards line(shown, RewardSizeEnum::NORMAL, true, clocked.time);
        QCOMPARE(label(line, QStringLiteral("tid_tokens_Dishes"))->text(), tokens);
        QCOMPARE(label(line, QStringLiteral("tid_gems_Dishes"))->text(), gems);
        QLabel* tokenPill = label(line, QStringLiteral("tid_tokens_bonus_Dishes"));
        QLabel* gemPill = label(line, QStringLiteral("tid_gems_bonus_Dishes"));
        // A missing pill becomes a null QString, which compares equal to the empty string of the
        // row, so one comparison covers both "no pill" and the wrong text.
        QCOMPARE(tokenPill ? tokenPill->text() : QString(), tokenBonus);
        QCOMPARE(gemPill ? gemPill->text() : QString(), gemBonus);
        // Reached with a negative token bonus only, and the comparison above has by then proved
        // that the pill exists.
        if (tokenBonus.startsWith(QLatin1Char('-')))
            QCOMPARE(tokenPill->palette().color(QPalette::WindowText), KitPalette::color(KitPalette::red));
        // These activities have neither a slot nor the no-rewards consequence, so nothing about
        // them can change with time and no check should run.
        QVERIFY(!line.isChecking());
    }

    void approvedIsGreyOnlyWithTheFlag()
    {
        // The same approved activity goes into two lines that differ in the third constructor
        // argument alone, so any difference in colour comes from that flag and not from the
        // status.
        ClockedPreferences clocked(at1730);
        const Activity approved
            = activity(QStringLiteral("a1"), 5, 1, 1, ActivityBonuses(0, 2), ActivityStatusEnum::approved);
        ActivityRewards greyed(approved, RewardSizeEnum::NORMAL, true, clocked.time);
        ActivityRewards coloured(approved, RewardSizeEnum::NORMAL, false, clocked.time);
        QVERIFY(greyed.isGrey());
        QVERIFY(!coloured.isGrey());
        QCOMPARE(label(greyed, QStringLiteral("tid_tokens_Dishes"))->palette().color(QPalette::WindowText),
            KitPalette::color(KitPalette::greyText));
        QCOMPARE(label(coloured, QStringLiteral("tid_tokens_Dishes"))->palette().color(QPalette::WindowText),
            KitPalette::color(KitPalette::green));
        // The pill's background is held by the label's parent widget in its "fill" property. When
        // the line is grey the pill loses its background too.
        QCOMPARE(label(greyed, QStringLiteral("tid_tokens_bonus_Dishes"))
                     ->parentWidget()
                     ->property("fill")
                     .value<QColor>(),
            QColor(Qt::transparent));
    }

    void crossedWithinOneTickOnceTheSlotEndPasses()
    {
        // The clock passes through 17:30:00, 17:30:20, 18:00:20 and 18:01:20. The cross may appear
        // at the last of these, once the whole minute of the slot end is over.
        ClockedPreferences clocked(at1730);
        ActivityRewards line(withNoRewards(), RewardSizeEnum::NORMAL, true, clocked.time);
        QVERIFY(line.isChecking());
        QVERIFY(!line.noRewards());
        // Kept as a baseline, so the test does not depend on how many builds the constructor
        // needs.
        const int builds = line.buildCount();
        clocked.clock.advance(20'000);
        QCOMPARE(line.buildCount(), builds); // unchanged: no repaint
        // 18:00:20: the slot ends at 18:00, and a minute in it is still due.
        clocked.clock.advance(30 * 60'000);
        QVERIFY(!line.noRewards());
        clocked.clock.advance(60'000);
        QVERIFY(line.noRewards());
        QVERIFY(label(line, QStringLiteral("tid_tokens_Dishes"))->property("crossed").toBool());
        QVERIFY(label(line, QStringLiteral("tid_gems_Dishes"))->property("crossed").toBool());
        // One rebuild in more than 31 minutes of checks: a check that finds the same result must
        // leave the labels alone.
        QCOMPARE(line.buildCount(), builds + 1);
    }

    void approvalStopsTheCheckAndKeepsTheCross()
    {
        // Starts at 18:30, half an hour after the slot end, so the line must be crossed from its
        // construction without waiting for a check.
        ClockedPreferences clocked(at1730 + 3'600'000);
        ActivityRewards line(withNoRewards(), RewardSizeEnum::NORMAL, true, clocked.time);
        QVERIFY(line.noRewards());
        // Approval settles the outcome: the cross stays as it was, and no timer may remain,
        // because time can no longer change anything.
        line.setActivity(withNoRewards(ActivityStatusEnum::approved));
        QVERIFY(!line.isChecking());
        QVERIFY(line.noRewards());
        QCOMPARE(clocked.clock.pendingTimers(), 0);
    }

    void losingTheConsequenceClearsTheCross()
    {
        ClockedPreferences clocked(at1730 + 3'600'000);
        const Activity struck = withNoRewards();
        ActivityRewards line(struck, RewardSizeEnum::NORMAL, true, clocked.time);
        QVERIFY(line.noRewards());
        // The function returns an empty optional, which removes the consequence from the copy. The
        // slot stays past its end, so the cross can disappear for no other reason than the missing
        // consequence.
        line.setActivity(struck.copyWith(
            { .id = struck.id(), .consequencesNoRewards = [] { return std::optional<bool>(); } }));
        QVERIFY(!line.noRewards());
        QVERIFY(!line.isChecking());
        QVERIFY(!label(line, QStringLiteral("tid_tokens_Dishes"))->property("crossed").toBool());
    }

    void anEqualActivityChangesNothing()
    {
        // At 17:30 the check is running, so the test can also see what a repeated setActivity()
        // does to the timer: exactly one must be pending, neither stopped nor doubled.
        ClockedPreferences clocked(at1730);
        const Activity shown = withNoRewards();
        ActivityRewards line(shown, RewardSizeEnum::NORMAL, true, clocked.time);
        const int builds = line.buildCount();
        line.setActivity(shown);
        QCOMPARE(line.buildCount(), builds);
        QCOMPARE(clocked.clock.pendingTimers(), 1);
    }
};

// Provides main() with the application object that widgets need. The .moc include has to follow
// the class, because a Q_OBJECT class defined in a .cpp has its meta-object code compiled in with
// it.
QTEST_MAIN(TestActivityRewards)
#include "test_activity_rewards.moc"
