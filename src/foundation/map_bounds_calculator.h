#pragma once

#include "foundation/map_camera_fit.h"

#include <QList>

namespace zentavo {

class MapBoundsCalculator {
public:
    MapBoundsCalculator() = delete;

    static constexpr double pointZoom = 15;

    // None for no positions; a point at zoom 15 for one position or several identical ones;
    // otherwise the bounds (a NaN coordinate never moves a bound).
    static MapCameraFit calculate(const QList<MapLatLng>& positions);
};

} // namespace zentavo
