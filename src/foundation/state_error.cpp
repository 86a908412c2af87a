/*
 * Passes the message on to Exception, adding no state of its own.
 */
#include "foundation/state_error.h"

#include <utility>

namespace zentavo {

StateError::StateError(QString message)
    : Exception(std::move(message))
{
}

} // namespace zentavo
