/*
 * Builds the exception for a refused argument, handing the message to the base class and keeping
 * the argument's name beside it.
 */
#include "foundation/argument_error.h"

#include <utility>

namespace zentavo {

ArgumentError::ArgumentError(QString argumentName, QString message)
    : Exception(std::move(message))
    , argumentName_(std::move(argumentName))
{
}

} // namespace zentavo
