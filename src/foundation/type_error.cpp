/*
 * Passes the message on to Exception and adds nothing to it.
 */
#include "foundation/type_error.h"

#include <utility>

namespace zentavo {

TypeError::TypeError(QString message)
    : Exception(std::move(message))
{
}

} // namespace zentavo
