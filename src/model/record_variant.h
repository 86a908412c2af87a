#pragma once

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace zentavo {

// The record a variant carries, or nothing when it carries another type. Reads records that
// have no empty form (a reminder, a mode rule, an avatar), which QVariant::value cannot make.
template <class T> std::optional<T> recordOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T*>(value.constData());
}

} // namespace zentavo
