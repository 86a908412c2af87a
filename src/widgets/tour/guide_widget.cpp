/*
 * Listens to the tour's current step and reacts when the step carries this widget's key. A step
 * that the user performs is passed on; for others tryShow() measures the element and the window
 * and puts up a GuideOverlay, with a periodic timer trying again while either has no usable size.
 * The layer is tracked through a QPointer, which turns null once the layer is deleted.
 */
#include "widgets/tour/guide_widget.h"

#include "foundation/clock_source.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/tour/guide_data_holder.h"
#include "widgets/tour/guide_overlay.h"

#include <QDebug>
#include <QVBoxLayout>

#include <exception>

namespace zentavo {

GuideWidget::GuideWidget(QString guideKey, QWidget* child, GuideDataHolder& holder, QWidget* parent)
    : QWidget(parent)
    , guideKey_(std::move(guideKey))
    , holder_(holder)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    listener_ = holder_.currentStep().listen(
        this, [this](const std::optional<GuideEntity>& step) { onShowGuide(step); });
}

GuideWidget::~GuideWidget()
{
    // A step on screen stays until one of its buttons is used.
    holder_.currentStep().removeListener(listener_);
    retry_.cancel();
}

void GuideWidget::onShowGuide(const std::optional<GuideEntity>& step)
{
    if (!step || step->key() != guideKey_)
        return;
    if (step->action() == GuideAction::doAction) {
        // Queued, so that the tour moves on after the current notification has finished and not
        // from within it. The step is copied because the reference may be gone by then, and the
        // call is dropped if this widget is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, entity = *step] { triggerNext(entity); }, Qt::QueuedConnection);
        return;
    }
    if (tryShow(*step))
        return;
    retry_.cancel();
    ticks_ = 0;
    retry_ = ClockSource::periodic(retryMs, this, [this, entity = *step] {
        // The eleventh tick stops the timer but still makes its own attempt below, so the last try
        // comes about 2.2 seconds after the first.
        if (++ticks_ > maxRetries - 1)
            retry_.cancel();
        if (tryShow(entity))
            retry_.cancel();
    });
}

bool GuideWidget::tryShow(const GuideEntity& step)
{
    const std::optional<QRectF> rect = getRectFromKey();
    const std::optional<QSizeF> screen = screenSize();
    if (!rect || rect->right() == 0 || !screen)
        return false;
    showOverlay(step, *rect, *screen);
    return true;
}

std::optional<QRectF> GuideWidget::getRectFromKey() const
{
    try {
        if (!isVisible() || width() <= 0 || height() <= 0)
            return std::nullopt;
        return QRectF(mapTo(window(), QPoint(0, 0)), size());
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("Class: GuideWidget. Error: ")
                + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

std::optional<QSizeF> GuideWidget::screenSize() const
{
    const QWidget* top = window();
    if (!top || !top->isVisible() || top->size().isEmpty())
        return std::nullopt;
    return QSizeF(top->size());
}

GuideOverlay* GuideWidget::overlay() const
{
    return overlay_;
}

double GuideWidget::maybeScroll(const QRectF& rect, const QSizeF& screen)
{
    const double bottom = rect.top() + rect.height();
    // A target ending at 950 in a window 800 high gives 170, which brings its bottom to 780, 20
    // above the edge. One ending exactly at 800 gives 0.
    return bottom > screen.height() ? bottom - screen.height() + 20 : 0;
}

void GuideWidget::showOverlay(const GuideEntity& step, const QRectF& rect, const QSizeF& screen)
{
    OverlayHost* host = OverlayHost::ensure(window());
    if (!host)
        return;
    auto* layer = new GuideOverlay(step, rect, maybeScroll(rect, screen), screen.toSize(), holder_);
    overlay_ = layer;
    host->add(layer, OverlayHost::Layer::Floating);
}

void GuideWidget::triggerNext(const GuideEntity& step)
{
    // When the layer for this very step is up, the move goes through it, so that the layer comes
    // down as well. Otherwise the holder is told directly.
    if (overlay_ && overlay_->step() == step) {
        overlay_->triggerNext();
        return;
    }
    holder_.next(step);
}

void GuideWidget::triggerPrev(const GuideEntity& step)
{
    if (overlay_ && overlay_->step() == step) {
        overlay_->triggerPrev();
        return;
    }
    holder_.prev(step);
}

void GuideWidget::triggerClose()
{
    if (overlay_)
        overlay_->triggerClose();
}

} // namespace zentavo

#include "moc_guide_widget.cpp"
