#pragma once

#include <QString>

namespace zentavo {

// A map position in degrees, as given (not normalised). A NaN coordinate is never equal.
struct MapLatLng {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const MapLatLng& other) const
    {
        return latitude == other.latitude && longitude == other.longitude;
    }

    // Latitude clamped to [-90, 90]; longitude outside [-180, 180) wrapped into it.
    MapLatLng normalized() const;
    QString toString() const;
};

} // namespace zentavo
