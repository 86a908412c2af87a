#pragma once

#include "foundation/exception.h"

namespace zentavo {

// An argument was refused; names the argument.
class ArgumentError : public Exception {
public:
    ArgumentError(QString argumentName, QString message);

    const QString& argumentName() const noexcept { return argumentName_; }

private:
    QString argumentName_;
};

} // namespace zentavo
