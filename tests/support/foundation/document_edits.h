#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"

#include <QString>

// Variations of a test document: one key set or removed, the rest kept.
namespace zentavo::testing {

inline DocumentMap with(DocumentMap map, const QString& key, const DocumentValue& value)
{
    map.insert(key, value);
    return map;
}

inline DocumentMap without(DocumentMap map, const QString& key)
{
    map.remove(key);
    return map;
}

} // namespace zentavo::testing
