/*
 * Checks the timers started through ClockSource's static functions, almost always against a
 * FakeClock that installs itself as the current source and moves only when a test calls advance()
 * or setNow(). Each action records its name, a count or the clock's time, and the test compares
 * that record with firing times worked out by hand. A timer lives only as long as its TimerHandle,
 * so the tests keep handles in named locals even where they never use them again. The last test
 * installs the system source instead and waits on the real event loop.
 */
#include "foundation/argument_error.h"
#include "foundation/clock_source.h"
#include "foundation/state_error.h"
#include "foundation/system_clock_source.h"
#include "foundation/uncaught_error_registry.h"
#include "support/foundation/fake_clock.h"

#include <QScopeGuard>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using namespace zentavo;

namespace {

// Collects what reaches the uncaught-error registry while it lives.
class RecordedErrors {
public:
    // The handler captures this and is shared by the whole program, so the object must stay where
    // it is while installed, and a second one alive at the same time would take over its errors.
    RecordedErrors()
    {
        UncaughtErrorRegistry::setHandler([this](std::exception_ptr error, const QString& where) {
            messages << UncaughtErrorRegistry::describe(error);
            places << where;
        });
    }
    // This clears the handler instead of bringing back an earlier one, so these objects must not
    // be nested.
    ~RecordedErrors() { UncaughtErrorRegistry::setHandler({}); }

    QStringList messages;
    QStringList places;
};

} // namespace

class TestClockSource : public QObject {
    Q_OBJECT

private slots:
    void fakeClockInstallsAndRestores();
    void dueTimersFireInDueOrder();
    void periodicTimerFiresOncePerPeriod_data();
    void periodicTimerFiresOncePerPeriod();
    void cancelledTimerNeverFires();
    void timerCancelsItselfFromItsAction();
    void destroyedContextCancelsTimer();
    void throwingActionIsReportedAndOthersStillRun();
    void timerScheduledByAnActionFiresInTheSameAdvance();
    void setNowMovesDeviceTimeOnly();
    void handleOutlivingItsClockIsHarmless();
    void refusesNonPositivePeriod();
    void alignedTimersShareTheMultiplesOfOneOrigin();
    void alignedTimersStopAlone();
    void alignedTimersKeepTheirCadenceAcrossAChangeOfDeviceTime_data();
    void alignedTimersKeepTheirCadenceAcrossAChangeOfDeviceTime();
    void throwingAlignedActionLeavesTheOthersDue();
    void alignedSingleShotFiresOnceOnTheSharedGrid_data();
    void alignedSingleShotFiresOnceOnTheSharedGrid();
    void alignedSingleShotStopsLikeAnyTimer();
    void firingsAreToldWithTheirStartingPlace();
    void systemSourceRunsAndCancelsOnTheEventLoop();
};

// Clocks nest like scopes: each one destroyed brings back the source that was current when it was
// made, down to the one found at the start.
void TestClockSource::fakeClockInstallsAndRestores()
{
    ClockSource* before = &ClockSource::instance();
    {
        FakeClock outer(1000);
        QCOMPARE(&ClockSource::instance(), &outer);
        QCOMPARE(ClockSource::instance().nowMs(), qint64(1000));
        {
            FakeClock inner(5);
            QCOMPARE(&ClockSource::instance(), &inner);
        }
        QCOMPARE(&ClockSource::instance(), &outer);
    }
    QCOMPARE(&ClockSource::instance(), before);
}

