#pragma once

#include "foundation/timer_handle.h"

#include <QObject>
#include <functional>

namespace zentavo {

// A value running from 0 to 1 over a duration, ticked by the clock source (so tests move it
// with the fake clock). Each tick reports the linear progress; the end reports 1 and then
// calls the finished action. Dropped with its context.
class KitAnimation {
public:
    KitAnimation(QObject* context, qint64 durationMs, std::function<void(double)> onTick,
        std::function<void()> onFinished = {});
    KitAnimation(const KitAnimation&) = delete;
    KitAnimation& operator=(const KitAnimation&) = delete;

    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }

    static constexpr qint64 frameMs = 16;

private:
    QObject* context_;
    qint64 durationMs_;
    qint64 elapsedMs_ = 0;
    std::function<void(double)> onTick_ {};
    std::function<void()> onFinished_ {};
    TimerHandle timer_;
};

namespace Easing {
double easeInOut(double t);
double easeOut(double t);
} // namespace Easing

} // namespace zentavo
