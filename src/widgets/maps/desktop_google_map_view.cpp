/*
 * Draws a map from a camera, which is a projected centre and a zoom. Tiles and lines are painted,
 * while markers, buttons and the loading and error views are child widgets. Input changes the
 * camera and ends in cameraChanged(), which moves the markers and asks for a repaint. The tile
 * source's state decides what is shown, and ready_ holds back fitting, painting and input until
 * the source is ready and the widget is visible with a size. framed_ records that the camera still
 * stands where updateCamera() put it.
 */
#include "widgets/maps/desktop_google_map_view.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/map_bounds_calculator.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/maps/web_mercator.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace zentavo {

namespace {
// A press that moves less than this is a tap.
constexpr double mapTapSlop = 4;
// Fling: the speed (pixels a millisecond) below which it stops, and its decay a frame.
constexpr double flingStopSpeed = 0.02;
constexpr double flingDecay = 0.9;
constexpr double maxFlingSpeed = 2.5;
constexpr qint64 frameMs = 16;

// Holds one marker's view at the marker's size; passes taps to the marker's callback.
class MarkerHolder : public QWidget {
public:
    MarkerHolder(const DesktopMapMarker& marker, QWidget* parent)
        : QWidget(parent)
        , onTap_(marker.onTap)
    {
        setObjectName(QStringLiteral("map_marker_") + marker.id);
        // Rounded up so that a fractional size is not cut: 30.2 becomes 31.
        resize(int(std::ceil(marker.width)), int(std::ceil(marker.height)));
        if (marker.view) {
            if (QWidget* view = marker.view(this)) {
                view->setParent(this);
                view->resize(size());
                view->move(0, 0);
                // Lets presses through to the holder, which runs the callback. Without a callback
                // the view keeps its own input.
                if (onTap_)
                    view->setAttribute(Qt::WA_TransparentForMouseEvents);
                view->show();
            }
        }
        if (onTap_)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepting the press keeps it from the map. Without a callback the press is passed on, so
        // a drag can start on the marker.
        if (onTap_)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the marker runs no callback, so a press can be called off by moving
        // away.
        if (onTap_ && rect().contains(event->position().toPoint())) {
            event->accept();
            // The callback may replace the markers, and this holder with them.
            const std::function<void()> tap = onTap_;
            tap();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

bool differs(double a, double b)
{
    // NaN counts as different even from NaN; other values are compared exactly.
    return std::isnan(a) || std::isnan(b) || a != b;
}
} // namespace

// The tile source is moved out of `params_`, while the start centre and zoom stay there for
// sourceStateChanged() to return to.
DesktopGoogleMapView::DesktopGoogleMapView(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , source_(std::move(params_.tileSource))
    , centre_(WebMercator::project(params_.center))
    , zoom_(params_.zoom)
{
    setObjectName(QStringLiteral("DesktopGoogleMapView"));
    setMouseTracking(false);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMinimumSize(80, 80);

    attribution_ = new PlainLabel(this);
    attribution_->setObjectName(QStringLiteral("map_attribution"));
    KitTextStyle::regular(10, KitPalette::color(KitPalette::darkText)).applyTo(attribution_);
    // The label fills itself with its palette's Window colour, so the half-clear white set below
    // becomes its ground.
    attribution_->setAutoFillBackground(true);
    QPalette ground = attribution_->palette();
    QColor halfWhite = KitPalette::color(KitPalette::white);
    halfWhite.setAlphaF(0.5);
    ground.setColor(QPalette::Window, halfWhite);
    attribution_->setPalette(ground);
    attribution_->setContentsMargins(4, 1, 4, 1);

    myLocation_ = new QToolButton(this);
    myLocation_->setObjectName(QStringLiteral("map_my_location"));
    myLocation_->setCursor(Qt::PointingHandCursor);
    myLocation_->setFixedSize(buttonSize, buttonSize);
    myLocation_->setIcon(
        MaterialIconFont::icon(MaterialGlyph::myLocation, KitPalette::color(KitPalette::darkText), 22));
    myLocation_->setIconSize(QSize(22, 22));
    myLocation_->setStyleSheet(
        QStringLiteral("QToolButton { background: white; border: none; border-radius: %1px; }"
                       "QToolButton:hover { background: #F3F4F6; }")
            .arg(buttonSize / 2));
    auto* shadow = new QGraphicsDropShadowEffect(myLocation_);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    myLocation_->setGraphicsEffect(shadow);
    // A click frames the markers again through updateCamera().
    connect(myLocation_, &QToolButton::clicked, this, [this] { updateCamera(); });

    spinner_ = new QWidget(this);
    spinner_->setObjectName(QStringLiteral("map_spinner"));
    auto* spinnerColumn = new QVBoxLayout(spinner_);
    spinnerColumn->addWidget(
        new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), 50, spinner_), 0, Qt::AlignCenter);

    errorView_ = new QWidget(this);
    errorView_->setObjectName(QStringLiteral("map_error"));
    errorView_->setAutoFillBackground(true);
    auto* errorColumn = new QVBoxLayout(errorView_);
    errorColumn->addStretch(1);
    errorColumn->addWidget(MaterialIconFont::label(MaterialGlyph::map,
                               KitPalette::color(KitPalette::toolkitGrey), 32, errorView_),
        0, Qt::AlignCenter);
    auto* failed = new PlainLabel(
        LocKey(QStringLiteral("family_map_view"), QStringLiteral("map_failed_to_load")).text(), errorView_);
    failed->setObjectName(QStringLiteral("map_failed_to_load"));
    failed->setAlignment(Qt::AlignCenter);
    failed->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::labelGrey)).applyTo(failed);
    errorColumn->addWidget(failed);
    const LocKey retry(QStringLiteral("page_qr_code"), QStringLiteral("retry_btn"));
    errorColumn->addWidget(new ProgressButton(ProgressButton::Params {
                               .id = retry.joinedKey(),
                               .onPressed =
                                   [this] {
                                       if (source_)
                                           source_->load();
                                   },
                               .styles = ButtonStyles::TERTIARY(),
                               .text = retry.text(),
                           }),
        0, Qt::AlignCenter);
    errorColumn->addStretch(1);

