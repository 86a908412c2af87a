#pragma once

#include "foundation/document_map.h"

#include <QByteArray>
#include <QByteArrayView>

namespace zentavo {

// The stored form of a document: a compact tagged binary encoding that keeps every kind
// apart (integer 3 and double 3.0, null and missing, bytes and text), map key order,
// timestamps to the nanosecond and doubles bit for bit (NaN, infinities, -0.0).
class ValueCodec {
public:
    static QByteArray encodeDocument(const DocumentMap& data);
    // The same stored form added at the end of `out`: many documents encoded into one array
    // take a few allocations between them rather than one each.
    static void appendDocument(QByteArray& out, const DocumentMap& data);
    // Throws FormatError when the bytes are not a stored document.
    static DocumentMap decodeDocument(QByteArrayView bytes);

    static void appendValue(QByteArray& out, const DocumentValue& value);
};

} // namespace zentavo
