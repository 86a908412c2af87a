#pragma once

#include "ui/parent_home/device_warning_card.h"

namespace zentavo {

// The device warning of devices whose system time zone disagrees with the family's setting for them.
class TimezoneWarningDevices final : public DeviceWarningCard {
    Q_OBJECT

public:
    explicit TimezoneWarningDevices(const ParentHomeServices& services, QWidget* parent = nullptr)
        : DeviceWarningCard(Kind::timezone, services, parent)
    {
    }
};

} // namespace zentavo
