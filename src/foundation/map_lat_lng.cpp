/*
 * Brings map coordinates into the standard degree ranges and formats them as text.
 */
#include "foundation/map_lat_lng.h"

#include <algorithm>
#include <cmath>

namespace zentavo {

MapLatLng MapLatLng::normalized() const
{
    double lng = longitude;
    if (lng < -180.0 || lng >= 180.0) {
        // fmod keeps the dividend's sign: -190 gives -10, then 350, and so 170.
        lng = std::fmod(lng + 180.0, 360.0);
        if (lng < 0)
            lng += 360.0;
        lng -= 180.0;
    }
    return { std::clamp(latitude, -90.0, 90.0), lng };
}

QString MapLatLng::toString() const
{
    return QStringLiteral("MapLatLng(%1, %2)").arg(latitude).arg(longitude);
}

} // namespace zentavo
