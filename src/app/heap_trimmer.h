#pragma once

#include "foundation/timer_handle.h"

#include <QObject>

#include <functional>

namespace zentavo {

// Gives the heap's free pages back to the system once the program has settled after a change
// of route. The allocator keeps the memory of closed screens and their models for reuse, and
// the pieces left free between live blocks stay resident: after a parent's use of the console
// about 15 MB of them, more than the child's dashboard that follows needs in all. One trim a
// few seconds after the last change costs a few milliseconds and starts no timer while
// nothing changes.
class HeapTrimmer final : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 settleMs = 3'000;

    // `trim` gives the free pages back; the default empties Qt's picture cache and the store's
    // page cache and asks the C library (glibc's malloc_trim).
    explicit HeapTrimmer(QObject* parent = nullptr, std::function<void()> trim = releaseFreeHeap);

    // A route changed: the trim runs `settleMs` after the last of a run of changes.
    void routeChanged();

    static void releaseFreeHeap();

private:
    std::function<void()> trim_;
    TimerHandle pending_;
};

} // namespace zentavo
