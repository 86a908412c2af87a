/*
 * Hands the message by move to the Exception base unchanged.
 */
#include "foundation/format_error.h"

#include <utility>

namespace zentavo {

FormatError::FormatError(QString message)
    : Exception(std::move(message))
{
}

} // namespace zentavo