    if (source_) {
        // The source is held by a smart pointer, so it must not have a QObject parent that would
        // delete it as well.
        source_->setParent(nullptr);
        connect(source_.get(), &MapTileSource::stateChanged, this, &DesktopGoogleMapView::sourceStateChanged);
        connect(source_.get(), &MapTileSource::tileLoaded, this, &DesktopGoogleMapView::tileArrived);
        source_->load();
    }
    // Called by hand to set up the child views even if load() sent no signal. Having no source
    // counts as failed.
    sourceStateChanged(source_ ? source_->state() : MapTileSource::State::failed);
}

DesktopGoogleMapView::~DesktopGoogleMapView()
{
    // QObject drops its connections only after this class's members are gone, so they are cut
    // here, before a late signal could reach a slot that uses those members.
    if (source_)
        source_->disconnect(this);
}

// Markers are matched by id, so a new order alone is no change, and neither is a new size, view or
// callback.
bool DesktopGoogleMapView::markerPositionsChanged(
    const QList<DesktopMapMarker>& before, const QList<DesktopMapMarker>& after)
{
    if (before.size() != after.size())
        return true;
    for (const DesktopMapMarker& marker : after) {
        const auto old = std::find_if(before.begin(), before.end(),
            [&marker](const DesktopMapMarker& candidate) { return candidate.id == marker.id; });
        if (old == before.end())
            return true;
        if (differs(old->latitude, marker.latitude) || differs(old->longitude, marker.longitude))
            return true;
    }
    return false;
}

void DesktopGoogleMapView::setMarkers(QList<DesktopMapMarker> markers)
{
    // Worked out before the old list is overwritten below.
    const bool moved = markerPositionsChanged(markers_, markers);
    markers_ = std::move(markers);
    // Done even when nothing moved, since the new markers may bring other views or callbacks.
    rebuildMarkerViews();
    if (moved && params_.fitOnMarkerChange)
        updateCamera();
}

void DesktopGoogleMapView::setPolylines(QList<DesktopMapPolyline> polylines)
{
    polylines_ = std::move(polylines);
    // paintPolylines() checks its kept layer for zoom, pixel ratio, size and place but not for the
    // lines themselves, so new lines have to drop it.
    lineLayer_ = QImage();
    update();
}

