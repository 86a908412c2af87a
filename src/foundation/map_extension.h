#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/state_error.h"

#include <QHash>
#include <QMap>

// Lookups on maps that tell a present key (even holding an empty value) from an absent one.
namespace zentavo::MapExtension {

// The value stored under the key when the key is present, even when it is empty; else the
// fallback.
template <class Map, class Key, class Value>
typename Map::mapped_type getOrElse(const Map& map, const Key& key, const Value& fallback)
{
    const auto it = map.constFind(key);
    return it != map.cend() ? it.value() : typename Map::mapped_type(fallback);
}

inline DocumentValue getOrElse(const DocumentMap& map, const QString& key, const DocumentValue& fallback)
{
    const DocumentValue* found = map.find(key);
    return found ? *found : fallback;
}

// The value stored under the key when present; else StateError "Element was not found".
template <class Map, class Key> typename Map::mapped_type getOrThrow(const Map& map, const Key& key)
{
    const auto it = map.constFind(key);
    if (it == map.cend()) {
        throw StateError(QStringLiteral("Element was not found"));
    }
    return it.value();
}

inline DocumentValue getOrThrow(const DocumentMap& map, const QString& key)
{
    const DocumentValue* found = map.find(key);
    if (!found) {
        throw StateError(QStringLiteral("Element was not found"));
    }
    return *found;
}

} // namespace zentavo::MapExtension
