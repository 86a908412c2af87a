#include "foundation/system_clock_source.h"

#include "foundation/uncaught_error_registry.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace zentavo {

namespace {
// QTimer takes an int; longer waits run in steps.
constexpr qint64 kLongestStepMs = std::numeric_limits<int>::max();
} // namespace

SystemClockSource::SystemClockSource()
{
    // The monotonic clock QTimer runs on.
    elapsed_.start();
}

SystemClockSource::~SystemClockSource()
{
    for (auto& [id, entry] : entries_) {
        entry.timer->stop();
    }
}

qint64 SystemClockSource::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClockSource::elapsedMs() const
{
    return elapsed_.elapsed();
}

quint64 SystemClockSource::schedule(qint64 delayMs, qint64 periodMs, std::function<void()> action)
{
    const quint64 id = nextId_++;
    Entry entry;
    entry.timer = new QTimer(&owner_);
    entry.timer->setSingleShot(true);
    // Coarse timers may fire early by up to 5%, which a time limit must not do.
    entry.timer->setTimerType(Qt::PreciseTimer);
    entry.remainingMs = std::max<qint64>(delayMs, 0);
    entry.periodMs = std::max<qint64>(periodMs, 0);
    entry.action = std::make_shared<std::function<void()>>(std::move(action));
    QObject::connect(entry.timer, &QTimer::timeout, &owner_, [this, id] { onTimeout(id); });
    auto& stored = entries_.emplace(id, std::move(entry)).first->second;
    armNextStep(stored);
    return id;
}

void SystemClockSource::cancel(quint64 id)
{
    const auto found = entries_.find(id);
    if (found == entries_.end()) {
        return;
    }
    QTimer* timer = found->second.timer;
    entries_.erase(found);
    timer->stop();
    // The timer may be the one whose timeout is running right now.
    timer->deleteLater();
}

void SystemClockSource::armNextStep(Entry& entry)
{
    const qint64 step = std::min(entry.remainingMs, kLongestStepMs);
    entry.remainingMs -= step;
    entry.timer->start(static_cast<int>(step));
}

void SystemClockSource::onTimeout(quint64 id)
{
    auto found = entries_.find(id);
    if (found == entries_.end()) {
        return;
    }
    Entry& entry = found->second;
    if (entry.remainingMs > 0) {
        armNextStep(entry);
        return;
    }
    // Held here, so the action survives cancelling its own timer.
    const std::shared_ptr<std::function<void()>> action = entry.action;
    if (entry.periodMs > 0) {
        entry.remainingMs = entry.periodMs;
        armNextStep(entry);
    } else {
        cancel(id);
    }
    UncaughtErrorRegistry::guard(QStringLiteral("timer"), [&action] { (*action)(); });
}

} // namespace zentavo
