#pragma once

#include "foundation/exception.h"

namespace zentavo {

// A value was not of the kind a reader expected.
class TypeError : public Exception {
public:
    explicit TypeError(QString message);
};

} // namespace zentavo
