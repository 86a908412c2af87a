/*
 * Turns an arc by advancing an angle on a periodic timer that runs between the show and hide
 * events. Each tick asks for a repaint, which draws a kept picture of the arc rotated about the
 * widget's centre.
 */
#include "widgets/waiting/spinner_widget.h"

#include "foundation/clock_source.h"
#include "widgets/theme/kit_icons.h"

#include <QPainter>

namespace zentavo {

SpinnerWidget::SpinnerWidget(const QColor& colour, int size, QWidget* parent)
    : QWidget(parent)
    , colour_(colour)
    , size_(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
}

void SpinnerWidget::setCover(bool cover)
{
    cover_ = cover;
    if (cover) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        setFixedSize(size_, size_);
    }
}

void SpinnerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Keeps a repeated show event from restarting a running timer.
    if (!turn_.isActive()) {
        turn_ = ClockSource::periodic(stepMs, this, [this] {
            // Twelve steps make a full turn in 960 ms; 330 + 30 wraps to 0.
            angle_ = (angle_ + stepDegrees) % 360;
            update();
        });
    }
}

void SpinnerWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    turn_.cancel();
}

void SpinnerWidget::paintEvent(QPaintEvent*)
{
    // In cover mode the arc takes half the shorter side: a box of 200 x 120 gives 60.
    const int side = cover_ ? std::min(width(), height()) / 2 : std::min(width(), height());
    if (side <= 0)
        return;
    if (arc_.width() != side)
        arc_ = KitIcons::spinner(colour_, side);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle_);
    p.drawPixmap(QPointF(-side / 2.0, -side / 2.0), arc_);
}

} // namespace zentavo

#include "moc_spinner_widget.cpp"
