/*
 * Reduces a list of positions to nothing, one point or a box, in a single pass.
 */
#include "foundation/map_bounds_calculator.h"

#include <limits>

namespace zentavo {

MapCameraFit MapBoundsCalculator::calculate(const QList<MapLatLng>& positions)
{
    if (positions.isEmpty())
        return MapCameraFitNone {};
    if (positions.size() == 1)
        return MapCameraFitPoint { positions.first(), pointZoom };
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Inverted infinities let the first ordinary coordinate set both of its bounds: latitudes 10
    // and 12 end as south 10 and north 12.
    double south = inf, west = inf, north = -inf, east = -inf;
    for (const MapLatLng& p : positions) {
        // Comparisons with NaN are false, so a NaN never replaces a bound.
        if (p.latitude < south)
            south = p.latitude;
        if (p.latitude > north)
            north = p.latitude;
        if (p.longitude < west)
            west = p.longitude;
        if (p.longitude > east)
            east = p.longitude;
    }
    const MapLatLng southWest { south, west };
    const MapLatLng northEast { north, east };
    // Equal corners mean a box without area, which gives no zoom level, so the fixed one is used.
    if (southWest == northEast)
        return MapCameraFitPoint { positions.first(), pointZoom };
    return MapCameraFitBounds { southWest, northEast };
}

} // namespace zentavo
