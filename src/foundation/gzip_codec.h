#pragma once

#include "foundation/outcome.h"

#include <QByteArray>

namespace zentavo {

// gzip streams in memory. Inflating stops at a cap on the output, so a small hostile file
// cannot blow up into gigabytes.
class GzipCodec {
public:
    GzipCodec() = delete;

    // The inflated bytes; "too-large" once the output would pass maxBytes, "format-error" for
    // anything that is not one complete gzip stream.
    [[nodiscard]] static Outcome<QByteArray> inflate(const QByteArray& compressed, qint64 maxBytes);
    [[nodiscard]] static QByteArray deflate(const QByteArray& bytes);
};

} // namespace zentavo
