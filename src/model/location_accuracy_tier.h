#pragma once

#include "foundation/enum_traits.h"

#include <QString>
#include <optional>

namespace zentavo {

// The location accuracy asked of a device; stored by value name.
enum class LocationAccuracyTier { HIGH, BALANCED, LOW_POWER };

template <> struct EnumTraits<LocationAccuracyTier> {
    static constexpr std::string_view typeName = "LocationAccuracyTier";
    static constexpr std::array<std::string_view, 3> names { "HIGH", "BALANCED", "LOW_POWER" };
};

QString title(LocationAccuracyTier tier);
// The value whose name equals the text, ignoring case.
std::optional<LocationAccuracyTier> toLocationAccuracyTier(const QString& text);

} // namespace zentavo
