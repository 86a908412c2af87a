#pragma once

#include "support/foundation/fake_clock.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace zentavo {

// Runs the task while moving the fake clock in steps, for work that waits on timers, and
// gives its result; a task still running after all the steps ends the test program.
template <class T> T settle(QCoro::Task<T> task, FakeClock& clock, qint64 stepMs = 10, int steps = 2000)
{
    auto box = std::make_shared<std::optional<T>>();
    auto continuation = task.then([box](T value) { box->emplace(std::move(value)); });
    for (int i = 0; i < steps && !box->has_value(); ++i) {
        QCoreApplication::processEvents();
        clock.advance(stepMs);
    }
    if (!box->has_value())
        qFatal("The task did not complete while the clock moved");
    return std::move(box->value());
}

} // namespace zentavo
