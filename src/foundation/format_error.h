#pragma once

#include "foundation/exception.h"

namespace zentavo {

// Text (JSON, numbers, stored forms) could not be read.
class FormatError : public Exception {
public:
    explicit FormatError(QString message);
};

} // namespace zentavo
