/*
 * Checks a point in time held as whole seconds plus nanoseconds: its conversion to and from
 * milliseconds and QDateTime, its range check, order, hash and text. The nanosecond part counts
 * forward even before the epoch, so a negative time pairs a negative second with a remainder of
 * zero or more. A slot ending in _data fills the table that the slot of the same name reads, one
 * run per row.
 */
#include "foundation/argument_error.h"
#include "foundation/timestamp.h"
#include "support/foundation/document_value_printing.h"

#include <QHash>
#include <QTest>
#include <QTimeZone>

using namespace zentavo;

class TestTimestamp : public QObject {
    Q_OBJECT

private slots:
    void millisecondsTruncateTowardsNegativeInfinity_data();
    void millisecondsTruncateTowardsNegativeInfinity();
    void fromMilliseconds_data();
    void fromMilliseconds();
    void refusesNanosecondsOutOfRange_data();
    void refusesNanosecondsOutOfRange();
    void orderedBySecondsThenNanoseconds();
    void dateTimeRoundTripInUtc();
    void textForm();
};

void TestTimestamp::millisecondsTruncateTowardsNegativeInfinity_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint32>("nanoseconds");
    QTest::addColumn<qint64>("milliseconds");

    QTest::newRow("epoch") << qint64(0) << 0 << qint64(0);
    QTest::newRow("sub-millisecond dropped") << qint64(1) << 999'999 << qint64(1000);
    QTest::newRow("last nanosecond of a second") << qint64(1) << 999'999'999 << qint64(1999);
    QTest::newRow("before the epoch") << qint64(-1) << 500'000'000 << qint64(-500);
    // -1 s plus 999'999 ns is -999.000001 ms, which rounds down to -1000. Cutting towards zero
    // would give -999.
    QTest::newRow("before the epoch, sub-millisecond") << qint64(-1) << 999'999 << qint64(-1000);
}

void TestTimestamp::millisecondsTruncateTowardsNegativeInfinity()
{
    QFETCH(qint64, seconds);
    QFETCH(qint32, nanoseconds);
    QFETCH(qint64, milliseconds);
    QCOMPARE(Timestamp(seconds, nanoseconds).toMillisecondsSinceEpoch(), milliseconds);
}

void TestTimestamp::fromMilliseconds_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<Timestamp>("expected");

    QTest::newRow("positive") << qint64(1'700'000'000'123) << Timestamp(1'700'000'000, 123'000'000);
    QTest::newRow("negative whole second") << qint64(-2000) << Timestamp(-2, 0);
    // -1 ms lies in second -1, which starts at -1000 ms, so 999 ms remain: 999'000'000 ns.
    QTest::newRow("negative with remainder") << qint64(-1) << Timestamp(-1, 999'000'000);
}

void TestTimestamp::fromMilliseconds()
{
    QFETCH(qint64, milliseconds);
    QFETCH(Timestamp, expected);
    const Timestamp made = Timestamp::fromMillisecondsSinceEpoch(milliseconds);
    QCOMPARE(made, expected);
    QCOMPARE(made.toMillisecondsSinceEpoch(), milliseconds);
}

void TestTimestamp::refusesNanosecondsOutOfRange_data()
{
    QTest::addColumn<qint32>("nanoseconds");
    QTest::newRow("negative") << -1;
    QTest::newRow("a whole second") << 1'000'000'000;
}

void TestTimestamp::refusesNanosecondsOutOfRange()
{
    QFETCH(qint32, nanoseconds);
    try {
        Timestamp(5, nanoseconds);
        QFAIL("accepted nanoseconds out of range");
    } catch (const ArgumentError& error) {
        // The argument's name is compared too, so a refusal that blames the seconds would not
        // pass.
        QCOMPARE(error.argumentName(), "nanoseconds");
    }
}

void TestTimestamp::orderedBySecondsThenNanoseconds()
{
    QVERIFY(Timestamp(1, 999'999'999) < Timestamp(2, 0));
    QVERIFY(Timestamp(2, 1) > Timestamp(2, 0));
    QVERIFY(Timestamp(-1, 999'999'999) < Timestamp(0, 0));
    QCOMPARE(Timestamp(), Timestamp(0, 0));
    QHash<Timestamp, int> set;
    set.insert(Timestamp(3, 4), 1);
    set.insert(Timestamp(3, 4), 2);
    // The second insert of (3, 4) replaces the first, and the swapped fields make another key,
    // hence two entries.
    set.insert(Timestamp(4, 3), 3);
    QCOMPARE(set.size(), 2);
}

void TestTimestamp::dateTimeRoundTripInUtc()
{
    // Berlin's clocks jump from 2:00 to 3:00 on this day, so 3:30 is already two hours ahead of
    // UTC and means 1:30 UTC.
    const QDateTime berlin(QDate(2024, 3, 31), QTime(3, 30, 0, 250), QTimeZone("Europe/Berlin"));
    const Timestamp stamp = Timestamp::fromDateTime(berlin);
    QCOMPARE(stamp, Timestamp(1711848600, 250'000'000));
    const QDateTime back = stamp.toDateTime();
    QCOMPARE(back.timeSpec(), Qt::UTC);
    // QDateTime equality compares instants, not zones, so the UTC form and the wall-clock time
    // need their own checks.
    QCOMPARE(back, berlin);
    QCOMPARE(back.time(), QTime(1, 30, 0, 250));
    QVERIFY_THROWS_EXCEPTION(ArgumentError, Timestamp::fromDateTime(QDateTime()));
}

void TestTimestamp::textForm()
{
    QCOMPARE(Timestamp(1700000000, 5).toString(), "Timestamp(seconds=1700000000, nanoseconds=5)");
    QCOMPARE(Timestamp(-1, 0).toString(), "Timestamp(seconds=-1, nanoseconds=0)");
}

// Q_OBJECT in a .cpp file needs the generated .moc included after the class.
QTEST_GUILESS_MAIN(TestTimestamp)
#include "test_timestamp.moc"
