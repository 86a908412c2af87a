#include "model/device_health.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"

namespace zentavo {

QString title(DeviceHealth health, const std::optional<QString>& argument)
{
    const QString page = QStringLiteral("device_health");
    if (!argument)
        return LocKey(page, valueName(health)).text();
    return StringExtensions::inject(
        LocKey(page, valueName(health) + QStringLiteral("_device")).text(), *argument);
}

quint32 bgColor(DeviceHealth health)
{
    const auto translucent = [](quint32 argb) { return (argb & 0x00FFFFFFu) | (26u << 24); };
    switch (health) {
    case DeviceHealth::NEED_FIXING:
    case DeviceHealth::NOT_LOGGED_IN:
        return translucent(0xFFF8290D);
    case DeviceHealth::OFFLINE:
        return translucent(0xFFF0B314);
    case DeviceHealth::HEALTHY:
    case DeviceHealth::UNTRACKED:
        break;
    }
    return 0xFFF3F4F6;
}

} // namespace zentavo
