// The desktop map: one frame of a 1280 x 720 view holding 200 markers and a 5,000-point dashed
// line over cached tiles, and one pan step (a drag move and the frame after it) with the tiles
// cached.

#include "foundation/map_lat_lng.h"
#include "widgets/maps/desktop_google_map_view.h"
#include "widgets/maps/drawn_map_tile_source.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zentavo;

namespace {

// Measures drawing the desktop map into an image, both standing still and during a drag.
// readyMap() builds the same view for both cases, with markers and a long line placed around this
// centre. Each case renders once before its loop, so the first drawing of the tiles isn't counted.
const MapLatLng centre { 50.45, 30.52 };

std::unique_ptr<DesktopGoogleMapView> readyMap()
{
    auto map = std::make_unique<DesktopGoogleMapView>(DesktopGoogleMapView::Params {
        .center = centre,
        .zoom = 14,
        .tileSource = std::make_unique<DrawnMapTileSource>(),
        .fitOnMarkerChange = false,
    });
    map->resize(1280, 720);
    map->show();
    QList<DesktopMapMarker> markers;
    // Sine and cosine keep the markers within 0.03 degrees of latitude and 0.05 of longitude from
    // the centre; marker 0 lies at 50.45, 30.57. Their widgets are empty, so no marker content of
    // its own is drawn.
    for (int i = 0; i < 200; ++i) {
        markers.append(DesktopMapMarker {
            .id = QStringLiteral("m%1").arg(i),
            .latitude = centre.latitude + 0.03 * std::sin(i * 0.7),
            .longitude = centre.longitude + 0.05 * std::cos(i * 1.3),
            .view = [](QWidget* parent) { return new QWidget(parent); },
            .width = 22,
            .height = 22,
        });
    }
    map->setMarkers(markers);
    QList<MapLatLng> points;
    // The line starts at the centre and swings wider with `i`, up to about 0.05 degrees at the
    // last point.
    for (int i = 0; i < 5000; ++i)
        points.append(MapLatLng { centre.latitude + 0.00001 * i * std::sin(i * 0.01),
            centre.longitude + 0.00001 * i * std::cos(i * 0.013) });
    map->setPolylines({ DesktopMapPolyline { .id = QStringLiteral("seg_0"), .points = points } });
    return map;
}

void BM_MapFrame(benchmark::State& state)
{
    auto map = readyMap();
    QImage target(map->size(), QImage::Format_ARGB32_Premultiplied);
    map->render(&target);
    for (auto _ : state) {
        map->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_MapPanStep(benchmark::State& state)
{
    auto map = readyMap();
    QImage target(map->size(), QImage::Format_ARGB32_Premultiplied);
    map->render(&target);
    QPointF at(640, 360);
    // The drag opens with one press in the middle of the view and is never released, so each later
    // move continues it.
    QMouseEvent press(QEvent::MouseButtonPress, at, map->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(map.get(), &press);
    // Twenty steps of 6 px go right and the next twenty go back, so x runs from 640 to 760 and
    // returns.
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so the view keeps over the cached tiles.
        at += QPointF((step++ / 20) % 2 == 0 ? 6 : -6, 0);
        // Qt's convention for a move: no button caused the event, while the held left button is
        // listed in the state.
        QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(map.get(), &move);
        map->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

} // namespace

BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPanStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to be set before the application object, which loads the platform plugin as it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
