#pragma once

#include <functional>
#include <map>

namespace zentavo {

// Shared by a caller and the requests it may want to give up on.
class HttpCancellation {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // Called once on cancel (at once when already cancelled); returns an id for removal.
    int onCancel(std::function<void()> action);
    void remove(int id);

private:
    bool m_cancelled = false;
    int m_nextId = 1;
    std::map<int, std::function<void()>> m_actions;
};

} // namespace zentavo
