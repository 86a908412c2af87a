#pragma once

#include "foundation/document_value.h"

#include <QByteArray>

namespace zentavo {

// The program's one JSON reader and writer, over document values. Integer literals read as
// integers and literals with a fraction or exponent as doubles, so 3 and 3.0 survive a round
// trip; members keep their order.
class JsonCodec {
public:
    JsonCodec() = delete;

    // Throws FormatError on malformed text (also on nesting deeper than maxDepth).
    // An integer literal outside the 64-bit range reads as a double; a duplicate key keeps
    // its last value at its first place.
    static DocumentValue parse(const QByteArray& json);

    // Throws FormatError on NaN or infinite numbers. A timestamp is written as
    // {"_seconds": S, "_nanoseconds": N}, bytes as Base64 text, a geo point as
    // {"latitude": A, "longitude": B}. Indented output uses two spaces a level.
    static QByteArray serialize(const DocumentValue& value, bool indented = false);

    // Deeper nesting is refused when reading; it only comes from hostile or broken input.
    static constexpr int maxDepth = 512;
};

} // namespace zentavo
