#pragma once

#include "foundation/error.h"
#include "foundation/state_error.h"
#include "foundation/stream.h"
#include "foundation/stream_subscription.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zentavo {

// The feeding end of a shared Stream<T>: every listener of stream() receives the events
// added from the moment it listens (nothing is replayed). A pass walks the listeners present
// when it started, in the order they listened; one cancelled during the pass is skipped, one
// added during it waits for the next event. After close() new listeners get done at once.
//
// Listeners keep the stream's state alive, so the controller may go away before them.
template <class T> class StreamController {
    using Listener = typename Stream<T>::Listener;
    using Link = StreamSubscription::Link;

    struct Entry {
        Listener listener;
        std::shared_ptr<Link> link;
    };
    struct Core {
        std::vector<std::shared_ptr<Entry>> entries;
        bool closed = false;

        void remove(const Entry* entry)
        {
            std::erase_if(entries, [entry](const std::shared_ptr<Entry>& e) { return e.get() == entry; });
        }
    };

public:
    StreamController()
        : m_core(std::make_shared<Core>())
    {
    }
    StreamController(const StreamController&) = delete;
    StreamController& operator=(const StreamController&) = delete;

    Stream<T> stream() const
    {
        return Stream<T>([core = m_core](Listener listener) -> StreamSubscription {
            if (core->closed) {
                listener.done();
                return StreamSubscription();
            }
            auto entry = std::make_shared<Entry>(Entry { std::move(listener), std::make_shared<Link>() });
            entry->link->canceller = [core, raw = entry.get()] { core->remove(raw); };
            core->entries.push_back(entry);
            return StreamSubscription(entry->link);
        });
    }

    // Throws StateError once the stream is closed.
    void add(const T& value)
    {
        requireOpen();
        for (const auto& entry : snapshot()) {
            if (entry->link->active) {
                entry->listener.data(value);
            }
        }
    }

    // Throws StateError once the stream is closed.
    void addError(const Error& error)
    {
        requireOpen();
        for (const auto& entry : snapshot()) {
            if (entry->link->active) {
                entry->listener.error(error);
            }
        }
    }

    // Delivers done to every listener and ends the stream; a second call does nothing.
    void close()
    {
        if (m_core->closed) {
            return;
        }
        m_core->closed = true;
        const auto entries = std::exchange(m_core->entries, {});
        for (const auto& entry : entries) {
            if (entry->link->active) {
                entry->link->finish();
                entry->listener.done();
            }
        }
    }

    bool isClosed() const { return m_core->closed; }
    bool hasListener() const { return !m_core->entries.empty(); }
    qsizetype listenerCount() const { return static_cast<qsizetype>(m_core->entries.size()); }

private:
    std::vector<std::shared_ptr<Entry>> snapshot() const { return m_core->entries; }

    void requireOpen() const
    {
        if (m_core->closed) {
            throw StateError(QStringLiteral("Cannot add event after closing"));
        }
    }

    std::shared_ptr<Core> m_core;
};

} // namespace zentavo
