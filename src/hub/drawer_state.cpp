#include "hub/drawer_state.h"

#include <algorithm>

namespace zentavo {

void DrawerState::setValue(Map value)
{
    value_ = std::move(value);
    const Map published = value_;
    const auto listeners = listeners_;
    for (const auto& entry : listeners)
        entry.second(published);
}

quint64 DrawerState::addListener(Listener listener)
{
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
}

void DrawerState::removeListener(quint64 id)
{
    const auto it = std::find_if(
        listeners_.begin(), listeners_.end(), [id](const auto& entry) { return entry.first == id; });
    if (it != listeners_.end())
        listeners_.erase(it);
}

} // namespace zentavo
