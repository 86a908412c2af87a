/*
 * Serves map tiles painted on the spot, each a plain ground with a labelled grid of latitudes and
 * longitudes, so no image is read or downloaded. load() must come first, since fetch() answers
 * only in the ready state. fetch() then paints the tile for the key and hands it out through
 * tileLoaded. The grid spacing depends on the zoom alone, so neighbouring tiles of one zoom share
 * the same lines.
 */
#include "widgets/maps/drawn_map_tile_source.h"

#include "widgets/maps/web_mercator.h"
#include "widgets/theme/kit_palette.h"

#include <QPainter>

#include <cmath>

namespace zentavo {

DrawnMapTileSource::DrawnMapTileSource(QObject* parent)
    : MapTileSource(parent)
{
}

void DrawnMapTileSource::load()
{
    setState(State::ready);
}

void DrawnMapTileSource::fetch(const MapTileKey& key)
{
    // A request made before the source is ready is dropped without a signal, not queued.
    if (state() != State::ready)
        return;
    // Painting happens inside this call, so a directly connected slot runs before fetch() returns.
    Q_EMIT tileLoaded(key, paintTile(key));
}

double DrawnMapTileSource::gridStep(int zoom)
{
    // A tile spans 360 / 2^zoom degrees of longitude; the nicest step of at most half of it.
    const double span = 360.0 / double(1 << zoom) / 2;
    // Must stay in descending order, as the first step that fits wins: zoom 16 gives a span of
    // about 0.00275, hence 0.002.
    static constexpr double steps[]
        = { 30, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002, 0.0001 };
    for (double step : steps)
        if (step <= span)
            return step;
    // From zoom 21 on, the span is below the finest step, which is used anyway.
    return steps[std::size(steps) - 1];
}

namespace {
QString degrees(double value, double step)
{
    // Just enough decimals for the step: 0.002 gives ceil(2.69) = 3. The 1e-9 keeps rounding noise
    // in the logarithm from adding a digit to exact powers such as 0.01.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    return QString::number(value, 'f', decimals) + QChar(0x00B0);
}
} // namespace

QImage DrawnMapTileSource::paintTile(const MapTileKey& key)
{
    const int size = int(WebMercator::tileSize);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(KitPalette::color(KitPalette::mapGround));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile's side in zoom 0 world pixels, the unit of project() and unproject(); toTile scales
    // back up to the tile's own pixels.
    const double perTile = WebMercator::tileSize / double(1 << key.zoom);
    const QPointF origin(key.x * perTile, key.y * perTile);
    const auto toTile = [&](const MapLatLng& position) {
        return (WebMercator::project(position) - origin) * double(1 << key.zoom);
    };
    const MapLatLng topLeft = WebMercator::unproject(origin);
    const MapLatLng bottomRight = WebMercator::unproject(origin + QPointF(perTile, perTile));
    const double step = gridStep(key.zoom);

    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QColor line = KitPalette::color(KitPalette::mapGrid);
    const QColor text = KitPalette::color(KitPalette::labelGrey);
    // Starts at the first multiple of the step inside the tile, not at its edge: a left edge of
    // 10.0031 with step 0.002 starts at 10.004.
    for (double lng = std::ceil(topLeft.longitude / step) * step; lng <= bottomRight.longitude; lng += step) {
        const double x = toTile(MapLatLng { topLeft.latitude, lng }).x();
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, size));
        painter.setPen(text);
        painter.drawText(QPointF(x + 3, size - 4), degrees(lng, step));
    }
    // Latitude falls as y grows, so this runs from the bottom edge upwards.
    for (double lat = std::ceil(bottomRight.latitude / step) * step; lat <= topLeft.latitude; lat += step) {
        const double y = toTile(MapLatLng { lat, topLeft.longitude }).y();
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(0, y), QPointF(size, y));
        painter.setPen(text);
        painter.drawText(QPointF(3, y - 3), degrees(lat, step));
    }
    // The faint edge of the tile itself.
    QColor edge = line;
    edge.setAlphaF(0.35);
    painter.setPen(QPen(edge, 1));
    // The half-pixel inset centres the one-pixel pen on the outermost pixels, so the border is not
    // cut off.
    painter.drawRect(QRectF(0.5, 0.5, size - 1, size - 1));
    return image;
}

} // namespace zentavo

#include "moc_drawn_map_tile_source.cpp"
