#pragma once

#include "model/device.h"

#include <optional>

namespace zentavo {

// The device the program currently looks after: on the desktop, the record of the PC it runs
// on, or nothing before that is known. The shared state hub implements it; the app binds it.
class SelectedDeviceSource {
public:
    virtual ~SelectedDeviceSource() = default;

    virtual std::optional<Device> selectedDevice() const = 0;
};

} // namespace zentavo
