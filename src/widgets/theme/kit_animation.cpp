/*
 * Drives a callback from 0 to 1 by counting fixed timer steps, and offers two cubic curves that a
 * callback can apply to the linear progress.
 */
#include "widgets/theme/kit_animation.h"

#include "foundation/clock_source.h"

#include <QEasingCurve>
#include <algorithm>

namespace zentavo {

KitAnimation::KitAnimation(
    QObject* context, qint64 durationMs, std::function<void(double)> onTick, std::function<void()> onFinished)
    : context_(context)
    , durationMs_(std::max<qint64>(durationMs, 1))
    , onTick_(std::move(onTick))
    , onFinished_(std::move(onFinished))
{
}

void KitAnimation::start()
{
    elapsedMs_ = 0;
    // The first value is reported at once, before the timer's first tick.
    onTick_(0.0);
    timer_ = ClockSource::periodic(frameMs, context_, [this] {
        elapsedMs_ += frameMs;
        // The last step may overshoot: with 100 ms, the ticks reach 96 (0.96) and then 112, which
        // is capped at 1.
        const double progress
            = std::min(1.0, static_cast<double>(elapsedMs_) / static_cast<double>(durationMs_));
        onTick_(progress);
        if (progress >= 1.0) {
            timer_.cancel();
            if (onFinished_)
                onFinished_();
        }
    });
}

void KitAnimation::stop()
{
    // Stopping early reports no final 1 and does not call onFinished_.
    timer_.cancel();
}

namespace Easing {
double easeInOut(double t)
{
    return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
}

double easeOut(double t)
{
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}
} // namespace Easing

} // namespace zentavo
