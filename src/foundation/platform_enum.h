#pragma once

#include "foundation/enum_traits.h"

#include <QList>
#include <QString>

#include <optional>

namespace zentavo {

// The platform family of a device, derived from its platform text; never stored.
enum class PlatformEnum { ANDROID, IOS, MACOS, WINDOWS, WEB, ZTBOX };

template <> struct EnumTraits<PlatformEnum> {
    static constexpr std::string_view typeName = "PlatformEnum";
    static constexpr std::array<std::string_view, 6> names { "ANDROID", "IOS", "MACOS", "WINDOWS", "WEB",
        "ZTBOX" };
};

// Fixed titles, the same in every language ("Zentavo Box" for the product's own box).
QString title(PlatformEnum platform);

} // namespace zentavo
