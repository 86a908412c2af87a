#include "foundation/clock_source.h"

#include "foundation/argument_error.h"
#include "foundation/system_clock_source.h"
#include "foundation/timer_state.h"

#include <QObject>
#include <QPointer>

namespace zentavo {

namespace {

ClockSource*& installedSource()
{
    static ClockSource* installed = nullptr;
    return installed;
}

ClockSource& systemSource()
{
    // Never destroyed: timers may still be cancelled while static objects go away.
    static SystemClockSource* system = new SystemClockSource;
    return *system;
}

} // namespace

void TimerHandle::State::finish()
{
    active = false;
    if (contextConnection) {
        QObject::disconnect(contextConnection);
        contextConnection = {};
    }
}

void TimerHandle::State::stop()
{
    const bool wasActive = active;
    finish();
    if (wasActive) {
        if (auto alive = source.lock()) {
            (*alive)->cancel(id);
        }
    }
}

ClockSource::ClockSource()
    : self_(std::make_shared<ClockSource*>(this))
{
}

ClockSource::~ClockSource() = default;

ClockSource& ClockSource::instance()
{
    ClockSource* installed = installedSource();
    return installed ? *installed : systemSource();
}

void ClockSource::install(ClockSource* source)
{
    installedSource() = source;
}

TimerHandle ClockSource::singleShot(qint64 delayMs, QObject* context, std::function<void()> action)
{
    return start(delayMs, 0, context, std::move(action));
}

TimerHandle ClockSource::periodic(qint64 periodMs, QObject* context, std::function<void()> action)
{
    if (periodMs <= 0) {
        throw ArgumentError(QStringLiteral("periodMs"), QStringLiteral("A period must be positive"));
    }
    return start(periodMs, periodMs, context, std::move(action));
}

TimerHandle ClockSource::start(
    qint64 delayMs, qint64 periodMs, QObject* context, std::function<void()> action)
{
    ClockSource& source = instance();
    auto state = std::make_shared<TimerHandle::State>();
    state->source = source.self_;
    const bool hasContext = context != nullptr;
    QPointer<QObject> guardedContext(context);
    std::weak_ptr<TimerHandle::State> weakState = state;
    const bool singleShot = periodMs <= 0;
    state->id = source.schedule(
        delayMs, periodMs, [weakState, guardedContext, hasContext, singleShot, action = std::move(action)] {
            auto current = weakState.lock();
            if (!current || !current->active || (hasContext && !guardedContext)) {
                return;
            }
            if (singleShot) {
                current->finish();
            }
            action();
        });
    if (context) {
        std::weak_ptr<TimerHandle::State> watched = state;
        state->contextConnection = QObject::connect(context, &QObject::destroyed, [watched] {
            if (auto current = watched.lock()) {
                current->stop();
            }
        });
    }
    return TimerHandle(std::move(state));
}

} // namespace zentavo
