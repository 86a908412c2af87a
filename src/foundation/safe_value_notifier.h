#pragma once

#include "foundation/ui_busy.h"

#include <QObject>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zentavo {

// A value with listeners that are told when a different value is set. The telling never
// happens while the UI is busy (layout, paint, view rebuilds): then it runs after the
// current event instead.
template <class T> class SafeValueNotifier {
public:
    using Listener = std::function<void()>;

    struct Handle {
        quint64 id = 0;
        bool operator==(const Handle&) const = default;
    };

    explicit SafeValueNotifier(T value)
        : value_(std::move(value))
    {
    }
    SafeValueNotifier(const SafeValueNotifier&) = delete;
    SafeValueNotifier& operator=(const SafeValueNotifier&) = delete;

    const T& value() const { return value_; }
    void setValue(T value)
    {
        if (value_ == value)
            return;
        value_ = std::move(value);
        notifyListeners();
    }

    Handle addListener(Listener listener)
    {
        listeners_.push_back({ ++lastId_, std::move(listener) });
        return Handle { lastId_ };
    }
    void removeListener(Handle handle)
    {
        const auto it = std::find_if(listeners_.begin(), listeners_.end(),
            [&](const auto& entry) { return entry.first == handle.id; });
        if (it != listeners_.end())
            listeners_.erase(it);
    }

    // At once when the UI is idle; after the current event while it is busy.
    void notifyListeners()
    {
        UiBusy::runWhenIdle(&context_, [this] { notifyNow(); });
    }

private:
    void notifyNow()
    {
        const auto listeners = listeners_;
        for (const auto& entry : listeners)
            entry.second();
    }

    T value_;
    std::vector<std::pair<quint64, Listener>> listeners_;
    quint64 lastId_ = 0;
    // Dies with the notifier, so a queued notification of a destroyed notifier is dropped.
    QObject context_;
};

} // namespace zentavo
