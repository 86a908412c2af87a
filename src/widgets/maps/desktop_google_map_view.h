#pragma once

#include "foundation/map_lat_lng.h"
#include "foundation/timer_handle.h"
#include "widgets/maps/desktop_map_marker.h"
#include "widgets/maps/desktop_map_polyline.h"
#include "widgets/maps/map_tile_cache.h"
#include "widgets/maps/map_tile_source.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class QToolButton;

namespace zentavo {

class PlainLabel;

// The desktop map: tiles of a tile source in the web-Mercator projection, the given lines
// (dashed, round ends) and markers (views placed at their positions, never rotated) over
// them, a credit for the tiles in the bottom left corner and a round button that frames the
// markers again. It frames the markers by itself when it is first ready and whenever their
// positions change; drag, fling, wheel, double-click and pinch move the camera. A spinner
// shows while the source gets ready, an error view with a retry button when it cannot.
class DesktopGoogleMapView : public QWidget {
    Q_OBJECT

public:
    static constexpr double fitPadding = 40;
    static constexpr qint64 fadeInMs = 100;
    static constexpr int buttonMargin = 12;
    static constexpr int buttonSize = 40;
    // How far the line layer reaches beyond each side of the view, in pixels.
    static constexpr int lineLayerMargin = 256;

    struct Params {
        // Both count only when the map is first drawn.
        MapLatLng center {};
        double zoom = 16;
        std::unique_ptr<MapTileSource> tileSource {};
        // Whether a change of the markers' positions frames them again. The history map keeps
        // the camera while the person looks around (it is framed when drawn and by the button).
        bool fitOnMarkerChange = true;
    };

    explicit DesktopGoogleMapView(Params params, QWidget* parent = nullptr);
    ~DesktopGoogleMapView() override;

    // The markers, in the order drawn (ids unique), and the lines; each call draws them anew.
    void setMarkers(QList<DesktopMapMarker> markers);
    void setPolylines(QList<DesktopMapPolyline> polylines);
    const QList<DesktopMapMarker>& markers() const { return markers_; }

    // Whether the new markers differ in count, hold an id the old do not, or put a marker at
    // another latitude or longitude (a NaN always counts as moved); their views do not count.
    static bool markerPositionsChanged(
        const QList<DesktopMapMarker>& before, const QList<DesktopMapMarker>& after);

    bool isReady() const { return ready_; }
    MapLatLng cameraCenter() const;
    double cameraZoom() const { return zoom_; }
    // The camera moved by hand or by a fit, e.g. from a test.
    void moveCamera(const MapLatLng& center, double zoom);
    // Frames the markers, as the button does.
    void updateCamera();
    // The screen position of a map position, in this view's pixels.
    QPointF screenPoint(const MapLatLng& position) const;
    MapLatLng positionAt(const QPointF& point) const;
    // The view made for the marker of that id, or nullptr.
    QWidget* markerWidget(const QString& id) const;
    MapTileSource* tileSource() const { return source_.get(); }
    const MapTileCache& tileCache() const { return cache_; }

Q_SIGNALS:
    // A tap on the map's ground (not on a marker).
    void tapped();
    // The camera framed the markers (tests follow the fits through it).
    void cameraFitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void sourceStateChanged(MapTileSource::State state);
    void tileArrived(const MapTileKey& key, const QImage& image);
    void becomeReadyWhenPossible();
    void rebuildMarkerViews();
    void placeMarkers();
    void placeChrome();
    void zoomAbout(const QPointF& point, double newZoom);
    void cameraChanged();
    void flingStep();
    void paintTiles(QPainter& painter);
    // The lines over the view: drawn from the line layer, which is drawn again only when the
    // lines, the zoom or the size changed or a pan left its margin.
    void paintPolylines(QPainter& painter);
    // Draws the lines that cross `area` (view coordinates) with `painter`.
    void drawPolylines(QPainter& painter, const QRectF& area) const;

    Params params_;
    std::unique_ptr<MapTileSource> source_;
    MapTileCache cache_;
    QSet<MapTileKey> requested_;
    bool ready_ = false;
    bool everDrawn_ = false;
    // The camera shows the last framing, unmoved by the person since.
    bool framed_ = false;
    // Camera: the centre in world pixels (zoom 0) and the zoom.
    QPointF centre_;
    double zoom_ = 16;

    QList<DesktopMapMarker> markers_;
    QList<DesktopMapPolyline> polylines_;
    // The lines drawn once for the view and a margin around it, at lineLayerZoom_; its top
    // left corner is lineLayerOrigin_ in world coordinates.
    QImage lineLayer_;
    QPointF lineLayerOrigin_;
    double lineLayerZoom_ = -1;
    QList<QWidget*> markerViews_;

    QWidget* spinner_ = nullptr;
    QWidget* errorView_ = nullptr;
    PlainLabel* attribution_ = nullptr;
    QToolButton* myLocation_ = nullptr;

    // Dragging and flinging.
    std::optional<QPointF> pressedAt_;
    QPointF lastPoint_;
    qint64 lastMoveMs_ = 0;
    QPointF velocity_; // screen pixels per millisecond
    bool dragging_ = false;
    TimerHandle fling_;
    TimerHandle fadeRepaint_;
};

} // namespace zentavo
