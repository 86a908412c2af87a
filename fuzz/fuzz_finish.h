#pragma once
// Runs the event loop until a task completes and gives its result, for targets whose reader
// answers through the event loop. QCoro's own waitFor needs a default-constructible result.

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace zentavo::fuzz {

template <class T> T finish(QCoro::Task<T> task)
{
    auto box = std::make_shared<std::optional<T>>();
    auto continuation = task.then([box](T value) { box->emplace(std::move(value)); });
    while (!box->has_value())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return std::move(box->value());
}

} // namespace zentavo::fuzz
