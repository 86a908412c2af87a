#pragma once

#include "cloud/document_store.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace zentavo {

// Writes waiting for the store's next group commit. Every write queued in one turn of the
// event loop commits in one transaction on the next turn (or at once when a read needs it),
// so a burst of writes costs one sync of the file, not one each; each write still keeps its
// own outcome. A write's task completes only after the commit that holds it.
class CommitQueue {
public:
    struct Item {
        Principal principal;
        QList<WriteOperation> writes;
        QList<ReadVersion> expected;
        QList<QueryRead> queries;
        // False for a copy of documents whose truth is held elsewhere (a family server's): its
        // commit may skip the file's sync. A group syncs when any of its items is durable.
        bool durable = true;
    };
    // Commits the items together and gives each one's outcome, in order.
    using Committer = std::function<QList<Outcome<void>>(const QList<Item>& items)>;

    // context owns the queue: the posted commit runs on its thread and goes with it.
    CommitQueue(QObject* context, Committer committer);
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    [[nodiscard]] QCoro::Task<Outcome<void>> enqueue(Item item);
    // Commits what waits now and then resumes the writers, in the order they came.
    void flush();
    bool isEmpty() const { return waiting_.isEmpty(); }
    // Whether a write waiting now answers `touches`.
    bool holdsWrite(const std::function<bool(const WriteOperation&)>& touches) const;

private:
    // Where one writer waits for its outcome.
    struct Slot {
        std::optional<Outcome<void>> outcome;
        std::coroutine_handle<> waiter;
    };
    struct SlotAwaiter {
        Slot* slot;
        bool await_ready() const noexcept { return slot->outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { slot->waiter = handle; }
        void await_resume() const noexcept { }
    };

    void schedule();

    QObject* context_;
    Committer committer_;
    QList<std::pair<Item, std::shared_ptr<Slot>>> waiting_;
    bool scheduled_ = false;
};

} // namespace zentavo
