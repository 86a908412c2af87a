#pragma once

#include "foundation/document_value.h"

#include <QByteArray>

namespace zentavo {

// The query order and query equality of document values, as one byte string per value
// (its order key): comparing two keys byte by byte orders the values by type class
// (null < booleans < numbers < timestamps < text < bytes < geo points < arrays < maps) and
// then by value, and two values are query-equal exactly when their keys are equal.
// Numbers compare by value whatever their kind (3 equals 3.0), text by UTF-8 bytes, arrays
// element-wise then by length, maps by key-sorted entries then by size (key order ignored).
// The same keys fill the field index, so the database orders and filters as this does.
class ValueOrder {
public:
    enum TypeClass : quint8 {
        NullClass = 0x10,
        BoolClass = 0x20,
        NumberClass = 0x30,
        TimestampClass = 0x40,
        TextClass = 0x50,
        BytesClass = 0x60,
        GeoPointClass = 0x80,
        ArrayClass = 0x90,
        MapClass = 0xA0,
    };

    static QByteArray key(const DocumentValue& value);
    static void appendKey(QByteArray& out, const DocumentValue& value);

    static TypeClass typeClass(const DocumentValue& value);
    static bool isNaN(const DocumentValue& value);

    // Negative, zero or positive, by the order keys.
    static int compare(const DocumentValue& a, const DocumentValue& b);
    static bool queryEquals(const DocumentValue& a, const DocumentValue& b);

    // Byte-wise comparison of two keys.
    static int compareKeys(const QByteArray& a, const QByteArray& b);
    // The smallest key of the class above typeClass: keys of the class lie in
    // [QByteArray(1, typeClass), classEnd(typeClass)).
    static QByteArray classEnd(TypeClass typeClass);
};

} // namespace zentavo
