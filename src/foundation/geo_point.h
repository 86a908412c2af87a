#pragma once

#include <QString>

#include <compare>
#include <cstddef>

namespace zentavo {

// A latitude/longitude pair as documents store it. Ordered by latitude, then longitude.
struct GeoPoint {
    double latitude = 0.0;
    double longitude = 0.0;

    // "GeoPoint(latitude, longitude)"
    QString toString() const;

    auto operator<=>(const GeoPoint&) const = default;
    bool operator==(const GeoPoint&) const = default;

    friend size_t qHash(const GeoPoint& point, size_t seed = 0) { return point.hash(seed); }

private:
    size_t hash(size_t seed) const;
};

} // namespace zentavo
