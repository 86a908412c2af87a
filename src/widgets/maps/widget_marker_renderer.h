#pragma once

#include "widgets/maps/marker_icon.h"
#include "widgets/maps/marker_image_dependency.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zentavo {

// Draws a widget off-screen into a map-marker picture at the device pixel ratio. Renders run
// strictly one after another in the order requested, process-wide; a failed one frees the
// way for the next. Only the widget's own painting is captured: the background stays
// transparent. UI thread only.
class WidgetMarkerRenderer {
public:
    // The application's lifecycle state, when known; Qt's own by default.
    using ApplicationStateSource = std::function<std::optional<Qt::ApplicationState>()>;

    explicit WidgetMarkerRenderer(ApplicationStateSource applicationState = {});

    // Draws `element` (taken over and deleted afterwards) at `logicalSize` with the font,
    // palette, locale and direction of `context` (the calling widget; nullptr takes the
    // primary screen and the application's). Pictures in `imageDependencies` load first.
    // Fails with StateError (context gone, no screen, no bytes), MarkerRenderSkippedException
    // (not in the foreground), ArgumentError ("logicalSize", "pixelRatio") or
    // MarkerImageLoadException.
    [[nodiscard]] QCoro::Task<MarkerIcon> toBitmapDescriptor(std::unique_ptr<QWidget> element,
        QWidget* context, QSizeF logicalSize, QList<MarkerImageDependency> imageDependencies = {}) const;

    // Whether a render holds the serial gate now.
    static bool isRendering();

private:
    ApplicationStateSource applicationState_;
};

} // namespace zentavo
