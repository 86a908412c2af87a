/*
 * Checks the badge that tells how long an activity still has, how late it is or how old it is. One
 * table of times is run through both app styles, with and without a consequence, to show that
 * these change the colours and the bomb but not the text. The other tests cover a badge without a
 * slot and the timer that keeps the text current on a fake clock.
 */
#include "model/calendar_time_slot.h"
#include "support/foundation/clocked_preferences.h"
#include "support/foundation/scoped_localisations.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/theme/kit_palette.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

// Monday 3 March 2025, 17:30 UTC; the tests run in UTC, a zone without daylight saving.
constexpr qint64 at1730 = 1'741'023'000'000;
constexpr qint64 minute = 60'000;
// In seconds since midnight, as time slots store it, while minute and at1730 are in milliseconds.
constexpr qint64 end1800 = 18 * 3600;

Timestamp at(qint64 ms)
{
    return Timestamp::fromMillisecondsSinceEpoch(ms);
}

} // namespace

// The texts_ member supplies the word "min" for as long as the test object lives, so expected
// texts such as "30 min" do not depend on a loaded translation.
class TestDueTimeWidget : public QObject {
    Q_OBJECT

    testing::ScopedLocalisations texts_ {
        { { QStringLiteral("data_time_extensions"), QStringLiteral("min"), QStringLiteral("min") } }
    };

private Q_SLOTS:
    void showsTimeLeftOrAgeByStyleAndConsequence_data()
    {
        // The values streamed into a row must have exactly the column's type, which is why plain
        // numbers below carry LL. nowShift is added to 17:30.
        QTest::addColumn<qint64>("slotEnd");
        QTest::addColumn<qint64>("createdMsAgo"); // -1: no creation time
        QTest::addColumn<qint64>("nowShift");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("overdue");
        const qint64 hour = 60 * minute;
        QTest::newRow("half an hour before the end") << end1800 << hour << 0LL << "30 min" << false;
        // At exactly 18:00 no minute is left and none has passed, so the badge shows a dash and is
        // not yet overdue.
        QTest::newRow("at the end") << end1800 << hour << 30 * minute << QStringLiteral("\u2014") << false;
        // 17:30 plus 40 minutes is 18:10, ten minutes after the end, shown with a minus sign.
        QTest::newRow("ten minutes past") << end1800 << hour << 40 * minute << "-10 min" << true;
        // 17:30 plus 6 h 29 min is 23:59. An end of 0 is taken as the coming midnight, so one
        // minute is left, the same as for 86400.
        QTest::newRow("end stored as 0 is midnight")
            << 0LL << hour << (6 * hour + 29 * minute) << "1 min" << false;
        QTest::newRow("end 86400 is midnight")
            << 86400LL << hour << (6 * hour + 29 * minute) << "1 min" << false;
        // Made on the day before, the activity shows its age instead of the half hour left until
        // 18:00, and it counts as overdue.
        QTest::newRow("made yesterday") << end1800 << 24 * hour << 0LL << "1 day ago" << true;
        QTest::newRow("no creation time counts as today") << end1800 << -1LL << 0LL << "30 min" << false;
    }
    void showsTimeLeftOrAgeByStyleAndConsequence()
    {
        QFETCH(qint64, slotEnd);
        QFETCH(qint64, createdMsAgo);
        QFETCH(qint64, nowShift);
        QFETCH(QString, text);
        QFETCH(bool, overdue);
        ClockedPreferences clocked(at1730 + nowShift);
        // Counted back from the fixed 17:30 and not from the shifted time, so moving the clock
        // does not move the creation.
        const std::optional<Timestamp> created
            = createdMsAgo < 0 ? std::nullopt : std::optional(at(at1730 - createdMsAgo));
        for (const AppStyleEnum style : { AppStyleEnum::CHILD_STYLE, AppStyleEnum::DEFAULT_STYLE }) {
            for (const bool consequence : { false, true }) {
                DueTimeWidget badge(
                    style, CalendarTimeSlot(std::nullopt, 0, slotEnd), created, consequence, clocked.time);
                // Must come first: the checks after it read through shown(), which is empty when
                // the badge has nothing to show.
                QVERIFY(badge.shown());
                QCOMPARE(badge.shown()->text, text);
                QCOMPARE(badge.shown()->overdue, overdue);
                QCOMPARE(badge.findChild<QLabel*>(QStringLiteral("due_time_text"))->text(), text);
                QCOMPARE(badge.showsBomb(), consequence);
                const QColor tone = KitPalette::color(overdue ? KitPalette::pink : KitPalette::orange);
                // A consequence or being late gives a solid badge with white text. The tone tells
                // the two apart: a consequence still in time is orange, anything overdue is pink.
                if (consequence || overdue) {
                    QCOMPARE(badge.fill(), tone);
                    QCOMPARE(badge.textColour(), QColor(Qt::white));
                } else {
                    // Before the end without a consequence: orange text on white or on nothing.
                    QCOMPARE(badge.textColour(), tone);
                    QCOMPARE(badge.fill(),
                        style == AppStyleEnum::CHILD_STYLE ? QColor(Qt::white) : QColor(Qt::transparent));
                }
                if (style == AppStyleEnum::DEFAULT_STYLE)
                    QCOMPARE(badge.border(), std::optional<QColor>(tone));
            }
        }
    }

    void withoutATimeSlotShowsNothing()
    {
        ClockedPreferences clocked(at1730);
        // The parent is shown after the badge is made, because a child normally becomes visible
        // with its parent. Without a shown parent, isVisible() would be false for any badge and
        // prove nothing.
        QWidget parent;
        auto* badge = new DueTimeWidget(
            AppStyleEnum::CHILD_STYLE, std::nullopt, at(at1730), false, clocked.time, &parent);
        parent.show();
        QVERIFY(!badge->shown());
        QVERIFY(!badge->isVisible());
    }

    void theTenSecondTickChangesTheText()
    {
        ClockedPreferences clocked(at1730);
        DueTimeWidget badge(AppStyleEnum::CHILD_STYLE, CalendarTimeSlot(std::nullopt, 0, end1800),
            at(at1730 - minute), false, clocked.time);
        QCOMPARE(badge.shown()->text, QStringLiteral("30 min"));
        // At 17:30:50 there are 29 min 10 s left, which still reads "30 min" because a started
        // minute counts in full. Ten seconds later exactly 29 minutes remain.
        clocked.clock.advance(50'000);
        QCOMPARE(badge.shown()->text, QStringLiteral("30 min"));
        clocked.clock.advance(10'000);
        QCOMPARE(badge.shown()->text, QStringLiteral("29 min"));
        // A single pending timer after a minute of ticks shows that they do not pile up.
        QCOMPARE(clocked.clock.pendingTimers(), 1);
    }
};

QTEST_MAIN(TestDueTimeWidget)
#include "test_due_time_widget.moc"
