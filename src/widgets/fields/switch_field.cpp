/*
 * Draws a sliding switch and flips it by mouse or keyboard, after a confirmation if one is set.
 * Clicks and keys go through toggle(), which checks whether the switch reacts, and then flip(),
 * which changes the value and reports it. value_ is what is shown, ownerValue_ what the owner last
 * passed, and thumb_ the drawn position from 0 (off) to 1 (on), which trails value_ while the
 * slide runs.
 */
#include "widgets/fields/switch_field.h"

#include "widgets/fields/switch_field_accessible.h"
#include "widgets/state/focus_ring.h"
#include "widgets/state/guarded_task.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zentavo {

namespace switch_field_detail {
// The iOS switch's own size, drawn at 70 % in a box of 40 by 20.
constexpr double switchTrackWidth = 51 * 0.7;
constexpr double switchTrackHeight = 31 * 0.7;
constexpr int switchBoxWidth = 40;
constexpr int switchBoxHeight = 20;
} // namespace switch_field_detail

using namespace switch_field_detail;

SwitchField::SwitchField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , ownerValue_(params_.value)
    , value_(params_.value)
    , thumb_(params_.value ? 1.0 : 0.0)
    , slide_(this, 200, [this](double t) {
        // Moves from where the thumb was at the start of the slide towards the current value. From
        // 0.6 to off, an eased 0.5 gives 0.3.
        const double target = value_ ? 1.0 : 0.0;
        thumb_ = thumbFrom_ + (target - thumbFrom_) * Easing::easeOut(t);
        update();
    })
{
    setObjectName(QStringLiteral("switch_field"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(reactsToClicks() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    SwitchFieldAccessible::install();
    setFocusPolicy(reactsToClicks() ? Qt::TabFocus : Qt::NoFocus);
    FocusRing::attach(this, switchBoxHeight);
}

QSize SwitchField::sizeHint() const
{
    return QSize(switchBoxWidth + params_.padding.left() + params_.padding.right(),
        switchBoxHeight + params_.padding.top() + params_.padding.bottom());
}

void SwitchField::setValue(bool value)
{
    // Only a change in the owner's own value counts. If the user flips to on and a rebuild repeats
    // the old false, the switch stays on; a later true is noted and moves nothing.
    if (value == ownerValue_)
        return;
    ownerValue_ = value;
    if (value_ == value)
        return;
    value_ = value;
    moveThumb();
}

bool SwitchField::reactsToClicks() const
{
    // A read-only switch with a confirmation still reacts, since the confirmation decides.
    return !params_.readOnly || params_.confirmChange;
}

void SwitchField::toggle()
{
    if (!reactsToClicks())
        return;
    if (!params_.confirmChange) {
        flip();
        return;
    }
    // The switch keeps its value while the answer is awaited, and a no leaves it unchanged.
    awaitFor<bool>(
        this, QStringLiteral("SwitchField.confirmChange"), params_.confirmChange, [this](bool yes) {
            if (yes)
                flip();
        });
}

void SwitchField::flip()
{
    value_ = !value_;
    moveThumb();
    if (QAccessible::isActive()) {
        // The flag names the state that changed, not its new value, so it is true for switching
        // off as well.
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    if (params_.onChanged)
        params_.onChanged(value_);
    Q_EMIT toggled(value_);
}

void SwitchField::moveThumb()
{
    // Starting from the drawn position keeps the thumb from jumping when it is reversed in
    // mid-slide.
    thumbFrom_ = thumb_;
    slide_.start();
}

void SwitchField::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton && reactsToClicks());
}

void SwitchField::keyPressEvent(QKeyEvent* event)
{
    const bool works
        = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, so that one is allowed; other
    // combinations go on to the base class.
    if (!works || !reactsToClicks() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key flips once; its repeats are accepted but do nothing.
    if (!event->isAutoRepeat())
        toggle();
}

void SwitchField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        toggle();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SwitchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(params_.padding));
    const QRectF track(box.center().x() - switchTrackWidth / 2, box.center().y() - switchTrackHeight / 2,
        switchTrackWidth, switchTrackHeight);
    const QColor off = KitPalette::color(KitPalette::mutedGrey);
    QColor fill = params_.activeColor;
    // The colour follows the thumb: a channel going from 100 to 200 is 125 at a quarter of the
    // way.
    const auto mixChannel = [this](int a, int b) { return qRound(a + (b - a) * thumb_); };
    fill = QColor(mixChannel(off.red(), fill.red()), mixChannel(off.green(), fill.green()),
        mixChannel(off.blue(), fill.blue()));
    if (!reactsToClicks())
        fill.setAlphaF(0.5F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, switchTrackHeight / 2, switchTrackHeight / 2);
    const double inset = 2;
    const double diameter = switchTrackHeight - 2 * inset;
    // The thumb is 17.7 wide in a track of 35.7, so with an inset of 2 at both ends it travels 14.
    const double x = track.left() + inset + (track.width() - diameter - 2 * inset) * thumb_;
    // A faint shadow, drawn first and 0.8 lower, so that it shows only below the thumb.
    painter.setBrush(QColor(0, 0, 0, 30));
    painter.drawEllipse(QRectF(x, track.top() + inset + 0.8, diameter, diameter));
    painter.setBrush(KitPalette::color(KitPalette::white));
    painter.drawEllipse(QRectF(x, track.top() + inset, diameter, diameter));
}

} // namespace zentavo

#include "moc_switch_field.cpp"
