#pragma once

#include "support/foundation/wait_until.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>
#include <optional>

namespace zentavo {

// Runs the event loop until the task completes, at most timeoutMs, and gives its result.
// A task that does not complete in time fails the test (and the read of the missing
// result throws, which ends the test function).
template <class T> T finish(QCoro::Task<T> task, int timeoutMs = 10000)
{
    auto box = std::make_shared<std::optional<T>>();
    auto continuation = task.then([box](T value) { box->emplace(std::move(value)); });
    if (!waitUntil([&box] { return box->has_value(); }, timeoutMs)) {
        QTest::qFail("The task did not complete in time", __FILE__, __LINE__);
    }
    return std::move(box->value());
}

} // namespace zentavo
