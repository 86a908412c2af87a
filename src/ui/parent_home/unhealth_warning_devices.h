#pragma once

#include "ui/parent_home/device_warning_card.h"

namespace zentavo {

// The device warning of devices that are not set up or not signed in.
class UnhealthWarningDevices final : public DeviceWarningCard {
    Q_OBJECT

public:
    explicit UnhealthWarningDevices(const ParentHomeServices& services, QWidget* parent = nullptr)
        : DeviceWarningCard(Kind::unhealthy, services, parent)
    {
    }
};

} // namespace zentavo
