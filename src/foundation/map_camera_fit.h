#pragma once

#include "foundation/map_lat_lng.h"

#include <variant>

namespace zentavo {

// Nothing to frame.
struct MapCameraFitNone {
    bool operator==(const MapCameraFitNone&) const = default;
};

// One position at a zoom level.
struct MapCameraFitPoint {
    MapLatLng target;
    double zoom = 15;
    bool operator==(const MapCameraFitPoint&) const = default;
};

// The box from the south-west to the north-east corner.
struct MapCameraFitBounds {
    MapLatLng southWest;
    MapLatLng northEast;
    bool operator==(const MapCameraFitBounds&) const = default;
};

// How the map camera frames a set of positions.
using MapCameraFit = std::variant<MapCameraFitNone, MapCameraFitPoint, MapCameraFitBounds>;

} // namespace zentavo
