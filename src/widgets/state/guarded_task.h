#pragma once

#include "foundation/uncaught_error_registry.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace zentavo {

namespace guarded_task_detail {
template <class T>
QCoro::Task<void> awaitGuarded(QPointer<const QObject> guard, QString where,
    std::function<QCoro::Task<T>()> start, std::function<void(T)> done)
{
    try {
        T value = co_await start();
        if (guard)
            done(std::move(value));
    } catch (...) {
        UncaughtErrorRegistry::report(std::current_exception(), where);
    }
}
} // namespace guarded_task_detail

// Starts the task `start` makes and gives its value to `done` once it completes, unless
// `guard` is gone by then: for a widget that reacts to the end of something it asked for. What
// the task throws goes to the uncaught-error registry under `where`.
template <class T>
void awaitFor(const QObject* guard, const QString& where, std::function<QCoro::Task<T>()> start,
    std::function<void(T)> done)
{
    guarded_task_detail::awaitGuarded<T>(guard, where, std::move(start), std::move(done));
}

} // namespace zentavo
