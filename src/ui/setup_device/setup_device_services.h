#pragma once

namespace zentavo {

class DeviceService;
class GlobalDataHolder;
class LogService;
class SelectedDependenciesService;

// What the registration of a new PC reads and writes, filled by the app's page makers.
struct SetupDeviceServices {
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    DeviceService& devices;
    LogService& log;
};

} // namespace zentavo