MapLatLng DesktopGoogleMapView::cameraCenter() const
{
    return WebMercator::unproject(centre_);
}

void DesktopGoogleMapView::moveCamera(const MapLatLng& center, double zoom)
{
    // From here on a resize keeps this camera instead of fitting the markers again.
    framed_ = false;
    centre_ = WebMercator::project(center);
    zoom_ = std::max(0.0, zoom);
    cameraChanged();
}

void DesktopGoogleMapView::updateCamera()
{
    // The fit needs the widget's size. becomeReadyWhenPossible() calls this again once the map is
    // ready.
    if (!ready_)
        return;
    QList<MapLatLng> positions;
    positions.reserve(markers_.size());
    for (const DesktopMapMarker& marker : markers_)
        positions.append(MapLatLng { marker.latitude, marker.longitude });
    const MapCameraFit fit = MapBoundsCalculator::calculate(positions);
    // One kind of result brings its own target and zoom, the other an area that is fitted to the
    // widget with padding. With neither, the camera stays and no signal is sent.
    if (const auto* point = std::get_if<MapCameraFitPoint>(&fit)) {
        centre_ = WebMercator::project(point->target);
        zoom_ = point->zoom;
    } else if (const auto* bounds = std::get_if<MapCameraFitBounds>(&fit)) {
        const WebMercator::Camera camera
            = WebMercator::fit(bounds->southWest, bounds->northEast, QSizeF(size()), fitPadding);
        centre_ = camera.centre;
        zoom_ = camera.zoom;
    } else {
        return;
    }
    // Otherwise the next step of a running glide would push the camera off the new framing.
    fling_.cancel();
    framed_ = true;
    cameraChanged();
    Q_EMIT cameraFitted();
}

QPointF DesktopGoogleMapView::screenPoint(const MapLatLng& position) const
{
    // The distance from the centre in world units, scaled to pixels and counted from the widget's
    // middle: in an 800 by 600 map the camera's centre lands at (400, 300). positionAt() is the
    // inverse.
    return (WebMercator::project(position) - centre_) * WebMercator::scale(zoom_)
        + QPointF(width() / 2.0, height() / 2.0);
}

MapLatLng DesktopGoogleMapView::positionAt(const QPointF& point) const
{
    return WebMercator::unproject(
        centre_ + (point - QPointF(width() / 2.0, height() / 2.0)) / WebMercator::scale(zoom_));
}

QWidget* DesktopGoogleMapView::markerWidget(const QString& id) const
{
    // A marker and its view share one index in the two lists. Both lengths are checked because
    // setMarkers() replaces the markers before the views.
    for (int i = 0; i < markers_.size() && i < markerViews_.size(); ++i)
        if (markers_.at(i).id == id)
            return markerViews_.at(i);
    return nullptr;
}

void DesktopGoogleMapView::sourceStateChanged(MapTileSource::State state)
{
    spinner_->setVisible(state == MapTileSource::State::loading);
    errorView_->setVisible(state == MapTileSource::State::failed);
    const bool drawable = state == MapTileSource::State::ready;
    myLocation_->setVisible(drawable);
    const QString credit = source_ ? source_->attribution() : QString();
    attribution_->setText(credit);
    attribution_->setVisible(drawable && !credit.isEmpty());
    if (!drawable) {
        // A renewed session draws the map again from its start, and is framed again once
        // ready.
        ready_ = false;
        // The two are cleared together: a key left in `requested_` without its image would not be
        // fetched again.
        cache_.clear();
        requested_.clear();
        // Before the first drawing a camera set through moveCamera() is kept; later the camera
        // goes back to its start values.
        if (everDrawn_) {
            centre_ = WebMercator::project(params_.center);
            zoom_ = params_.zoom;
        }
    }
    // Comes after the credit text is set, because the label is sized to its text.
    placeChrome();
    becomeReadyWhenPossible();
    update();
}

