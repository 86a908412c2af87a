#include "cloud/http_cancellation.h"

#include <utility>

namespace zentavo {

void HttpCancellation::cancel()
{
    if (m_cancelled) {
        return;
    }
    m_cancelled = true;
    auto actions = std::exchange(m_actions, {});
    for (auto& [id, action] : actions) {
        action();
    }
}

int HttpCancellation::onCancel(std::function<void()> action)
{
    if (m_cancelled) {
        action();
        return 0;
    }
    const int id = m_nextId++;
    m_actions.emplace(id, std::move(action));
    return id;
}

void HttpCancellation::remove(int id)
{
    m_actions.erase(id);
}

} // namespace zentavo
