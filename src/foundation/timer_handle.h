#pragma once

#include <memory>

namespace zentavo {

// Owns one timer of the clock source: destroying the handle or calling cancel() stops it.
// Move-only.
class [[nodiscard]] TimerHandle {
public:
    struct State;

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state);
    TimerHandle(TimerHandle&& other) noexcept;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle();

    void cancel();
    // False once cancelled, after a single-shot timer fired, or once its context died.
    bool isActive() const;

private:
    std::shared_ptr<State> state_;
};

} // namespace zentavo
