/*
 * Gathers writes from several coroutines and hands them to the committer as one group. enqueue
 * stores the item with a slot, posts a flush and suspends; flush fills the slots with the outcomes
 * and resumes the writers.
 */
#include "cloud/commit_queue.h"

#include <QMetaObject>
#include <QObject>

namespace zentavo {

CommitQueue::CommitQueue(QObject* context, Committer committer)
    : context_(context)
    , committer_(std::move(committer))
{
}

CommitQueue::~CommitQueue() = default;

QCoro::Task<Outcome<void>> CommitQueue::enqueue(Item item)
{
    // Shared by the queue and the waiting coroutine, so the slot lasts as long as either needs it.
    auto slot = std::make_shared<Slot>();
    waiting_.append({ std::move(item), slot });
    schedule();
    co_await SlotAwaiter { slot.get() };
    co_return std::move(*slot->outcome);
}

void CommitQueue::schedule()
{
    if (scheduled_) {
        return;
    }
    // One posted call serves all items queued before it runs. If flush was called directly
    // meanwhile, the posted call finds an empty list and does nothing.
    scheduled_ = true;
    // Posted to the owner: the call goes with it when the owner is destroyed.
    QMetaObject::invokeMethod(
        context_,
        [this]() {
            // Cleared before the flush, so that a writer resumed in it can post the next one.
            scheduled_ = false;
            flush();
        },
        Qt::QueuedConnection);
}

bool CommitQueue::holdsWrite(const std::function<bool(const WriteOperation&)>& touches) const
{
    for (const auto& [item, slot] : waiting_) {
        for (const WriteOperation& write : item.writes) {
            if (touches(write)) {
                return true;
            }
        }
    }
    return false;
}

void CommitQueue::flush()
{
    if (waiting_.isEmpty()) {
        return;
    }
    const QList<std::pair<Item, std::shared_ptr<Slot>>> group = std::exchange(waiting_, {});
    QList<Item> items;
    items.reserve(group.size());
    for (const auto& [item, slot] : group) {
        items.append(item);
    }
    // Outcomes are matched to items by index: the committer must return one for each item.
    const QList<Outcome<void>> outcomes = committer_(items);
    for (qsizetype i = 0; i < group.size(); ++i) {
        group.at(i).second->outcome = outcomes.at(i);
    }
    // Resumed writers may queue and flush again: this group is already out of the queue.
    for (const auto& [item, slot] : group) {
        if (slot->waiter) {
            slot->waiter.resume();
        }
    }
}

} // namespace zentavo
