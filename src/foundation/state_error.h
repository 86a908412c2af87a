#pragma once

#include "foundation/exception.h"

namespace zentavo {

// An operation was asked for in a state that does not allow it.
class StateError : public Exception {
public:
    explicit StateError(QString message);
};

} // namespace zentavo
