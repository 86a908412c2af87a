/*
 * Checks two pure functions on lists of time slots, one that replaces the slots of given days and
 * one that joins overlapping slots. Each test is a pair: the _data method fills a table of named
 * rows, and the method of the same name runs once per row and compares the result with the
 * expected list. The comparison covers the order of the slots too, so a row fixes where each slot
 * ends up.
 */
#include "ui/modes/mode_slots.h"

#include <QTest>

using namespace zentavo;

namespace {

// Takes start before end, as one reads a range, while the TimeSlot constructor wants days, end,
// name, start. Both times are strings, so a swap would compile without complaint.
TimeSlot slot(const QStringList& days, const QString& start, const QString& end, const QString& name = {})
{
    return TimeSlot(days, end, name, start);
}

} // namespace

// The slot arithmetic of the mode view, the wizard and the time slot dialog.
class TestModeSlots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Replacing the slots of some days: those days leave every slot, slots left without days
    // go, the returned slots come last.
    void replacingDaysKeepsOtherDays_data()
    {
        // QFETCH finds the columns by these names and types, so a change here must be made in the
        // test method as well.
        QTest::addColumn<QList<TimeSlot>>("timeSlots");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QList<TimeSlot>>("added");
        QTest::addColumn<QList<TimeSlot>>("expected");
        const QStringList week { "mon", "tue", "wed", "thu", "fri" };
        // Monday leaves the school slot, which keeps its times, its name and the other four days;
        // the new 09:00 to 12:00 slot follows it.
        QTest::newRow("weekday slot edited for Monday")
            << QList<TimeSlot> { slot(week, "08:00:00", "15:00:00", "school") } << QStringList { "mon" }
            << QList<TimeSlot> { slot({ "mon" }, "09:00:00", "12:00:00") }
            << QList<TimeSlot> { slot({ "tue", "wed", "thu", "fri" }, "08:00:00", "15:00:00", "school"),
                   slot({ "mon" }, "09:00:00", "12:00:00") };
        // The Monday slot loses its one day and is dropped. Tuesday is in no slot, which does no
        // harm, and Saturday is untouched.
        QTest::newRow("empty result clears the days")
            << QList<TimeSlot> { slot({ "mon" }, "08:00:00", "10:00:00"),
                   slot({ "sat" }, "10:00:00", "12:00:00") }
            << QStringList { "mon", "tue" } << QList<TimeSlot> {}
            << QList<TimeSlot> { slot({ "sat" }, "10:00:00", "12:00:00") };
        // Only Wednesday is taken out of sun, mon, wed, leaving sun, mon in that order. Thursday
        // was not covered before and comes in with the added slot.
        QTest::newRow("slot covering days outside the result keeps them in their order")
            << QList<TimeSlot> { slot({ "sun", "mon", "wed" }, "06:00:00", "22:00:00", "default") }
            << QStringList { "wed", "thu" }
            << QList<TimeSlot> { slot({ "wed", "thu" }, "00:00:00", "00:00:00") }
            << QList<TimeSlot> { slot({ "sun", "mon" }, "06:00:00", "22:00:00", "default"),
                   slot({ "wed", "thu" }, "00:00:00", "00:00:00") };
    }
    void replacingDaysKeepsOtherDays()
    {
        QFETCH(QList<TimeSlot>, timeSlots);
        QFETCH(QStringList, days);
        QFETCH(QList<TimeSlot>, added);
        QFETCH(QList<TimeSlot>, expected);
        QCOMPARE(ModeSlots::replaceDays(timeSlots, days, added), expected);
    }

    // Touching counts as overlapping; an end of midnight is the end of the day and stays
    // "00:00:00"; joined slots lose their names, the others keep them.
    void mergingJoinsOverlappingSlots_data()
    {
        QTest::addColumn<QList<TimeSlot>>("timeSlots");
        QTest::addColumn<QList<TimeSlot>>("expected");
        const QStringList mon { "mon" };
        // One slot ends at 12:00 and the next starts at 12:00, so they become 06:00 to 18:00, and
        // neither "a" nor "b" survives.
        QTest::newRow("touching") << QList<TimeSlot> { slot(mon, "06:00:00", "12:00:00", "a"),
            slot(mon, "12:00:00", "18:00:00", "b") }
                                  << QList<TimeSlot> { slot(mon, "06:00:00", "18:00:00") };
        // The input is given latest first and comes back sorted by start. The gap from 10:00 to
        // 10:30 keeps the two slots apart.
        QTest::newRow("apart keep their names")
            << QList<TimeSlot> { slot(mon, "10:30:00", "11:00:00", "late"),
                   slot(mon, "08:00:00", "10:00:00", "early") }
            << QList<TimeSlot> { slot(mon, "08:00:00", "10:00:00", "early"),
                   slot(mon, "10:30:00", "11:00:00", "late") };
        // Read as the end of the day, midnight lies after 23:00, so the second slot falls inside
        // the first. Read as zero it would come before its own start.
        QTest::newRow("midnight end absorbs")
            << QList<TimeSlot> { slot(mon, "20:00:00", "00:00:00"), slot(mon, "22:00:00", "23:00:00") }
            << QList<TimeSlot> { slot(mon, "20:00:00", "00:00:00") };
        // Midnight to midnight is the whole day and not an empty range. It takes in the slots
        // listed before and after it, and their names go.
        QTest::newRow("all day absorbs every range")
            << QList<TimeSlot> { slot(mon, "08:00:00", "09:00:00", "x"), slot(mon, "00:00:00", "00:00:00"),
                   slot(mon, "13:00:00", "14:00:00", "y") }
            << QList<TimeSlot> { slot(mon, "00:00:00", "00:00:00") };
        // The third slot starts at 11:00, after the first one's end at 10:00. It joins because the
        // first two already reach to 12:00, so each slot must be compared with the joined end.
        QTest::newRow("a chain of three") << QList<TimeSlot> { slot(mon, "08:00:00", "10:00:00"),
            slot(mon, "09:00:00", "12:00:00"), slot(mon, "11:00:00", "13:00:00") }
                                          << QList<TimeSlot> { slot(mon, "08:00:00", "13:00:00") };
        QTest::newRow("empty") << QList<TimeSlot> {} << QList<TimeSlot> {};
    }
    void mergingJoinsOverlappingSlots()
    {
        QFETCH(QList<TimeSlot>, timeSlots);
        QFETCH(QList<TimeSlot>, expected);
        QCOMPARE(ModeSlots::mergeOverlapping(timeSlots), expected);
    }
};

QTEST_MAIN(TestModeSlots)
#include "test_mode_slots.moc"
