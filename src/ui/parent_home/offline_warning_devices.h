#pragma once

#include "ui/parent_home/device_warning_card.h"

namespace zentavo {

// The device warning of devices that stopped reporting.
class OfflineWarningDevices final : public DeviceWarningCard {
    Q_OBJECT

public:
    explicit OfflineWarningDevices(const ParentHomeServices& services, QWidget* parent = nullptr)
        : DeviceWarningCard(Kind::offline, services, parent)
    {
    }
};

} // namespace zentavo
