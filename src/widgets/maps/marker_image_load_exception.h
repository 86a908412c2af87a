#pragma once

#include "foundation/error.h"
#include "foundation/exception.h"

namespace zentavo {

// A marker's picture failed to load: "MarkerImageLoadException: <source> failed to load: <error>".
class MarkerImageLoadException : public Exception {
public:
    MarkerImageLoadException(QString source, Error error);

    const QString& source() const noexcept { return source_; }
    const Error& error() const noexcept { return error_; }

private:
    QString source_;
    Error error_;
};

} // namespace zentavo
