#pragma once

#include "foundation/outcome.h"
#include "model/activity.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace zentavo {

// An action a card offers on its activity (complete, undo, open, ask for it): the card's
// button spins until the returned task completes.
using ActivityCardAction = std::function<QCoro::Task<Outcome<void>>(const Activity&)>;

// The task of a card without that action: done at once.
QCoro::Task<Outcome<void>> nothingToDo();

} // namespace zentavo
