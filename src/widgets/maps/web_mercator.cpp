/*
 * Converts between degrees, world pixels and tile keys by pure arithmetic, with no stored state. A
 * view is a centre in world pixels plus a zoom: project and fit produce such centres, and
 * tilesCovering turns a view into the tiles to draw.
 */
#include "widgets/maps/web_mercator.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace zentavo {

QPointF WebMercator::project(const MapLatLng& position)
{
    // At a pole the sine would be 1 or -1 and the logarithm below infinite.
    const double latitude = std::clamp(position.latitude, -maxLatitude, maxLatitude);
    const double x = (position.longitude + 180.0) / 360.0 * tileSize;
    const double sine = std::sin(qDegreesToRadians(latitude));
    const double y = (0.5 - std::log((1 + sine) / (1 - sine)) / (4 * M_PI)) * tileSize;
    return QPointF(x, y);
}

MapLatLng WebMercator::unproject(const QPointF& world)
{
    const double longitude = world.x() / tileSize * 360.0 - 180.0;
    const double n = M_PI - 2.0 * M_PI * world.y() / tileSize;
    const double latitude = qRadiansToDegrees(std::atan(std::sinh(n)));
    return MapLatLng { latitude, longitude };
}

double WebMercator::scale(double zoom)
{
    return std::pow(2.0, zoom);
}

int WebMercator::tileZoom(double zoom)
{
    return std::clamp(int(std::lround(zoom)), 0, maxNativeZoom);
}

QList<MapTileKey> WebMercator::tilesCovering(const QPointF& centre, double zoom, const QSizeF& size)
{
    const int level = tileZoom(zoom);
    const int count = 1 << level;
    // Screen pixels per tile of that level at this zoom.
    const double tilePixels = tileSize * scale(zoom - level);
    const QPointF centreAtLevel = centre * scale(level);
    const double left = centreAtLevel.x() - size.width() / 2 / tilePixels * tileSize;
    const double right = centreAtLevel.x() + size.width() / 2 / tilePixels * tileSize;
    const double top = centreAtLevel.y() - size.height() / 2 / tilePixels * tileSize;
    const double bottom = centreAtLevel.y() + size.height() / 2 / tilePixels * tileSize;
    const int firstX = int(std::floor(left / tileSize));
    // Rounding up and stepping back leaves out a tile that only begins at the edge: right = 512
    // gives column 1, not 2.
    const int lastX = int(std::ceil(right / tileSize)) - 1;
    const int firstY = std::max(0, int(std::floor(top / tileSize)));
    const int lastY = std::min(count - 1, int(std::ceil(bottom / tileSize)) - 1);
    QList<MapTileKey> tiles;
    // The second bound stops a view wider than the world from listing a tile twice. The double
    // remainder wraps negative columns: with 4 columns, -1 becomes 3.
    for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX && x < firstX + count; ++x)
            tiles.append(MapTileKey { level, ((x % count) + count) % count, y });
    return tiles;
}

WebMercator::Camera WebMercator::fit(
    const MapLatLng& southWest, const MapLatLng& northEast, const QSizeF& size, double padding)
{
    const QPointF a = project(southWest);
    const QPointF b = project(northEast);
    const QPointF centre = (a + b) / 2;
    const double spanX = std::abs(b.x() - a.x());
    const double spanY = std::abs(b.y() - a.y());
    // At least one pixel remains when the padding uses up the view, so the logarithms stay finite.
    const double width = std::max(1.0, size.width() - 2 * padding);
    const double height = std::max(1.0, size.height() - 2 * padding);
    // Infinity means no span has set a limit yet. The smaller zoom wins so both spans fit; a
    // single point has no span and ends at zoom 0.
    double zoom = std::numeric_limits<double>::infinity();
    if (spanX > 0)
        zoom = std::log2(width / spanX);
    if (spanY > 0)
        zoom = std::min(zoom, std::log2(height / spanY));
    if (!std::isfinite(zoom))
        zoom = 0;
    return Camera { centre, std::max(0.0, zoom) };
}

QPair<double, double> WebMercator::dashPattern(double length)
{
    const double repeat = dashLength + gapLength;
    // A length of 25 holds 2 whole repeats of 10, so the factor is 1.25 and the pattern 2.5 on, 10
    // off. Below 10 the factor stays 1.
    const double repeats = std::max(1.0, std::floor(length / repeat));
    const double factor = std::max(1.0, length / (repeats * repeat));
    return { dashLength * factor, gapLength * factor };
}

} // namespace zentavo
