#pragma once

namespace zentavo {

class DeviceService;
class GlobalDataHolder;
class LogService;
class SelectedDependenciesService;
class ServerEndpoint;

// What the registration of a new PC reads and writes, filled by the app's page makers.
struct SetupDeviceServices {
    GlobalDataHolder& holder;
    SelectedDependenciesService& hub;
    DeviceService& devices;
    LogService& log;
    // The family's server this program is a client of; none on the embedded default. The
    // certificate pinned for it is shown, for the parent to compare with the server's own.
    ServerEndpoint* server = nullptr;
};

} // namespace zentavo
