#pragma once

#include "foundation/outcome.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace zentavo {

// An action a button or dialog awaits: its outcome says whether it succeeded.
using AsyncAction = std::function<QCoro::Task<Outcome<void>>()>;

// Runs `action` and gives its outcome; an exception it throws becomes a failure with the code
// "exception" and the exception's text.
QCoro::Task<Outcome<void>> runAsyncAction(AsyncAction action);

} // namespace zentavo
