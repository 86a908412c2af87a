/*
 * Exercises AsyncLock with coroutines that take the lock, park on a Gate while they hold it and
 * write their entries and exits to a shared log. Opening a gate resumes its holder, whose guard
 * then frees the lock for the next waiter, and that whole chain runs before open() returns. The
 * tests therefore compare the log right after each open() and need no event loop.
 */
#include "foundation/async_lock.h"
#include "support/foundation/gate.h"

#include <QTest>

#include <stdexcept>
#include <vector>

using zentavo::AsyncLock;
using zentavo::Gate;

namespace {

// name is taken by value so that it lives in the coroutine frame; gate and log are references and
// must outlive the suspended task. The guard is a local, so the lock is freed only after the "out"
// entry, when the frame's locals go.
QCoro::Task<void> holdUntil(AsyncLock& lock, Gate& gate, QStringList& log, QString name)
{
    auto guard = co_await lock.lock();
    log << name + QStringLiteral(" in");
    co_await gate.passage();
    log << name + QStringLiteral(" out");
}

} // namespace

class TestAsyncLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freeLockIsTakenAtOnce()
    {
        AsyncLock lock;
        bool got = false;
        auto task = lock.lock().then([&](AsyncLock::Guard guard) {
            got = guard.ownsLock();
            QVERIFY(lock.isLocked());
        });
        QVERIFY(got);
        QVERIFY(!lock.isLocked());
    }

    void waitersEnterInArrivalOrderOneAtATime()
    {
        AsyncLock lock;
        Gate gateA, gateB, gateC;
        QStringList log;
        auto a = holdUntil(lock, gateA, log, QStringLiteral("a"));
        auto b = holdUntil(lock, gateB, log, QStringLiteral("b"));
        auto c = holdUntil(lock, gateC, log, QStringLiteral("c"));
        // a holds the lock and is not counted, so only b and c are waiting.
        QCOMPARE(lock.waiting(), 2);
        // Opening c's gate first must not let c in ahead of b.
        gateC.open();
        QCOMPARE(log, QStringList { QStringLiteral("a in") });
        gateA.open();
        QCOMPARE(log, (QStringList { "a in", "a out", "b in" }));
        // A newcomer arriving while b holds the lock queues behind c.
        Gate gateD;
        gateD.open();
        auto d = holdUntil(lock, gateD, log, QStringLiteral("d"));
        QCOMPARE(log.size(), 3);
        // The gates of c and d are open already, so this one call runs b, c and d to their ends.
        gateB.open();
        QCOMPARE(log, (QStringList { "a in", "a out", "b in", "b out", "c in", "c out", "d in", "d out" }));
        QVERIFY(!lock.isLocked());
        QCOMPARE(lock.waiting(), 0);
    }

    void failingBodyReleasesTheLock()
    {
        AsyncLock lock;
        Gate gate;
        QString failure;
        auto failing
            = lock.run([&]() -> QCoro::Task<int> {
                      co_await gate.passage();
                      throw std::runtime_error("body failed");
                  })
                  .then([](int) {}, [&](const std::exception& e) { failure = QString::fromUtf8(e.what()); });
        int next = 0;
        // The first body is still suspended at its gate, so this one queues and next stays 0 until
        // the failure frees the lock.
        auto waiter = lock.run([] { return 42; }).then([&](int v) { next = v; });
        QCOMPARE(next, 0);
        gate.open();
        QCOMPARE(failure, QStringLiteral("body failed"));
        QCOMPARE(next, 42);
        QVERIFY(!lock.isLocked());
        // A body that throws before its first suspension also frees the lock.
        auto early = lock.run([]() -> int { throw std::runtime_error("at once"); })
                         .then([](int) {}, [](const std::exception&) {});
        QVERIFY(!lock.isLocked());
    }

    void releasedGuardFreesTheLockEarly()
    {
        AsyncLock lock;
        QStringList log;
        auto first = lock.lock().then([&](AsyncLock::Guard guard) {
            log << "first";
            guard.release();
            QVERIFY(!guard.ownsLock());
            // The released guard's destruction at the end of this scope changes nothing.
        });
        auto second = lock.run([&] { log << "second"; });
        QCOMPARE(log, (QStringList { "first", "second" }));
        QVERIFY(!lock.isLocked());
    }

    void lockDestroyedWhileHeldStillAdmitsWaiters()
    {
        Gate gate;
        QStringList log;
        // Declared outside the block so that both tasks outlive the lock: a is suspended while
        // holding it and b is still queued when it is destroyed.
        QCoro::Task<void> a, b;
        {
            AsyncLock lock;
            a = holdUntil(lock, gate, log, QStringLiteral("a"));
            b = lock.run([&] { log << "b"; });
        }
        gate.open();
        QCOMPARE(log, (QStringList { "a in", "a out", "b" }));
    }
};

QTEST_GUILESS_MAIN(TestAsyncLock)
#include "test_async_lock.moc"