void DesktopGoogleMapView::becomeReadyWhenPossible()
{
    // The last missing condition may come with a source state, a show or a resize, so all three
    // handlers call this. The first test keeps a ready map from being framed again here.
    if (ready_ || !source_ || source_->state() != MapTileSource::State::ready || !isVisible() || width() <= 0
        || height() <= 0)
        return;
    // Set before updateCamera(), which returns at once while this is false.
    ready_ = true;
    everDrawn_ = true;
    updateCamera();
    // Needed on its own because updateCamera() may find nothing to fit and leave the markers
    // unplaced.
    placeMarkers();
}

void DesktopGoogleMapView::tileArrived(const MapTileKey& key, const QImage& image)
{
    // The arrival time is the start of the tile's fade-in.
    cache_.insert(key, image, ClockSource::instance().nowMs());
    update();
}

void DesktopGoogleMapView::rebuildMarkerViews()
{
    // The old views leave the map at once but are deleted later, because a tap still running in
    // one of them may have led here.
    for (QWidget* view : std::as_const(markerViews_)) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
    markerViews_.clear();
    // Added in the order of `markers_`, which the lookups by index rely on.
    for (const DesktopMapMarker& marker : std::as_const(markers_))
        markerViews_.append(new MarkerHolder(marker, this));
    placeMarkers();
}

void DesktopGoogleMapView::placeMarkers()
{
    const bool drawable = source_ && source_->state() == MapTileSource::State::ready;
    for (int i = 0; i < markerViews_.size(); ++i) {
        const DesktopMapMarker& marker = markers_.at(i);
        QWidget* view = markerViews_.at(i);
        const QPointF at = screenPoint(MapLatLng { marker.latitude, marker.longitude });
        // A position that gives no finite screen point hides its marker.
        const bool valid = std::isfinite(at.x()) && std::isfinite(at.y());
        double left = at.x() - marker.width / 2;
        double top = at.y() - marker.height / 2;
        // A 40 by 50 marker at point (200, 100) normally has its top left at (180, 75), centred on
        // the point. With AlignTop set it moves up to (180, 50), so its bottom edge stands on the
        // point.
        if ((marker.alignment & Qt::AlignTop) != 0)
            top = at.y() - marker.height;
        view->move(int(std::lround(left)), int(std::lround(top)));
        view->setVisible(drawable && valid);
    }
    // Newly made markers lie above their older siblings, so the buttons and covers have to be
    // raised again.
    placeChrome();
}

void DesktopGoogleMapView::placeChrome()
{
    spinner_->setGeometry(rect());
    errorView_->setGeometry(rect());
    // Sized first, because the next line needs its height to set it on the bottom edge.
    attribution_->adjustSize();
    attribution_->move(0, height() - attribution_->height());
    myLocation_->move(width() - buttonMargin - buttonSize, height() - buttonMargin - buttonSize);
    // The last one raised is on top: the error view, then the spinner, the button and the credit.
    attribution_->raise();
    myLocation_->raise();
    spinner_->raise();
    errorView_->raise();
}

void DesktopGoogleMapView::cameraChanged()
{
    // Markers are widgets and must be moved, while tiles and lines take the new camera when
    // painted.
    placeMarkers();
    update();
}

void DesktopGoogleMapView::zoomAbout(const QPointF& point, double newZoom)
{
    newZoom = std::clamp(newZoom, 0.0, 22.0);
    framed_ = false;
    // Read before `zoom_` changes, because positionAt() uses the present zoom.
    const MapLatLng anchor = positionAt(point);
    zoom_ = newZoom;
    // Keep the position under the pointer where it was.
    const QPointF anchorWorld = WebMercator::project(anchor);
    // Solves screenPoint() for the centre. With a point 100 pixels right of the middle and the
    // scale going from 1 to 2, the centre moves 50 world units to the right.
    centre_ = anchorWorld - (point - QPointF(width() / 2.0, height() / 2.0)) / WebMercator::scale(zoom_);
    cameraChanged();
}

void DesktopGoogleMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ready_ && framed_) {
        // The layout gives the map its size after it was first shown: a framing nobody has
        // moved away from yet follows the new size.
        updateCamera();
    }
    becomeReadyWhenPossible();
    // Marker places are counted from the widget's middle, so they shift with the size even if the
    // camera does not.
    placeMarkers();
}

void DesktopGoogleMapView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    becomeReadyWhenPossible();
}

void DesktopGoogleMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // This ground shows while the map is not ready, and under tiles that are missing or still
    // fading in.
    painter.fillRect(rect(), KitPalette::color(KitPalette::mapGround));
    if (!ready_)
        return;
    paintTiles(painter);
    paintPolylines(painter);
}

void DesktopGoogleMapView::paintTiles(QPainter& painter)
{
    const QList<MapTileKey> tiles = WebMercator::tilesCovering(centre_, zoom_, QSizeF(size()));
    if (tiles.isEmpty())
        return;
    const int level = tiles.first().zoom;
    // Stretches tiles from the level they were made for to the camera's zoom, which may lie
    // between levels.
    const double tilePixels = WebMercator::tileSize * WebMercator::scale(zoom_ - level);
    const QPointF topLeftWorld = centre_ - QPointF(width() / 2.0, height() / 2.0) / WebMercator::scale(zoom_);
    // Which column of the unwrapped world each tile stands in.
    const double firstColumn
        = std::floor(topLeftWorld.x() * WebMercator::scale(level) / WebMercator::tileSize);
    const qint64 now = ClockSource::instance().nowMs();
    bool fading = false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int previousY = -1;
    double column = firstColumn;
    for (const MapTileKey& key : tiles) {
        // A new key.y starts a new row. The column is counted here instead of read from the key,
        // so the tiles have to come row by row, from left to right and without gaps.
        if (key.y != previousY) {
            previousY = key.y;
            column = firstColumn;
        }
        const QPointF origin((column * WebMercator::tileSize / WebMercator::scale(level) - topLeftWorld.x())
                * WebMercator::scale(zoom_),
            (key.y * WebMercator::tileSize / WebMercator::scale(level) - topLeftWorld.y())
                * WebMercator::scale(zoom_));
        column += 1;
        const MapTileCache::Entry* entry = cache_.find(key);
        if (!entry) {
            // Each key is asked for once until the set is cleared, however often the map is
            // painted meanwhile. The second lookup catches an image that arrived during fetch()
            // itself.
            if (!requested_.contains(key)) {
                requested_.insert(key);
                source_->fetch(key);
                entry = cache_.find(key);
            }
            if (!entry)
                continue;
        }
        // Grows from 0 at arrival to 1 after fadeInMs.
        const double opacity = std::clamp(double(now - entry->arrivedMs) / fadeInMs, 0.0, 1.0);
        if (opacity < 1)
            fading = true;
        painter.setOpacity(opacity);
        // One pixel more hides the seams between enlarged tiles.
        painter.drawImage(QRectF(origin, QSizeF(tilePixels + 0.5, tilePixels + 0.5)), entry->image);
    }
    // The lines are painted next with the same painter and must not take over the last tile's
    // opacity.
    painter.setOpacity(1);
    // Each paint with a fading tile books one more paint, and the check avoids a second timer. The
    // chain ends by itself when no painted tile is fading.
    if (fading && !fadeRepaint_.isActive())
        fadeRepaint_ = ClockSource::singleShot(frameMs, this, [this] { update(); });
}