void TestClockSource::dueTimersFireInDueOrder()
{
    FakeClock clock(10'000);
    QStringList fired;
    std::vector<qint64> firedAt;
    const auto record = [&](const QString& name) {
        // name is copied because the parameter is gone once record returns; the other captures
        // refer to locals of the test, which outlive the timers.
        return [&, name] {
            fired << name;
            firedAt.push_back(clock.nowMs());
        };
    };
    const TimerHandle late = ClockSource::singleShot(300, nullptr, record("300"));
    const TimerHandle firstTie = ClockSource::singleShot(100, nullptr, record("100 first"));
    const TimerHandle middle = ClockSource::singleShot(200, nullptr, record("200"));
    const TimerHandle secondTie = ClockSource::singleShot(100, nullptr, record("100 second"));
    QCOMPARE(clock.pendingTimers(), 4);
    QCOMPARE(clock.msUntilNextTimer(), std::optional<qint64>(100));

    clock.advance(99);
    QVERIFY(fired.isEmpty());
    // The clock goes from 10'099 to 10'250 in one step and passes two due moments. Each action
    // must still see its own due time, 10'100 or 10'200, and not the end of the step; the tie at
    // 100 is settled by starting order.
    clock.advance(151);
    QCOMPARE(fired, QStringList({ "100 first", "100 second", "200" }));
    QCOMPARE(firedAt, (std::vector<qint64> { 10'100, 10'100, 10'200 }));
    QCOMPARE(clock.nowMs(), qint64(10'250));
    QVERIFY(!firstTie.isActive());
    QVERIFY(late.isActive());

    clock.advance(1000);
    QCOMPARE(fired.last(), "300");
    QCOMPARE(firedAt.back(), qint64(10'300));
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestClockSource::periodicTimerFiresOncePerPeriod_data()
{
    QTest::addColumn<QList<qint64>>("steps");
    QTest::addColumn<QList<qint64>>("expectedTimes");

    QTest::newRow("just short of a period") << QList<qint64> { 99 } << QList<qint64> {};
    QTest::newRow("exactly one period") << QList<qint64> { 100 } << QList<qint64> { 100 };
    QTest::newRow("three periods in one jump") << QList<qint64> { 350 } << QList<qint64> { 100, 200, 300 };
    // Seven steps of 50 add up to 350, so the firings must equal those of the single jump above.
    QTest::newRow("small steps") << QList<qint64> { 50, 50, 50, 50, 50, 50, 50 }
                                 << QList<qint64> { 100, 200, 300 };
    // The step of 130 fires at 100, the zero step fires nothing, and the step of 170 ends exactly
    // on 300 and fires at 200 and 300. The last 1 ms shows that the firing at 300 is not repeated.
    QTest::newRow("uneven steps") << QList<qint64> { 130, 0, 170, 1 } << QList<qint64> { 100, 200, 300 };
}

void TestClockSource::periodicTimerFiresOncePerPeriod()
{
    QFETCH(QList<qint64>, steps);
    QFETCH(QList<qint64>, expectedTimes);
    FakeClock clock(0);
    QList<qint64> times;
    const TimerHandle timer = ClockSource::periodic(100, nullptr, [&] { times << clock.nowMs(); });
    for (const qint64 step : steps) {
        clock.advance(step);
    }
    QCOMPARE(times, expectedTimes);
    QVERIFY(timer.isActive());
    QCOMPARE(clock.pendingTimers(), 1);
}

void TestClockSource::cancelledTimerNeverFires()
{
    FakeClock clock;
    int fired = 0;
    // The actions add different amounts, so the total tells which timers fired: 10'100 is the
    // moved one (100) plus the replacement (10'000).
    TimerHandle cancelled = ClockSource::singleShot(10, nullptr, [&] { ++fired; });
    cancelled.cancel();
    QVERIFY(!cancelled.isActive());
    {
        // The handle is destroyed at the end of this block, which cancels its timer.
        const TimerHandle dropped = ClockSource::periodic(10, nullptr, [&] { ++fired; });
    }
    TimerHandle moved = ClockSource::singleShot(10, nullptr, [&] { fired += 100; });
    TimerHandle target = std::move(moved);
    QVERIFY(target.isActive());
    // Replacing a handle cancels the timer it held.
    TimerHandle replaced = ClockSource::singleShot(10, nullptr, [&] { fired += 1000; });
    replaced = ClockSource::singleShot(20, nullptr, [&] { fired += 10'000; });
    // Only target and the replacement are left; the cancelled, dropped and replaced timers no
    // longer count.
    QCOMPARE(clock.pendingTimers(), 2);

    clock.advance(100);
    QCOMPARE(fired, 10'100);
    cancelled.cancel(); // twice is harmless
}

void TestClockSource::timerCancelsItselfFromItsAction()
{
    FakeClock clock;
    int fired = 0;
    // Declared before the timer is started so that the action can capture the handle. The action
    // first runs inside advance(), when the handle has already been assigned.
    TimerHandle timer;
    timer = ClockSource::periodic(10, nullptr, [&] {
        if (++fired == 2) {
            timer.cancel();
        }
    });
    // There is room for ten firings here, but the second one cancels the timer.
    clock.advance(100);
    QCOMPARE(fired, 2);
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestClockSource::destroyedContextCancelsTimer()
{
    FakeClock clock;
    int fired = 0;
    auto context = std::make_unique<QObject>();
    const TimerHandle single = ClockSource::singleShot(10, context.get(), [&] { ++fired; });
    const TimerHandle repeating = ClockSource::periodic(10, context.get(), [&] { ++fired; });
    clock.advance(10);
    // One firing from each timer at 10 ms; the single shot is then spent and only the periodic one
    // is left for the context to cancel.
    QCOMPARE(fired, 2);

    context.reset();
    QVERIFY(!repeating.isActive());
    QCOMPARE(clock.pendingTimers(), 0);
    clock.advance(100);
    QCOMPARE(fired, 2);
}

void TestClockSource::throwingActionIsReportedAndOthersStillRun()
{
    FakeClock clock;
    RecordedErrors errors;
    int others = 0;
    const TimerHandle throwing
        = ClockSource::periodic(10, nullptr, [] { throw StateError(QStringLiteral("timer failed")); });
    const TimerHandle other = ClockSource::singleShot(15, nullptr, [&] { ++others; });
    // The periodic timer throws at 10 and at 20, and the single shot at 15 falls between them, so
    // it runs only if the first exception did not end the advance.
    clock.advance(25);
    QCOMPARE(errors.messages, QStringList({ "timer failed", "timer failed" }));
    QCOMPARE(errors.places.size(), 2);
    QCOMPARE(others, 1);
    QVERIFY(throwing.isActive());
}

void TestClockSource::timerScheduledByAnActionFiresInTheSameAdvance()
{
    FakeClock clock(0);
    QList<qint64> times;
    // Held outside the action, since a handle local to it would cancel the new timer as soon as
    // the action returned.
    TimerHandle follow;
    const TimerHandle first = ClockSource::singleShot(10, nullptr, [&] {
        times << clock.nowMs();
        // The delay counts from the firing moment, 10, and not from the end of the advance, 20, so
        // this one is due at 15 and still falls inside the same step.
        follow = ClockSource::singleShot(5, nullptr, [&] { times << clock.nowMs(); });
    });
    clock.advance(20);
    QCOMPARE(times, (QList<qint64> { 10, 15 }));
    QCOMPARE(clock.nowMs(), qint64(20));
}

void TestClockSource::setNowMovesDeviceTimeOnly()
{
    FakeClock clock(1000);
    int fired = 0;
    const TimerHandle timer = ClockSource::singleShot(50, nullptr, [&] { ++fired; });
    // The device time leaps far past 1'050, when the timer seemed due, yet it still needs its full
    // 50 ms of advance().
    clock.setNow(1'000'000);
    QCOMPARE(ClockSource::instance().nowMs(), qint64(1'000'000));
    QCOMPARE(fired, 0);
    clock.advance(50);
    QCOMPARE(fired, 1);
    QCOMPARE(clock.nowMs(), qint64(1'000'050));
}

void TestClockSource::handleOutlivingItsClockIsHarmless()
{
    TimerHandle survivor;
    {
        FakeClock clock;
        survivor = ClockSource::singleShot(10, nullptr, [] {});
    }
    // The clock's end does not cancel its timers, so the handle still reports active; cancel()
    // must then work with no clock behind it.
    QVERIFY(survivor.isActive());
    survivor.cancel();
    QVERIFY(!survivor.isActive());
}

void TestClockSource::refusesNonPositivePeriod()
{
    FakeClock clock;
    QVERIFY_THROWS_EXCEPTION(ArgumentError, (void)ClockSource::periodic(0, nullptr, [] {}));
    // The refusal must come before anything is registered.
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestClockSource::alignedTimersShareTheMultiplesOfOneOrigin()
{
    FakeClock clock(1'000);
    QList<std::pair<QString, qint64>> fired;
    // Only the pointer name is copied into the action, which is enough because the callers pass
    // string literals.
    const auto note = [&](const char* name) {
        return [&fired, &clock, name] { fired.append({ QString::fromLatin1(name), clock.nowMs() }); };
    };
    const TimerHandle five = ClockSource::aligned(5'000, nullptr, note("5s"));
    clock.advance(1'300);
    const TimerHandle ten = ClockSource::aligned(10'000, nullptr, note("10s"));
    const TimerHandle three = ClockSource::aligned(3'000, nullptr, note("3s"));
    QCOMPARE(clock.pendingTimers(), 3);
    // The clock stands at 2'300 and ends at 17'000. The 3 s timer, though started at 2'300, first
    // fires at 4'000, which is 1'000 + 3'000, and the 10 s one at 11'000.
    clock.advance(14'700);
    // Counted from the first one's start (1 s); due together, they fire in the order started.
    const QList<std::pair<QString, qint64>> expected { { "3s", 4'000 }, { "5s", 6'000 }, { "3s", 7'000 },
        { "3s", 10'000 }, { "5s", 11'000 }, { "10s", 11'000 }, { "3s", 13'000 }, { "5s", 16'000 },
        { "3s", 16'000 } };
    QCOMPARE(fired, expected);
    QVERIFY(five.isActive() && ten.isActive() && three.isActive());
}

void TestClockSource::alignedTimersStopAlone()
{
    FakeClock clock(0);
    int kept = 0;
    int dropped = 0;
    auto context = std::make_unique<QObject>();
    TimerHandle keep = ClockSource::aligned(1'000, nullptr, [&] { ++kept; });
    TimerHandle drop = ClockSource::aligned(1'000, nullptr, [&] { ++dropped; });
    const TimerHandle withContext = ClockSource::aligned(500, context.get(), [&] { ++dropped; });
    // Both removals come before the first due moment, so dropped must stay 0 while the remaining
    // timer fires at 1'000, 2'000 and 3'000.
    context.reset();
    drop.cancel();
    clock.advance(3'000);
    QCOMPARE(kept, 3);
    QCOMPARE(dropped, 0);
    QVERIFY(!withContext.isActive());
    keep.cancel();
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestClockSource::alignedTimersKeepTheirCadenceAcrossAChangeOfDeviceTime_data()
{
    QTest::addColumn<qint64>("stepMs");
    QTest::newRow("an hour back") << qint64(-3'600'000);
    QTest::newRow("an hour on") << qint64(3'600'000);
}

void TestClockSource::alignedTimersKeepTheirCadenceAcrossAChangeOfDeviceTime()
{
    QFETCH(qint64, stepMs);
    FakeClock clock(100'000);
    QList<qint64> fired;
    const TimerHandle timer = ClockSource::aligned(10'000, nullptr, [&] { fired << clock.nowMs(); });
    // The clock reaches 112'000, so one firing has happened at 110'000 and the next is 8'000 ms
    // away.
    clock.advance(12'000);
    clock.setNow(clock.nowMs() + stepMs);
    // Those 8'000 ms still hold after the change: an hour on, the device time is 3'712'000 and the
    // next firing is seen at 3'720'000, followed by two more at steps of 10'000.
    clock.advance(30'000);
    // Like every timer, they run on the timers' clock: neither a burst nor a silence.
    QCOMPARE(fired, (QList<qint64> { 110'000, 120'000 + stepMs, 130'000 + stepMs, 140'000 + stepMs }));
}

void TestClockSource::throwingAlignedActionLeavesTheOthersDue()
{
    FakeClock clock(0);
    RecordedErrors errors;
    int after = 0;
    const TimerHandle throwing
        = ClockSource::aligned(1'000, nullptr, [] { throw StateError(QStringLiteral("aligned failed")); });
    const TimerHandle other = ClockSource::aligned(1'000, nullptr, [&] { ++after; });
    // Both timers are due at 1'000 and 2'000, and the throwing one was started first, so its
    // exception comes just before the other's turn each time.
    clock.advance(2'000);
    QCOMPARE(errors.messages, QStringList({ "aligned failed", "aligned failed" }));
    QCOMPARE(after, 2);
}

void TestClockSource::alignedSingleShotFiresOnceOnTheSharedGrid_data()
{
    QTest::addColumn<qint64>("startAfterMs");
    QTest::addColumn<qint64>("delayMs");
    // The expected time is the start plus the delay, rounded up to a whole second: 300 + 9'000 =
    // 9'300 gives 10'000.
    QTest::addColumn<qint64>("firesAtMs");
    // The grid is the 1 s periodic timer's, started at 0.
    QTest::newRow("between two seconds: the next second after the delay")
        << qint64(300) << qint64(9'000) << qint64(10'000);
    // 2'000 + 20'000 is already on the grid and must not be pushed on to 23'000.
    QTest::newRow("on a second: the delay is a whole number of them")
        << qint64(2'000) << qint64(20'000) << qint64(22'000);
    QTest::newRow("no delay: the next second") << qint64(2'500) << qint64(0) << qint64(3'000);
    QTest::newRow("a negative delay counts as none") << qint64(2'500) << qint64(-5'000) << qint64(3'000);
}

void TestClockSource::alignedSingleShotFiresOnceOnTheSharedGrid()
{
    QFETCH(qint64, startAfterMs);
    QFETCH(qint64, delayMs);
    QFETCH(qint64, firesAtMs);
    FakeClock clock(0);
    QList<qint64> ticks;
    const TimerHandle tick = ClockSource::aligned(1'000, nullptr, [&] { ticks << clock.nowMs(); });
    clock.advance(startAfterMs);
    QList<qint64> fired;
    const TimerHandle once
        = ClockSource::alignedSingleShot(delayMs, 1'000, nullptr, [&] { fired << clock.nowMs(); });
    QVERIFY(once.isActive());
    QCOMPARE(clock.alignedTimerCount(), 2);
    // Stops 1 ms short of the due moment; in the first row this advances 9'699 ms, from 300 to
    // 9'999.
    clock.advance(firesAtMs - startAfterMs - 1);
    QVERIFY(fired.isEmpty());
    // Goes 30 seconds beyond the due moment, so a second firing would show up in the list.
    clock.advance(30'001);
    // On a tick's moment, so in its wake-up.
    QCOMPARE(fired, QList<qint64> { firesAtMs });
    QVERIFY(ticks.contains(firesAtMs));
    QVERIFY(!once.isActive());
    QCOMPARE(clock.alignedTimerCount(), 1);
}

void TestClockSource::alignedSingleShotStopsLikeAnyTimer()
{
    FakeClock clock(0);
    int fired = 0;
    TimerHandle cancelled = ClockSource::alignedSingleShot(5'000, 1'000, nullptr, [&] { ++fired; });
    auto context = std::make_unique<QObject>();
    const TimerHandle withContext
        = ClockSource::alignedSingleShot(5'000, 1'000, context.get(), [&] { ++fired; });
    // One due at the same moment cancels another in its action.
    TimerHandle second;
    const TimerHandle first = ClockSource::alignedSingleShot(2'000, 1'000, nullptr, [&] { second.cancel(); });
    second = ClockSource::alignedSingleShot(2'000, 1'000, nullptr, [&] { ++fired; });
    cancelled.cancel();
    context.reset();
    clock.advance(10'000);
    QCOMPARE(fired, 0);
    QVERIFY(!withContext.isActive());
    QCOMPARE(clock.alignedTimerCount(), 0);
    QCOMPARE(clock.pendingTimers(), 0);
    // The delay is valid here; it is the zero grid step that is refused.
    QVERIFY_THROWS_EXCEPTION(ArgumentError, (void)ClockSource::alignedSingleShot(1'000, 0, nullptr, [] {}));
}

void TestClockSource::firingsAreToldWithTheirStartingPlace()
{
    FakeClock clock(0);
    // Static so that the observer, a lambda without captures, can reach it; it is cleared because
    // its contents would outlast one run of the test.
    static QStringList told;
    told.clear();
    ClockSource::observeFirings([](const std::source_location& where) {
        // Only the last part of the path is kept, since the directory depends on how the build
        // names its sources.
        told << QStringLiteral("%1:%2")
                    .arg(QString::fromUtf8(where.file_name()).section(QLatin1Char('/'), -1))
                    .arg(where.line());
    });
    // Removes the observer even when a failed comparison returns early, so it does not hear the
    // firings of later tests.
    const auto stop = qScopeGuard([] { ClockSource::observeFirings(nullptr); });
    // The two timers must stay on the two lines right after this one, because the expected places
    // are worked out from this line's number. Inserting even a comment between them breaks the
    // test.
    const int line = __LINE__ + 1;
    const TimerHandle once = ClockSource::singleShot(10, nullptr, [] {});
    const TimerHandle often = ClockSource::aligned(25, nullptr, [] {});
    // The single shot fires at 10 and the aligned timer at 25 and 50, hence one entry for the
    // first place and two for the second.
    clock.advance(50);
    const QString here = QStringLiteral("test_clock_source.cpp:");
    QCOMPARE(told,
        QStringList({ here + QString::number(line), here + QString::number(line + 1),
            here + QString::number(line + 1) }));
}

void TestClockSource::systemSourceRunsAndCancelsOnTheEventLoop()
{
    // The real source needs the real event loop; its timers here are all a few milliseconds.
    SystemClockSource system;
    QVERIFY(qAbs(system.nowMs() - QDateTime::currentMSecsSinceEpoch()) < 1000);
    ClockSource::install(&system);
    // Declared after system, so it runs before system is destroyed and the installed pointer never
    // outlasts its object.
    const auto restore = qScopeGuard([] { ClockSource::install(nullptr); });
    RecordedErrors errors;
    int single = 0;
    int periodic = 0;
    TimerHandle repeating;
    const TimerHandle once = ClockSource::singleShot(0, nullptr, [&] { ++single; });
    repeating = ClockSource::periodic(1, nullptr, [&] {
        if (++periodic == 3) {
            repeating.cancel();
        }
    });
    const TimerHandle throwing
        = ClockSource::singleShot(0, nullptr, [] { throw StateError(QStringLiteral("x")); });
    int aligned = 0;
    // The action refers to the handle being initialized, which works because it runs only later,
    // from the event loop.
    TimerHandle alignedTimer = ClockSource::aligned(2, nullptr, [&] {
        if (++aligned == 3) {
            alignedTimer.cancel();
        }
    });
    // These waits run the event loop, which is what lets the timers above fire at all.
    QTRY_COMPARE(periodic, 3);
    QTRY_COMPARE(aligned, 3);
    QCOMPARE(single, 1);
    QCOMPARE(errors.messages, QStringList({ "x" }));

    bool later = false;
    // Gives the cancelled 1 ms timer a few milliseconds in which it could fire again; the count
    // must still be 3 afterwards.
    const TimerHandle marker = ClockSource::singleShot(5, nullptr, [&] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(periodic, 3);
}

QTEST_GUILESS_MAIN(TestClockSource)
#include "test_clock_source.moc"
