#pragma once

#include "foundation/document_value.h"

#include <QHash>
#include <QList>
#include <QMap>

namespace zentavo {

// Whether a value published to a value stream counts as unchanged. Found by argument
// lookup, so a record type overloads it beside its class (records that must also compare
// their id do so). Plain values compare with ==.
template <class T> bool streamEquals(const T& a, const T& b)
{
    return a == b;
}

// Containers have no identity of their own: a list or map counts as the same only when it
// shares its storage with the current one, so a new list with equal elements is news while
// a copy of the current one is not.
template <class T> bool streamEquals(const QList<T>& a, const QList<T>& b)
{
    return a.isSharedWith(b);
}

template <class K, class V> bool streamEquals(const QMap<K, V>& a, const QMap<K, V>& b)
{
    return a.isSharedWith(b);
}

template <class K, class V> bool streamEquals(const QHash<K, V>& a, const QHash<K, V>& b)
{
    return a.isSharedWith(b);
}

inline bool streamEquals(const DocumentValue& a, const DocumentValue& b)
{
    if (a.isList() || a.isMap())
        return a.sharesDataWith(b);
    return a == b;
}

} // namespace zentavo
