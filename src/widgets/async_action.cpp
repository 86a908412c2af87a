/*
 * Folds the three ways an action can end, by outcome, by exception or by not existing, into one
 * Outcome.
 */
#include "widgets/async_action.h"

#include <exception>

namespace zentavo {

QCoro::Task<Outcome<void>> runAsyncAction(AsyncAction action)
{
    // Calling an empty std::function would throw std::bad_function_call; here it counts as success
    // instead.
    if (!action)
        co_return Outcome<void>::success();
    try {
        co_return co_await action();
    } catch (const std::exception& e) {
        co_return Error(QStringLiteral("exception"), QString::fromUtf8(e.what()));
    } catch (...) {
        co_return Error(QStringLiteral("exception"), QStringLiteral("unknown exception"));
    }
}

} // namespace zentavo
