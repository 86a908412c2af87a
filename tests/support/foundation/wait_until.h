#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace zentavo {

// Runs the event loop until `done()` holds, for at most `timeoutMs` (a negative one waits as
// long as it takes), and says whether it held. The loop sleeps while nothing is queued and the
// condition is checked each time it is about to sleep, after everything queued has been
// handled, and every 10 ms besides, for a condition another thread changes without posting
// anything here (a pool that went idle). A wait costs the waiting thread next to no processor
// time, and the code under test gets every core it would have without it.
// (`processEvents(flags, ms)` returns at once when nothing is queued, so a loop around it
// spins a core.)
template <class Condition> bool waitUntil(Condition&& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    QTimer recheck;
    recheck.setInterval(10);
    QObject::connect(&recheck, &QTimer::timeout, &loop, check);
    recheck.start();
    if (timeoutMs >= 0)
        deadline.start(timeoutMs);
    loop.exec();
    return done();
}

// Runs the event loop for `ms`, sleeping while nothing is queued.
inline void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace zentavo
