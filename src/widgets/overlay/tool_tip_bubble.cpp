/*
 * Lays out a tooltip's text, places the bubble inside its window and watches for the moment it
 * should go. A window's bubble is created on first use, then found again among its direct children
 * and refilled for each new target. Showing it sets up a filter on the target, a filter on the
 * application, a connection to the target's destruction and a timer. All ways of ending the tip
 * meet in dismiss, which undoes these and hands the bubble back from the overlay host, leaving it
 * hidden for reuse.
 */
#include "widgets/overlay/tool_tip_bubble.h"

#include "widgets/layout/ui_extension.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <algorithm>

namespace zentavo {

namespace {
constexpr int bubblePadding = 8;
constexpr int bubbleRadius = 6;
constexpr int windowMargin = 4;
// Below the pointer's tip, as a tooltip sits.
constexpr QPoint belowPointer(2, 16);
constexpr double bubbleFontSize = 13;

// Qt's rule: ten seconds, and longer for long texts.
int defaultDurationMs(const QString& text)
{
    // Up to 100 characters stay at 10 000 ms; 250 characters give 10 000 + 40 × 150 = 16 000 ms.
    return 10'000 + 40 * std::max<int>(0, int(text.size()) - 100);
}

bool endsTheTip(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}
} // namespace

ToolTipBubble::ToolTipBubble(QWidget* window)
    : QWidget(window)
    , document_(new QTextDocument(this))
{
    setObjectName(QStringLiteral("tool_tip_bubble"));
    // Lets the mouse through to the widgets beneath, so a bubble lying over its target does not
    // itself cause the Leave that would dismiss it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    document_->setDocumentMargin(0);
    document_->setDefaultFont(KitTextStyle::regular(bubbleFontSize).font());
    hide();
}

ToolTipBubble* ToolTipBubble::shownIn(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    auto* bubble = widget->window()->findChild<ToolTipBubble*>(QString(), Qt::FindDirectChildrenOnly);
    return bubble && bubble->isVisible() ? bubble : nullptr;
}

void ToolTipBubble::hideIn(const QWidget* widget)
{
    if (ToolTipBubble* bubble = shownIn(widget))
        bubble->dismiss();
}

ToolTipBubble* ToolTipBubble::show(
    QWidget* target, const QPoint& globalPos, const QString& text, int durationMs)
{
    if (!target || text.isEmpty())
        return nullptr;
    QWidget* window = target->window();
    auto* bubble = window->findChild<ToolTipBubble*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bubble)
        bubble = new ToolTipBubble(window);
    bubble->present(target, globalPos, text, durationMs);
    return bubble;
}

void ToolTipBubble::present(QWidget* target, const QPoint& globalPos, const QString& text, int durationMs)
{
    // The bubble may still be up for another widget. Its filter has to come off first, or leaving
    // that old widget would keep sending events here.
    if (target_ && target_ != target)
        target_->removeEventFilter(this);
    disconnect(targetGone_);
    target_ = target;
    target_->installEventFilter(this);
    targetGone_ = connect(target, &QObject::destroyed, this, [this] { dismiss(); });
    qApp->installEventFilter(this);
    text_ = text;
    if (UIExtension::isSimpleTooltip(text))
        document_->setHtml(text);
    else
        document_->setPlainText(text);
    // The size must be known before placing, since both the flip and the clamping below use it.
    layOutText();

    QWidget* window = parentWidget();
    const QSize size = this->size();
    QPoint at = window->mapFromGlobal(globalPos) + belowPointer;
    const QRect room = window->rect().adjusted(windowMargin, windowMargin, -windowMargin, -windowMargin);
    // Moves the bubble above the pointer when it does not fit below. In a window 600 high the room
    // ends at 595; with the pointer at y = 570 and a bubble 30 high, 586 + 30 exceeds that, so it
    // goes to 570 - 30 - 4 = 536.
    if (at.y() + size.height() > room.bottom())
        at.setY(window->mapFromGlobal(globalPos).y() - size.height() - windowMargin);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A bubble too large for the window then starts at the left or top margin.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    move(at);
    if (OverlayHost* host = OverlayHost::ensure(window))
        host->add(this, OverlayHost::Layer::Tip);
    QWidget::show();
    raise();
    update();
    // The default time is measured on the plain text, so markup does not lengthen it.
    timer_
        = ClockSource::singleShot(durationMs > 0 ? durationMs : defaultDurationMs(document_->toPlainText()),
            this, [this] { dismiss(); });
}

void ToolTipBubble::layOutText()
{
    // Lifts the width limit a previous text may have left, so that idealWidth gives the natural
    // width. Short texts thus get a narrow bubble and only longer ones wrap.
    document_->setTextWidth(-1);
    if (document_->idealWidth() > maxTextWidth)
        document_->setTextWidth(maxTextWidth);
    const QSizeF text = document_->size();
    resize(qCeil(text.width()) + 2 * bubblePadding, qCeil(text.height()) + 2 * bubblePadding);
}

void ToolTipBubble::dismiss()
{
    timer_.cancel();
    disconnect(targetGone_);
    qApp->removeEventFilter(this);
    // The guarded pointer can already be null when the target's destruction led here.
    if (target_)
        target_->removeEventFilter(this);
    target_.clear();
    hide();
    if (OverlayHost* host = OverlayHost::of(this))
        host->remove(this);
}

void ToolTipBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset keeps the antialiased edge within the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), bubbleRadius, bubbleRadius);
    painter.fillPath(box, KitPalette::color(KitPalette::darkText));
    painter.translate(bubblePadding, bubblePadding);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, KitPalette::color(KitPalette::white));
    document_->documentLayout()->draw(&painter, context);
}

bool ToolTipBubble::eventFilter(QObject* watched, QEvent* event)
{
    // The application filter sees events of all the program's objects, and a hidden bubble has
    // nothing to end.
    if (!isVisible())
        return false;
    if (watched == target_
        && (event->type() == QEvent::Leave || event->type() == QEvent::Hide
            || event->type() == QEvent::DeferredDelete)) {
        dismiss();
        return false;
    }
    // The widget check must precede the cast, as watched can be any QObject. Events in other
    // windows leave this bubble up, and returning false lets the press or key go on to its
    // receiver.
    if (endsTheTip(event->type()) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == parentWidget()) {
        dismiss();
    }
    return false;
}

} // namespace zentavo

#include "moc_tool_tip_bubble.cpp"
