/*
 * Carries the steps a table state builds on: a change runs and is then announced to the views,
 * work is put off to a later turn of the event loop, and the time comes from the time service.
 */
#include "widgets/table/advanced_table_core.h"

#include "foundation/time_service.h"

namespace zentavo {

AdvancedTableCore::AdvancedTableCore(TimeService& timeService, QObject* parent)
    : QObject(parent)
    , timeService_(timeService)
{
}

AdvancedTableCore::~AdvancedTableCore() = default;

void AdvancedTableCore::render(const std::function<void()>& change)
{
    if (!isMounted())
        return;
    if (change)
        change();
    Q_EMIT changed();
}

// Qt drops a queued call when its context object is destroyed; the flag covers the time in which
// the table is disposed but not yet deleted.
void AdvancedTableCore::post(std::function<void()> step)
{
    QMetaObject::invokeMethod(
        this,
        [this, step = std::move(step)] {
            if (!isDisposed_)
                step();
        },
        Qt::QueuedConnection);
}

qint64 AdvancedTableCore::nowMs() const
{
    return timeService_.now().toMillisecondsSinceEpoch();
}

QDateTime AdvancedTableCore::dateTimeNow() const
{
    return timeService_.dateTimeNow();
}

void AdvancedTableCore::cancelTimers()
{
    searchDebounce_.cancel();
    loadingTimer_.cancel();
    dateRefreshTimer_.cancel();
    throttleTimer_.cancel();
}

} // namespace zentavo

#include "moc_advanced_table_core.cpp"
