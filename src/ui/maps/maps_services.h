#pragma once

#include <functional>
#include <memory>

namespace zentavo {

class AvatarLocationService;
class GoogleGeocodingService;
class HeartbeatMetricsService;
class MapTileSource;
class SelectedDependenciesService;
class TimeService;
class UUIDService;

// What the children's maps read, filled by the app's view makers (tests fill it from their
// rigs). They write nothing.
struct MapsServices {
    SelectedDependenciesService& hub;
    TimeService& time;
    AvatarLocationService& locations;
    HeartbeatMetricsService& heartbeats;
    GoogleGeocodingService& geocoding;
    const UUIDService& uuids;
    // A fresh tile source for each map drawn (the "mapTileSource" setting chooses its kind).
    std::function<std::unique_ptr<MapTileSource>()> tileSource;
};

} // namespace zentavo
