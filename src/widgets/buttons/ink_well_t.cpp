/*
 * Leads mouse, keyboard and assistive taps into activate(), which runs the action and then emits
 * tapped(). Whether an action is set decides the cursor, the focus policy, the handling of presses
 * and keys and the hover tint, so setOnTap() is the place where it changes.
 */
#include "widgets/buttons/ink_well_t.h"

#include "widgets/buttons/ink_well_accessible.h"
#include "widgets/state/focus_ring.h"
#include "widgets/state/testable_wrapper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

InkWellT::InkWellT(
    QWidget* child, std::function<void()> onTap, const std::optional<QString>& id, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    InkWellAccessible::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_)
        layout->addWidget(child_);
    FocusRing::attach(this);
    setOnTap(std::move(onTap));
    TestableWrapper::wrapTestable(this, id);
}

void InkWellT::setOnTap(std::function<void()> onTap)
{
    onTap_ = std::move(onTap);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Tab reaches it, a click does not take the focus from a field the person is typing in.
    setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void InkWellT::setBorderRadius(double radius)
{
    borderRadius_ = radius;
    // The radius is stored above in any case; the ring is updated only if the widget has one.
    if (FocusRing* ring = FocusRing::of(this))
        ring->setRadius(radius);
    update();
}

void InkWellT::setHoverColor(std::optional<QColor> colour)
{
    hoverColor_ = std::move(colour);
    update();
}

void InkWellT::mousePressEvent(QMouseEvent* event)
{
    pressed_ = onTap_ && event->button() == Qt::LeftButton;
    // A press that cannot become a tap is left unaccepted, so it passes on to the parent widget.
    event->setAccepted(pressed_);
}

void InkWellT::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the area cancels the tap.
    const bool tap = pressed_ && rect().contains(event->position().toPoint());
    // Cleared before the action runs, since the action may destroy this widget and no member may
    // be touched after that.
    pressed_ = false;
    if (tap)
        activate();
}

void InkWellT::activate()
{
    if (!onTap_)
        return;
    // Turns null if the action deletes this widget, which keeps the signal from being emitted on a
    // dead object.
    QPointer<InkWellT> self(this);
    onTap_();
    // The action may have closed what holds the area.
    if (self)
        Q_EMIT tapped();
}

void InkWellT::keyPressEvent(QKeyEvent* event)
{
    const bool activates
        = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Enter on the number pad carries the keypad modifier, so it is ignored here. A real modifier,
    // as in Ctrl+Enter, leaves the key to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!activates || modifiers != Qt::NoModifier || !onTap_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Holding the key down taps once; the repeats are still accepted, so they do not reach the
    // parent.
    if (!event->isAutoRepeat())
        activate();
}

void InkWellT::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    update();
}

void InkWellT::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    update();
}

void InkWellT::paintEvent(QPaintEvent*)
{
    if (!isHighlighted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Limits the radius to half the shorter side, so a large value gives a pill: 999 on a 100 x 32
    // area becomes 16.
    const double radius = std::min(borderRadius_, std::min(width(), height()) / 2.0);
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    // The optional holds a value here, as isHighlighted() has checked it.
    painter.fillPath(shape, *hoverColor_);
}

} // namespace zentavo

#include "moc_ink_well_t.cpp"
