/*
 * Turns a widget into PNG bytes in one coroutine: it waits at a process-wide gate, checks the
 * context and the application's state, dresses the widget, waits for its pictures and paints it. A
 * failure at any step leaves as an exception, and a scope guard passes the gate on either way. The
 * helper functions each do one step and share nothing between renders but the gate.
 */
#include "widgets/maps/widget_marker_renderer.h"

#include "foundation/argument_error.h"
#include "foundation/async_lock.h"
#include "foundation/state_error.h"
#include "widgets/maps/marker_image_load_exception.h"
#include "widgets/maps/marker_render_skipped_exception.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <vector>

namespace zentavo {

namespace {

AsyncLock& serialGate()
{
    // One lock for all renderer instances, created at first use; a lock per instance would let two
    // renderers overlap.
    static AsyncLock gate;
    return gate;
}

bool positiveAndFinite(double value)
{
    return std::isfinite(value) && value > 0;
}

double pixelRatioFor(QWidget* context)
{
    if (context != nullptr)
        return context->devicePixelRatioF();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without a context the primary screen decides, then a lone screen. Several screens with no
    // primary leave the ratio ambiguous, so that case throws.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary->devicePixelRatio();
    if (screens.size() == 1)
        return screens.first()->devicePixelRatio();
    if (screens.size() > 1)
        throw StateError(QStringLiteral("A context must be passed to resolve the screen to draw for."));
    throw StateError(QStringLiteral("No screen is available; create the application's screens first."));
}

// Gives the element the looks it would have inside the context, at exactly the logical size.
void dressLike(QWidget& element, QWidget* context, QSize size)
{
    const QWidget* source = context;
    element.setFont(source != nullptr ? source->font() : QApplication::font());
    element.setPalette(source != nullptr ? source->palette() : QApplication::palette());
    element.setLocale(source != nullptr ? source->locale() : QLocale());
    element.setLayoutDirection(source != nullptr ? source->layoutDirection() : Qt::LeftToRight);
    element.setFixedSize(size);
    // Lets drawToPng call show(), which polishes and lays out the widget, without a window
    // appearing.
    element.setAttribute(Qt::WA_DontShowOnScreen);
}

QCoro::Task<void> loadAll(QList<MarkerImageDependency> dependencies)
{
    // All start at once (tasks run eagerly); the first failure in request order fails the wait.
    std::vector<QCoro::Task<Outcome<void>>> loads;
    loads.reserve(static_cast<std::size_t>(dependencies.size()));
    for (const MarkerImageDependency& dependency : dependencies)
        loads.push_back(dependency.load());
    // Waiting in request order means that a failure of the second picture is reported only after
    // the first has finished.
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const Outcome<void> loaded = co_await std::move(loads[i]);
        if (!loaded)
            throw MarkerImageLoadException(dependencies.at(static_cast<qsizetype>(i)).source, loaded.error());
    }
}

QByteArray drawToPng(QWidget& element, QSize logical, double ratio)
{
    element.show();
    // Rounding up keeps the last partial pixel: 33 logical pixels at ratio 1.5 make 49.5, so the
    // image gets 50.
    const QSize physical(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio));
    QImage image(physical, QImage::Format_ARGB32_Premultiplied);
    // Set before rendering so the widget paints in logical coordinates; otherwise at ratio 2 it
    // would fill only a quarter of the image.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Leaving out the window background flag keeps the transparent fill visible around the
    // children and the widget's own painting.
    element.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    element.hide();
    QByteArray png;
    QBuffer buffer(&png);
    // Empty bytes signal failure, which the caller turns into a StateError.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace

// An empty function is replaced by Qt's own state here, so the render can call the source without
// checking it.
WidgetMarkerRenderer::WidgetMarkerRenderer(ApplicationStateSource applicationState)
    : applicationState_(applicationState
            ? std::move(applicationState)
            : ApplicationStateSource(
                []() -> std::optional<Qt::ApplicationState> { return QGuiApplication::applicationState(); }))
{
}

bool WidgetMarkerRenderer::isRendering()
{
    return serialGate().isLocked();
}

QCoro::Task<MarkerIcon> WidgetMarkerRenderer::toBitmapDescriptor(std::unique_ptr<QWidget> element,
    QWidget* context, QSizeF logicalSize, QList<MarkerImageDependency> imageDependencies) const
{
    // Noted before the wait, because afterwards a null pointer could mean either that no context
    // was given or that it was destroyed meanwhile.
    const bool hadContext = context != nullptr;
    const QPointer<QWidget> watchedContext(context);
    // Copied before the first suspension, so the rest of the coroutine never reads the renderer,
    // which may be gone by then.
    const ApplicationStateSource applicationState = applicationState_;
    // Held until this render has ended, however it ends, and is handed on only on the next
    // turn of the event loop, so the caller hears of this render before the next one runs.
    auto turn = std::make_shared<AsyncLock::Guard>(co_await serialGate().lock());
    // The queued call holds its own share of the guard, which keeps the gate locked after this
    // coroutine's frame is gone.
    const auto handOnLater = qScopeGuard([turn] {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [turn] { turn->release(); }, Qt::QueuedConnection);
    });

    if (hadContext && watchedContext.isNull())
        throw StateError(QStringLiteral("The calling widget is no longer mounted."));
    // Asked when the turn comes, not when the render was requested. An unknown state counts as
    // permission to draw.
    if (const std::optional<Qt::ApplicationState> state = applicationState();
        state && *state != Qt::ApplicationActive)
        throw MarkerRenderSkippedException();
    const double ratio = pixelRatioFor(watchedContext.data());
    if (!positiveAndFinite(logicalSize.width()) || !positiveAndFinite(logicalSize.height()))
        throw ArgumentError(
            QStringLiteral("logicalSize"), QStringLiteral("width and height must be positive and finite."));
    if (!positiveAndFinite(ratio))
        throw ArgumentError(QStringLiteral("pixelRatio"), QStringLiteral("must be positive and finite."));

    // Widgets take whole sizes: a width of 24.5 is laid out as 25, while the returned icon still
    // reports 24.5.
    const QSize size(qCeil(logicalSize.width()), qCeil(logicalSize.height()));
    // The context is last read here, so it may disappear while the pictures load without harming
    // the render.
    dressLike(*element, watchedContext.data(), size);
    if (!imageDependencies.isEmpty())
        co_await loadAll(std::move(imageDependencies));

    const QByteArray png = drawToPng(*element, size, ratio);
    element.reset();
    if (png.isEmpty())
        throw StateError(QStringLiteral("Converting the widget to marker image bytes failed."));
    co_return MarkerIcon { png, logicalSize.width(), logicalSize.height(), ratio };
}

} // namespace zentavo
