#include "model/device_usage_type.h"

#include "foundation/loc_key.h"

namespace zentavo {

namespace {
const QString kPage = QStringLiteral("mobile_setup_device");

QString stem(DeviceUsageType type)
{
    switch (type) {
    case DeviceUsageType::ONLY_PARENT:
        return QStringLiteral("only_parent");
    case DeviceUsageType::ONLY_CHILD:
        return QStringLiteral("only_child");
    case DeviceUsageType::MIXED:
        return QStringLiteral("both");
    }
    return {};
}
} // namespace

QString title(DeviceUsageType type)
{
    return LocKey(kPage, stem(type) + QStringLiteral("_title")).text();
}

QString subtitle(DeviceUsageType type)
{
    return LocKey(kPage, stem(type) + QStringLiteral("_subtitle")).text();
}

QString extras(DeviceUsageType type)
{
    return LocKey(kPage, stem(type) + QStringLiteral("_extras")).text();
}

std::optional<DeviceUsageType> toDeviceUsageType(const QString& text)
{
    for (DeviceUsageType type : enumValues<DeviceUsageType>()) {
        if (valueName(type).compare(text, Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

} // namespace zentavo
