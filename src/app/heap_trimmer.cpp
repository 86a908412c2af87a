#include "app/heap_trimmer.h"

#include "app/relocation_tables.h"
#include "cloud/store_connection.h"
#include "foundation/clock_source.h"

#include <QPixmapCache>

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
    // Qt's picture cache holds what the screens drew through it (scaled pictures, the style's
    // pieces), the closed screens' too, up to its limit of some megabytes; the shown screen makes
    // its own again when it next paints. Emptied first, its blocks join the free pages trimmed.
    QPixmapCache::clear();
    // The store's page cache keeps what its open and the start's queries read (about 0.7 MB
    // at the sign-in page), of which a settled screen reads little again.
    StoreConnection::releaseCachedPages();
    // The first trim comes once the start has settled: the loader's tables are done with.
    RelocationTables::release();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace zentavo

#include "moc_heap_trimmer.cpp"