void DesktopGoogleMapView::paintPolylines(QPainter& painter)
{
    if (polylines_.isEmpty())
        return;
    // A pan moves the layer instead of laying out thousands of dashes on every step.
    const double scale = WebMercator::scale(zoom_);
    const QPointF viewOrigin = centre_ - QPointF(width() / 2.0, height() / 2.0) / scale;
    // Where the kept layer's top left corner now lies in the view. Right after drawing it is minus
    // the margin on both axes; a drag of 30 pixels to the right adds 30 to x.
    const QPointF at = ((lineLayerOrigin_ - viewOrigin) * scale);
    const QPoint offset(qRound(at.x()), qRound(at.y()));
    const qreal ratio = devicePixelRatioF();
    const QSize layerSize = size() + QSize(2 * lineLayerMargin, 2 * lineLayerMargin);
    // The layer is used again while zoom, pixel ratio and size are the same and it still covers
    // the whole view, so a pan redraws it only after using up the margin.
    const bool covers = !lineLayer_.isNull() && lineLayerZoom_ == zoom_
        && lineLayer_.devicePixelRatio() == ratio && lineLayer_.deviceIndependentSize() == QSizeF(layerSize)
        && QRect(offset, layerSize).contains(rect());
    if (!covers) {
        // Made in device pixels to stay sharp on scaled screens; with the ratio set, drawing goes
        // on in logical units.
        lineLayer_ = QImage(layerSize * ratio, QImage::Format_ARGB32_Premultiplied);
        lineLayer_.setDevicePixelRatio(ratio);
        lineLayer_.fill(Qt::transparent);
        QPainter layer(&lineLayer_);
        // Lets drawPolylines() use the view's own coordinates, with the margin at negative ones.
        layer.translate(lineLayerMargin, lineLayerMargin);
        drawPolylines(layer,
            QRectF(-lineLayerMargin, -lineLayerMargin, width() + 2.0 * lineLayerMargin,
                height() + 2.0 * lineLayerMargin));
        layer.end();
        lineLayerZoom_ = zoom_;
        lineLayerOrigin_ = viewOrigin - QPointF(lineLayerMargin, lineLayerMargin) / scale;
        painter.drawImage(QPoint(-lineLayerMargin, -lineLayerMargin), lineLayer_);
        return;
    }
    // Only the part in view is blended.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), lineLayer_,
        QRectF(QPointF(-offset) * ratio, QSizeF(size()) * ratio));
}

void DesktopGoogleMapView::drawPolylines(QPainter& painter, const QRectF& area) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra 50 pixels keep dashes near the edge, whose width or round ends may reach into the
    // area.
    const QRectF visible = area.adjusted(-50, -50, 50, 50);
    for (const DesktopMapPolyline& line : std::as_const(polylines_)) {
        if (line.points.size() < 2)
            continue;
        QPolygonF screen;
        screen.reserve(line.points.size());
        // The length of the whole line on screen chooses the dash pattern, so the parts out of
        // view are measured too.
        double length = 0;
        for (const MapLatLng& point : line.points) {
            const QPointF at = screenPoint(point);
            if (!screen.isEmpty())
                length += QLineF(screen.constLast(), at).length();
            screen.append(at);
        }
        if (!screen.boundingRect().intersects(visible))
            continue;
        // The dashes are laid out here and drawn as short lines: Qt's own dashing of a long
        // antialiased line with round ends takes many times longer.
        const auto [dash, gap] = WebMercator::dashPattern(length);
        QList<QLineF> dashes;
        double phase = 0; // distance into the current dash-and-gap repeat
        for (qsizetype k = 1; k < screen.size(); ++k) {
            const QPointF from = screen.at(k - 1);
            const QPointF to = screen.at(k);
            const double span = QLineF(from, to).length();
            // Widened by 1 because a level or upright segment has a rectangle without height or
            // width, which intersects() would treat as empty.
            if (!QRectF(from, to).normalized().adjusted(-1, -1, 1, 1).intersects(visible)) {
                // Off screen: only the pattern's place moves on.
                phase = std::fmod(phase + span, dash + gap);
                continue;
            }
            double at = 0;
            // Walks the segment in pieces that end where a dash, a gap or the segment ends. With
            // dash 10, gap 6, phase 8 and span 12 it draws 2, skips 6 and draws 4, leaving phase 4
            // so that the next segment carries the dash on round the corner.
            while (at < span) {
                const double inRepeat = phase < dash ? dash - phase : dash + gap - phase;
                const double step = std::min(inRepeat, span - at);
                if (phase < dash) {
                    const QPointF a = from + (to - from) * (at / span);
                    const QPointF b = from + (to - from) * ((at + step) / span);
                    if (visible.contains(a) || visible.contains(b))
                        dashes.append(QLineF(a, b));
                }
                at += step;
                phase += step;
                // The small allowance absorbs rounding, which could otherwise leave the phase just
                // short of a full repeat and the next step almost zero.
                if (phase >= dash + gap - 1e-9)
                    phase = 0;
            }
        }
        painter.setPen(
            QPen(QColor::fromRgba(line.color), line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLines(dashes);
    }
}

void DesktopGoogleMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ready_) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Pressing on a gliding map stops it.
    fling_.cancel();
    pressedAt_ = event->position();
    lastPoint_ = event->position();
    lastMoveMs_ = ClockSource::instance().nowMs();
    velocity_ = QPointF();
    dragging_ = false;
    event->accept();
}

