#pragma once

#include "foundation/enum_traits.h"

#include <QString>
#include <optional>

namespace zentavo {

// Who uses a device; stored by value name.
enum class DeviceUsageType { ONLY_PARENT, ONLY_CHILD, MIXED };

template <> struct EnumTraits<DeviceUsageType> {
    static constexpr std::string_view typeName = "DeviceUsageType";
    static constexpr std::array<std::string_view, 3> names { "ONLY_PARENT", "ONLY_CHILD", "MIXED" };
};

QString title(DeviceUsageType type);
QString subtitle(DeviceUsageType type);
// The longer description, as markdown.
QString extras(DeviceUsageType type);
// The value whose name equals the text, ignoring case.
std::optional<DeviceUsageType> toDeviceUsageType(const QString& text);

} // namespace zentavo
