/*
 * Shows a modal popup by painting a blurred, dimmed picture of the window behind a centred content
 * widget. open() takes that picture once, joins the shared popup stack and listens to it; a notice
 * from the stack runs rerender(), which blurs the kept picture again when the strength differs. A
 * barrier tap, Escape and close() all end in finish(), which leaves the stack, hands over the
 * result and has the widget deleted later.
 */
#include "widgets/overlay/blurred_popup.h"

#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/popup_stack_manager.h"
#include "widgets/overlay/popup_tab_chain.h"

#include <QCoreApplication>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace zentavo {

namespace {
QImage blur(const QImage& source, double radius)
{
    if (source.isNull() || radius <= 0)
        return source;
    QGraphicsScene scene;
    // The scene owns the item and the item owns the effect, so both are deleted when the scene
    // leaves scope.
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(source));
    auto* effect = new QGraphicsBlurEffect;
    effect->setBlurRadius(radius * 2); // a Gaussian sigma of `radius`
    effect->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(effect);
    scene.addItem(item);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(source.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    scene.render(&painter, QRectF(), QRectF(0, 0, source.width(), source.height()));
    return result;
}
// A form's keyboard starts in its first text field, as long as the focus is still where the
// popup put it (on the popup or its content) and so not moved by the person.
void focusFirstField(QWidget* popup, QWidget* content)
{
    // Asks the window, not the application, so the check also works while the window is inactive;
    // with no focus widget at all the field still gets the focus.
    QWidget* focused = popup->window()->focusWidget();
    if (focused && focused != popup && focused != content)
        return;
    if (QWidget* field = PopupTabChain::firstField(popup))
        field->setFocus(Qt::PopupFocusReason);
}
} // namespace

BlurredPopup::BlurredPopup(QWidget* content, Options options)
    : content_(content)
    , options_(options)
{
    setObjectName(QStringLiteral("blurred_popup"));
    setFocusPolicy(Qt::StrongFocus);
    content_->setParent(this);
    content_->installEventFilter(this);
}

BlurredPopup::~BlurredPopup()
{
    // A popup destroyed while open, such as together with its window, still reports an empty
    // result to whoever waits.
    if (!finished_) {
        finished_ = true;
        leaveStack();
        complete(std::nullopt);
        Q_EMIT closed(std::nullopt);
    }
}

void BlurredPopup::leaveStack()
{
    if (!inStack_)
        return;
    inStack_ = false;
    // The listener goes first, so nothing the pop announces can reach this popup.
    PopupStackManager::instance().removeListener(listener_);
    PopupStackManager::instance().pop(id_);
}

void BlurredPopup::complete(std::optional<QVariant> result)
{
    result_->done = true;
    result_->value = std::move(result);
    if (!result_->waiter)
        return;
    // The queued call holds the shared state, not the popup, which may be deleted before the call
    // runs.
    std::shared_ptr<ResultState> state = result_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state] {
            if (const std::coroutine_handle<> waiter = std::exchange(state->waiter, {}))
                waiter.resume();
        },
        Qt::QueuedConnection);
}

void BlurredPopup::open(OverlayHost* host)
{
    host_ = host;
    // Grabbed before the popup is added to the window, or it would appear in its own backdrop.
    below_ = host->window()->grab().toImage();
    id_ = PopupStackManager::instance().push();
    QPointer<BlurredPopup> self(this);
    listener_ = PopupStackManager::instance().addListener([self] {
        if (self && !self->finished_)
            self->rerender();
    });
    inStack_ = true;
    host->add(this, OverlayHost::Layer::Popup);
    rerender();
    content_->setFocus(Qt::PopupFocusReason);
    focusFirstField(this, content_);
}

void BlurredPopup::finish(std::optional<QVariant> result)
{
    if (finished_)
        return;
    // Set before anything else, so a nested finish() or the destructor does not report a second
    // result.
    finished_ = true;
    leaveStack();
    if (host_)
        host_->remove(this);
    hide();
    // Deletion waits for the event loop, so the members and the signal below can still be used.
    deleteLater();
    complete(result);
    Q_EMIT closed(std::move(result));
}

BlurredPopup* BlurredPopup::enclosing(const QWidget* widget)
{
    for (QWidget* w = widget ? const_cast<QWidget*>(widget) : nullptr; w; w = w->parentWidget()) {
        if (auto* popup = qobject_cast<BlurredPopup*>(w))
            return popup;
    }
    return nullptr;
}

bool BlurredPopup::close(const QWidget* widget, std::optional<QVariant> result)
{
    BlurredPopup* popup = enclosing(widget);
    if (!popup)
        return false;
    popup->finish(std::move(result));
    return true;
}

void BlurredPopup::rerender()
{
    const PopupStackManager& stack = PopupStackManager::instance();
    const double strength = stack.getBlurIntensity();
    opacityShown_ = stack.getOverlayOpacity();
    if (strength != blurShown_ || blurred_.isNull()) {
        blurShown_ = strength;
        blurred_ = strength > 0 ? blur(below_, strength) : QImage();
    }
    update();
}

void BlurredPopup::placeContent()
{
    // A fixed or minimum size counts too: the content is centred at the size it will take.
    QSize size
        = content_->sizeHint().expandedTo(content_->minimumSizeHint()).expandedTo(content_->minimumSize());
    // The limits win over the wishes: content of 500 by 300 in a 400 by 600 popup becomes 400 by
    // 300 at (0, 150).
    size = size.boundedTo(content_->maximumSize()).boundedTo(this->size());
    content_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void BlurredPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (options_.barrierColor.alpha() > 0)
        painter.fillRect(rect(), options_.barrierColor);
    // With no blur there is no dimming either, and the barrier colour is all that shows.
    if (blurShown_ > 0) {
        if (!blurred_.isNull())
            painter.drawImage(rect(), blurred_);
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(opacityShown_)));
    }
}

void BlurredPopup::resizeEvent(QResizeEvent*)
{
    placeContent();
}

void BlurredPopup::mousePressEvent(QMouseEvent* event)
{
    // Accepted wherever it lands, so a press never travels on to the parent widget.
    event->accept();
    if (options_.barrierDismissible && !content_->geometry().contains(event->position().toPoint()))
        finish();
}

void BlurredPopup::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        escape();
}

bool BlurredPopup::escape()
{
    if (!options_.escapeCloses || finished_)
        return false;
    finish();
    return true;
}

bool BlurredPopup::eventFilter(QObject* watched, QEvent* event)
{
    // A layout request means the content may want another size, so it is centred again.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        placeContent();
        // A form built after its dialog opened (once its records are read) starts in its first
        // field as well, until the person moved the focus.
        focusFirstField(this, content_);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_blurred_popup.cpp"
