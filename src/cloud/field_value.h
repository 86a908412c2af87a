#pragma once

#include "foundation/document_map.h"

namespace zentavo {

// Sentinel values for writes: put one where a value goes in the data of a set, merge or
// update, and the store replaces it when the write commits. A sentinel is a map with the
// reserved key "__sentinel__" (names of the form "__…__" are refused as field names).
class FieldValue {
public:
    enum class Kind { None, ServerTimestamp, Delete, Increment, ArrayUnion, ArrayRemove };

    // The commit time, from the clock source.
    static DocumentValue serverTimestamp();
    // Removes the field (merge and update only).
    static DocumentValue deleteField();
    // Adds the number to the field; integer plus integer stays integer, a double makes a
    // double; a missing or non-number field becomes the operand.
    static DocumentValue increment(const DocumentValue& operand);
    // Appends the elements not yet present (compared as queries compare).
    static DocumentValue arrayUnion(const DocumentList& elements);
    // Removes every element equal to one of these (compared as queries compare).
    static DocumentValue arrayRemove(const DocumentList& elements);

    static Kind kindOf(const DocumentValue& value);
    static DocumentValue operandOf(const DocumentValue& value);

    static const QString& sentinelKey();
    // True for names of the form "__…__", which the cloud database reserves.
    static bool isReservedName(const QString& name);
};

} // namespace zentavo
