/*
 * Checks that SingleFlight lets callers who arrive during a running operation share its one result
 * or its one exception. A Gate holds the operation at a chosen point, so a second call can be made
 * while the first is pending, and opening the gate finishes both before open() returns. Once an
 * operation has ended, by value or by exception, nothing is kept and the next run() starts afresh.
 * A caller still gets its value if the helper is destroyed in the meantime.
 */
#include "foundation/single_flight.h"
#include "support/foundation/gate.h"

#include <QTest>

#include <stdexcept>

using zentavo::Gate;
using zentavo::SingleFlight;

class TestSingleFlight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void concurrentCallersShareOneOperationAndItsValue()
    {
        SingleFlight<QString> flight;
        Gate gate;
        int started = 0;
        auto operation = [&]() -> QCoro::Task<QString> {
            ++started;
            co_await gate.passage();
            // The counter is read after the gate opens, so a second start would show up as "answer
            // 2" in both results.
            co_return QStringLiteral("answer %1").arg(started);
        };
        QStringList got;
        auto first = flight.run(operation).then([&](const QString& v) { got << "first " + v; });
        auto second = flight.run(operation).then([&](const QString& v) { got << "second " + v; });
        // The first run() has already carried the operation up to the gate, and the second has
        // joined it without calling it.
        QCOMPARE(started, 1);
        QVERIFY(flight.isPending());
        QVERIFY(got.isEmpty());
        gate.open();
        // Read straight after open(), with no event loop in between. The later caller is resumed
        // first, and the list pins that order.
        QCOMPARE(got, (QStringList { "second answer 1", "first answer 1" }));
        QVERIFY(!flight.isPending());
    }

    void concurrentCallersShareOneFailure()
    {
        SingleFlight<int> flight;
        Gate gate;
        int started = 0;
        auto operation = [&]() -> QCoro::Task<int> {
            ++started;
            co_await gate.passage();
            // Thrown after the wait, so both callers are already attached when the failure
            // arrives.
            throw std::runtime_error("lookup failed");
        };
        QStringList failures;
        auto onError = [&](const std::exception& e) { failures << QString::fromUtf8(e.what()); };
        auto first = flight.run(operation).then([](int) {}, onError);
        auto second = flight.run(operation).then([](int) {}, onError);
        gate.open();
        QCOMPARE(started, 1);
        // Each caller's own error handler runs, so the exception reaches both and not just the one
        // who started the operation.
        QCOMPARE(failures, (QStringList { "lookup failed", "lookup failed" }));
        QVERIFY(!flight.isPending());
    }

    void nextCallAfterFinishingStartsAnewOperation()
    {
        SingleFlight<int> flight;
        int started = 0;
        int last = 0;
        // A plain function that returns an int, not a coroutine. It never suspends, so each run is
        // finished before the next begins.
        auto operation = [&] { return ++started; };
        auto a = flight.run(operation).then([&](int v) { last = v; });
        QCOMPARE(last, 1);
        auto b = flight.run(operation).then([&](int v) { last = v; });
        QCOMPARE(last, 2);
        QCOMPARE(started, 2);
        // A failed operation is not remembered either.
        auto failing = flight.run([]() -> int { throw std::runtime_error("once"); })
                           .then([](int) {}, [](const std::exception&) {});
        auto c = flight.run(operation).then([&](int v) { last = v; });
        // The failing run does not touch the counter, so 3 shows that this call really started the
        // operation again.
        QCOMPARE(last, 3);
    }

    void helperMayGoAwayWhileOperationRuns()
    {
        Gate gate;
        int got = 0;
        // Declared outside the block so that the waiting task outlives the helper that created it.
        QCoro::Task<void> caller;
        {
            SingleFlight<int> flight;
            caller = flight
                         .run([&]() -> QCoro::Task<int> {
                             co_await gate.passage();
                             co_return 5;
                         })
                         .then([&](int v) { got = v; });
        }
        // The helper is already gone here, so finishing the operation must not depend on any state
        // inside it.
        gate.open();
        QCOMPARE(got, 5);
    }
};

QTEST_GUILESS_MAIN(TestSingleFlight)
#include "test_single_flight.moc"
