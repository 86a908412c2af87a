#pragma once

#include "foundation/enum_traits.h"

namespace zentavo {

// The kind of a toast: how long it shows by default and its accent colour.
enum class ToastType { INFO, SUCCESS, WARNING, ERROR };

template <> struct EnumTraits<ToastType> {
    static constexpr std::string_view typeName = "ToastType";
    static constexpr std::array<std::string_view, 4> names { "INFO", "SUCCESS", "WARNING", "ERROR" };
};

// Milliseconds a toast of this kind stays when the caller gives no duration.
qint64 defaultToastDurationMs(ToastType type);

} // namespace zentavo
