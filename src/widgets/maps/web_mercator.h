#pragma once

#include "foundation/map_lat_lng.h"
#include "widgets/maps/map_tile_key.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace zentavo {

// The desktop map's geometry in the web-Mercator projection (EPSG:3857): world pixels, the
// tiles a view needs, the camera that frames a box, and the dash pattern of the map's lines.
// World pixels are those of zoom 0, where the whole world is one 256-pixel tile; at zoom z a
// world pixel is 2^z screen pixels.
class WebMercator {
public:
    WebMercator() = delete;

    static constexpr double tileSize = 256;
    // The latitude where the projection's square world ends.
    static constexpr double maxLatitude = 85.0511287798066;
    static constexpr int maxNativeZoom = 19;
    static constexpr double dashLength = 2;
    static constexpr double gapLength = 8;

    // The position in world pixels; latitudes beyond ±85.0511 are clamped.
    static QPointF project(const MapLatLng& position);
    static MapLatLng unproject(const QPointF& world);
    static double scale(double zoom);

    // The zoom level whose tiles draw a view at `zoom`: the nearest whole level, 0 to 19 (deeper
    // views enlarge level-19 tiles).
    static int tileZoom(double zoom);
    // The tiles, at tileZoom(zoom), that cover a view of `size` screen pixels centred on
    // `centre` (world pixels); tiles beyond the world's edge left and right wrap around, those
    // above and below are left out.
    static QList<MapTileKey> tilesCovering(const QPointF& centre, double zoom, const QSizeF& size);

    struct Camera {
        QPointF centre; // world pixels
        double zoom = 0;
    };
    // The camera that shows the box from south-west to north-east with `padding` screen pixels
    // inside every edge of a view of `size`; no upper bound on the zoom, and it is not rounded.
    static Camera fit(
        const MapLatLng& southWest, const MapLatLng& northEast, const QSizeF& size, double padding);

    // The dash and gap, in screen pixels, that make a line of `length` pixels hold a whole
    // number of dash-and-gap repeats (at least one): 2 on and 8 off, scaled up.
    static QPair<double, double> dashPattern(double length);
};

} // namespace zentavo
