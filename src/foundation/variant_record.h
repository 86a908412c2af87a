#pragma once

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace zentavo {

// The record a variant carries, or nothing when it carries another type. Unlike
// QVariant::value, it needs no empty form of the record, which most records do not have.
template <class T> std::optional<T> variantRecord(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T*>(value.constData());
}

} // namespace zentavo
