#pragma once

#include "foundation/stream_equals.h"

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>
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
        if (current_)
            listener(current_);
        return append(persistent_, context, std::move(listener));
    }

    // Calls `listener` once: at once when a value is current (and then never again), else on
    // the next change. The handle of an at-once call is not valid (nothing was registered).
    Handle oneTimeListen(Listener listener) { return oneTimeListen(nullptr, std::move(listener)); }
    Handle oneTimeListen(QObject* context, Listener listener)
    {
        if (current_) {
            listener(current_);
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
