#pragma once

#include "foundation/value_stream_controller.h"
#include "widgets/badges/count_badge.h"

#include <QList>
#include <functional>
#include <optional>
#include <utility>

namespace zentavo {

// A count badge that follows one of the hub's lists until it goes, showing what `counter`
// makes of each list (nothing for none).
template <class T> class ListCountBadge : public CountBadge {
public:
    using Counter = std::function<int(const QList<T>&)>;

    ListCountBadge(ValueStreamController<QList<T>>& list, Counter counter, QWidget* parent = nullptr)
        : CountBadge(parent)
        , list_(list)
        , counter_(std::move(counter))
    {
        listener_ = list_.listen(
            this, [this](const std::optional<QList<T>>& value) { recount(value.value_or(QList<T>())); });
    }
    ~ListCountBadge() override { list_.removeListener(listener_); }

    void recount(const QList<T>& list) { setCount(counter_(list)); }

private:
    ValueStreamController<QList<T>>& list_;
    Counter counter_;
    typename ValueStreamController<QList<T>>::Handle listener_;
};

} // namespace zentavo
