#pragma once

#include "foundation/map_lat_lng.h"

#include <QList>
#include <QString>

namespace zentavo {

// A line through map positions that the map screens hand to the desktop map view. A plain
// value.
struct DesktopMapPolyline {
    static constexpr quint32 pathColor = 0xFF008CEA;

    QString id;
    QList<MapLatLng> points;
    // 32-bit ARGB.
    quint32 color = pathColor;
    // Logical pixels.
    double width = 4;
    // Set by the location-history map on each segment of a path; the desktop map view draws
    // every line alike and does not read it.
    bool isPathSegment = false;
};

} // namespace zentavo