void DesktopGoogleMapView::mouseMoveEvent(QMouseEvent* event)
{
    // Empty when a marker took the press, so moves passed up from that marker do not pan the map.
    if (!pressedAt_)
        return;
    const QPointF point = event->position();
    // Measured from the press, not from the last move, so a slow drag also gets past the limit.
    if (!dragging_ && QLineF(*pressedAt_, point).length() < mapTapSlop)
        return;
    if (!dragging_) {
        dragging_ = true;
        framed_ = false;
        setCursor(Qt::ClosedHandCursor);
    }
    // The last point is still the press when a drag begins, so the first step makes up the
    // distance held back until then.
    const QPointF delta = point - lastPoint_;
    // The centre moves against the pointer, so the ground follows it: at scale 4 a drag of 20
    // pixels moves the centre by 5 world units.
    centre_ -= delta / WebMercator::scale(zoom_);
    const qint64 now = ClockSource::instance().nowMs();
    // At least 1, so two moves within the same millisecond do not divide by zero.
    const qint64 elapsed = std::max<qint64>(1, now - lastMoveMs_);
    velocity_ = delta / double(elapsed);
    // Moves that arrive in bursts (a remote desktop, a busy loop) would read as a throw across
    // the world.
    const double speed = std::hypot(velocity_.x(), velocity_.y());
    // Both parts shrink by the same factor, which keeps the direction: (3, 4) has speed 5 and
    // becomes (1.5, 2).
    if (speed > maxFlingSpeed)
        velocity_ *= maxFlingSpeed / speed;
    lastMoveMs_ = now;
    lastPoint_ = point;
    cameraChanged();
}

// A press that never became a drag is a tap. A drag goes on as a glide if its last move was under
// 50 ms ago and faster than 0.1 pixels a millisecond, so holding still before letting go leaves
// the map in place.
void DesktopGoogleMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressedAt_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressedAt_.reset();
    unsetCursor();
    if (!dragging_) {
        Q_EMIT tapped();
        return;
    }
    dragging_ = false;
    // A release soon after a quick move keeps the map gliding.
    if (ClockSource::instance().nowMs() - lastMoveMs_ < 50
        && std::hypot(velocity_.x(), velocity_.y()) > flingStopSpeed * 5)
        fling_ = ClockSource::periodic(frameMs, this, [this] { flingStep(); });
}

void DesktopGoogleMapView::flingStep()
{
    velocity_ *= flingDecay;
    if (std::hypot(velocity_.x(), velocity_.y()) < flingStopSpeed) {
        fling_.cancel();
        return;
    }
    // The speed is per millisecond, so it is multiplied by the frame's length: a release at speed
    // 1 first moves the map 0.9 times 16, or 14.4 pixels.
    centre_ -= velocity_ * double(frameMs) / WebMercator::scale(zoom_);
    cameraChanged();
}

// The second press of a double click comes here and is not recorded as a press, so its release
// sends no second tapped(). The first click has already sent one.
void DesktopGoogleMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!ready_ || event->button() != Qt::LeftButton)
        return;
    zoomAbout(event->position(), zoom_ + 1);
}

void DesktopGoogleMapView::wheelEvent(QWheelEvent* event)
{
    if (!ready_)
        return;
    // One notch of a common wheel is 120 units and changes the zoom by half a level; a finer step
    // of 30 changes it by 0.125.
    const double steps = event->angleDelta().y() / 120.0;
    // A purely sideways scroll has no vertical part and leaves the zoom alone.
    if (steps == 0)
        return;
    zoomAbout(event->position(), zoom_ + steps * 0.5);
    event->accept();
}

bool DesktopGoogleMapView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture && ready_) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture gives a relative change of size, and the logarithm turns it into levels:
            // 1 doubles the size and adds one level, -0.5 halves it and takes one away.
            zoomAbout(gesture->position(), zoom_ + std::log2(1 + gesture->value()));
            return true;
        }
    }
    // Other events must go on to the base class, which hands them to the mouse, paint and resize
    // handlers above.
    return QWidget::event(event);
}

} // namespace zentavo

#include "moc_desktop_google_map_view.cpp"
