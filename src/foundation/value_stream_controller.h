#pragma once

#include "foundation/state_error.h"
#include "foundation/stream.h"
#include "foundation/stream_equals.h"
#include "foundation/stream_subscription.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zentavo {

// The carrier of shared state: one current value (or nothing) and two lists of listeners,
// persistent and one-time. Publishing a value that streamEquals the current one calls
// nobody; anything else calls every persistent and then every one-time listener at once,
// in registration order.
template <class T> class ValueStreamController {
public:
    using Value = std::optional<T>;
    using Listener = std::function<void(const Value&)>;

    // Identifies a registered listener for its removal.
    struct Handle {
        quint64 id = 0;
        bool isValid() const { return id != 0; }
        bool operator==(const Handle&) const = default;
    };

    explicit ValueStreamController(Value currentValue = std::nullopt)
        : current_(std::move(currentValue))
    {
    }
    ~ValueStreamController() { dropAll(); }
    ValueStreamController(const ValueStreamController&) = delete;
    ValueStreamController& operator=(const ValueStreamController&) = delete;

    const Value& currentValue() const { return current_; }
    // Replaces the current value without calling anyone.
    void setCurrentValue(Value value) { current_ = std::move(value); }

    // Publishes `value`. A listener's exception ends the pass and reaches the caller.
    void add(Value value)
    {
        if (sameValue(value, current_))
            return;
        current_ = std::move(value);
        const Value published = current_;
        const std::weak_ptr<int> alive = alive_;

        // Both passes walk copies: a listener added meanwhile waits for the next change, one
        // removed meanwhile is still called if its turn had not come, unless its context died.
        const std::vector<Entry> persistent = persistent_;
        for (const Entry& entry : persistent) {
            if (entry.contextDied())
                continue;
            entry.listener(published);
            if (alive.expired())
                return;
        }
        const std::vector<Entry> oneTime = oneTime_;
        for (const Entry& entry : oneTime) {
            if (entry.contextDied())
                continue;
            entry.listener(published);
            if (alive.expired())
                return;
            removeFrom(oneTime_, entry.id);
        }
    }

    // Calls `listener` at once when a value is current, then on every change until removed.
    Handle listen(Listener listener) { return listen(nullptr, std::move(listener)); }
    // As above; the listener is dropped when `context` is destroyed and never called after.
    Handle listen(QObject* context, Listener listener)
    {
        if (current_) {
            // A copy, as every publication hands out: a value published while this listener
            // still reads it (its own work may publish) leaves the listener's value whole.
            const Value now = current_;
            listener(now);
        }
        return append(persistent_, context, std::move(listener));
    }

    // Calls `listener` once: at once when a value is current (and then never again), else on
    // the next change. The handle of an at-once call is not valid (nothing was registered).
    Handle oneTimeListen(Listener listener) { return oneTimeListen(nullptr, std::move(listener)); }
    Handle oneTimeListen(QObject* context, Listener listener)
    {
        if (current_) {
            const Value now = current_;
            listener(now);
            return {};
        }
        return append(oneTime_, context, std::move(listener));
    }

    void removeListener(Handle handle) { removeFrom(persistent_, handle.id); }
    void removeOneTimeListener(Handle handle) { removeFrom(oneTime_, handle.id); }

    // Empties both listener lists and forgets the current value, calling nobody.
    void cancel()
    {
        dropAll();
        current_ = std::nullopt;
    }

    // A stream view for one listener: the current value first (when there is one), then
    // every published value, each delivered in a later turn of the event loop. A second
    // listen() throws StateError. Cancelling the subscription removes the bridge; after
    // cancel() of the controller the stream stays open without further events.
    Stream<Value> asStream()
    {
        auto source = std::make_shared<StreamSource>();
        if (current_)
            source->pending.push_back(current_);
        // The bridge is appended directly, so the current value is not handed to it again.
        source->bridge = append(persistent_, nullptr, [source](const Value& value) {
            if (source->closed)
                return;
            source->pending.push_back(value);
            StreamSource::deliverLater(source);
        });
        const std::weak_ptr<int> alive = alive_;
        const std::weak_ptr<StreamSource> weakSource = source;
        return Stream<Value>(
            [this, alive, weakSource, s = source](typename Stream<Value>::Listener listener) {
                if (s->listened)
                    throw StateError(QStringLiteral("Stream has already been listened to."));
                s->listened = true;
                s->listener = std::move(listener);
                s->link = std::make_shared<StreamSubscription::Link>();
                s->link->canceller = [this, alive, weakSource] {
                    const std::shared_ptr<StreamSource> source = weakSource.lock();
                    if (!source)
                        return;
                    source->closed = true;
                    source->pending.clear();
                    if (!alive.expired())
                        removeFrom(persistent_, source->bridge.id);
                };
                StreamSource::deliverLater(s);
                return StreamSubscription(s->link);
            });
    }

    int listenerCount() const { return static_cast<int>(persistent_.size()); }
    int oneTimeListenerCount() const { return static_cast<int>(oneTime_.size()); }

private:
    struct Entry {
        quint64 id = 0;
        Listener listener;
        QPointer<QObject> context;
        bool hasContext = false;
        QMetaObject::Connection onDestroyed;

        bool contextDied() const { return hasContext && context.isNull(); }
    };

    // The one-listener source behind asStream(), owned by the stream and by the bridge.
    struct StreamSource {
        std::deque<Value> pending;
        std::optional<typename Stream<Value>::Listener> listener;
        std::shared_ptr<StreamSubscription::Link> link;
        Handle bridge;
        bool listened = false;
        bool closed = false;
        bool deliveryPosted = false;

        static void deliverLater(const std::shared_ptr<StreamSource>& source)
        {
            if (source->deliveryPosted || !source->listened || source->pending.empty())
                return;
            QCoreApplication* app = QCoreApplication::instance();
            if (!app)
                return;
            source->deliveryPosted = true;
            QMetaObject::invokeMethod(
                app,
                [source] {
                    source->deliveryPosted = false;
                    while (!source->closed && source->link->active && !source->pending.empty()) {
                        const Value value = std::move(source->pending.front());
                        source->pending.pop_front();
                        source->listener->data(value);
                    }
                },
                Qt::QueuedConnection);
        }
    };

    static bool sameValue(const Value& a, const Value& b)
    {
        if (!a || !b)
            return !a && !b;
        return streamEquals(*a, *b);
    }

    Handle append(std::vector<Entry>& list, QObject* context, Listener listener)
    {
        Entry entry;
        entry.id = ++lastId_;
        entry.listener = std::move(listener);
        if (context) {
            entry.context = context;
            entry.hasContext = true;
            const quint64 id = entry.id;
            const bool persistent = &list == &persistent_;
            entry.onDestroyed = QObject::connect(context, &QObject::destroyed,
                [this, id, persistent] { removeFrom(persistent ? persistent_ : oneTime_, id); });
        }
        list.push_back(std::move(entry));
        return Handle { list.back().id };
    }

    static void removeFrom(std::vector<Entry>& list, quint64 id)
    {
        if (id == 0)
            return;
        const auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (it == list.end())
            return;
        QObject::disconnect(it->onDestroyed);
        list.erase(it);
    }

    void dropAll()
    {
        for (const Entry& entry : persistent_)
            QObject::disconnect(entry.onDestroyed);
        for (const Entry& entry : oneTime_)
            QObject::disconnect(entry.onDestroyed);
        persistent_.clear();
        oneTime_.clear();
    }

    Value current_;
    std::vector<Entry> persistent_;
    std::vector<Entry> oneTime_;
    quint64 lastId_ = 0;
    // Lets a pass notice that a listener destroyed the controller.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace zentavo
