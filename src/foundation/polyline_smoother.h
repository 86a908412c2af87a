#pragma once

#include "foundation/map_lat_lng.h"

#include <QList>

namespace zentavo {

class PolylineSmoother {
public:
    PolylineSmoother() = delete;

    static constexpr int samplesPerSegment = 8;

    // A uniform Catmull-Rom spline through every point, 8 samples a segment (end points are
    // their own neighbours); fewer than 3 points come back unchanged.
    static QList<MapLatLng> catmullRom(const QList<MapLatLng>& points);
};

} // namespace zentavo
