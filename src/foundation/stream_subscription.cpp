/*
 * Ends a listener's hold through one path: destruction and move assignment both go through
 * cancel(), which clears the flag shared with the stream before it runs the canceller.
 */
#include "foundation/stream_subscription.h"

#include <utility>

namespace zentavo {

StreamSubscription::StreamSubscription(std::shared_ptr<Link> link)
    : m_link(std::move(link))
{
}

StreamSubscription::StreamSubscription(StreamSubscription&& other) noexcept
    : m_link(std::move(other.m_link))
{
}

StreamSubscription& StreamSubscription::operator=(StreamSubscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_link = std::move(other.m_link);
    }
    return *this;
}

StreamSubscription::~StreamSubscription()
{
    cancel();
}

void StreamSubscription::cancel()
{
    // Emptying m_link first makes a repeated or nested call return early; the local pointer keeps
    // the Link alive meanwhile.
    const auto link = std::exchange(m_link, nullptr);
    if (!link || !link->active) {
        return;
    }
    link->active = false;
    if (auto canceller = std::exchange(link->canceller, nullptr)) {
        canceller();
    }
}

bool StreamSubscription::isActive() const
{
    return m_link && m_link->active;
}

} // namespace zentavo
