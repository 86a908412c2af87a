#pragma once

#include <functional>
#include <memory>

namespace zentavo {

// A listener's hold on a Stream: cancel() (or destroying the handle) stops every later
// event for that listener. Move-only; a default-constructed handle holds nothing.
class [[nodiscard]] StreamSubscription {
public:
    // The end a stream keeps: the stream finishes it after delivering done, the handle
    // cancels it. The canceller runs at most once and never after finish().
    struct Link {
        bool active = true;
        std::function<void()> canceller;

        void finish()
        {
            active = false;
            canceller = nullptr;
        }
    };

    StreamSubscription() = default;
    explicit StreamSubscription(std::shared_ptr<Link> link);
    StreamSubscription(StreamSubscription&& other) noexcept;
    StreamSubscription& operator=(StreamSubscription&& other) noexcept;
    StreamSubscription(const StreamSubscription&) = delete;
    StreamSubscription& operator=(const StreamSubscription&) = delete;
    ~StreamSubscription();

    // Idempotent; safe from inside one of the listener's own handlers.
    void cancel();
    // False once cancelled or once the stream delivered done.
    bool isActive() const;

private:
    std::shared_ptr<Link> m_link;
};

} // namespace zentavo
