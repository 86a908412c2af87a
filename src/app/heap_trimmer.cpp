#include "app/heap_trimmer.h"

#include "foundation/clock_source.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zentavo {

HeapTrimmer::HeapTrimmer(QObject* parent, std::function<void()> trim)
    : QObject(parent)
    , trim_(std::move(trim))
{
}

void HeapTrimmer::routeChanged()
{
    pending_ = ClockSource::singleShot(settleMs, this, [this] {
        if (trim_)
            trim_();
    });
}

void HeapTrimmer::releaseFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace zentavo

#include "moc_heap_trimmer.cpp"
