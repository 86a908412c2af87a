#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <functional>

class QObject;

namespace zentavo {

// An action a button or dialog awaits: its outcome says whether it succeeded.
using AsyncAction = std::function<QCoro::Task<Outcome<void>>()>;

// Runs `action` and gives its outcome; an exception it throws becomes a failure with the code
// "exception" and the exception's text.
QCoro::Task<Outcome<void>> runAsyncAction(AsyncAction action);

// Starts `action` and gives its outcome to `done` once it completes, unless `guard` is gone by
// then: for a widget that reacts to the end of an action it started.
void runAsyncActionFor(
    const QObject* guard, AsyncAction action, std::function<void(const Outcome<void>&)> done);

} // namespace zentavo
