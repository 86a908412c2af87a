/*
 * Paints a small round dot and flips it between full and faded grey by a timer that runs from
 * showEvent() to hideEvent().
 */
#include "ui/economy/pending_dot.h"

#include "foundation/clock_source.h"
#include "widgets/theme/kit_palette.h"

#include <QPainter>

namespace zentavo {

PendingDot::PendingDot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pending_dot"));
    setFixedSize(diameter, diameter);
}

void PendingDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitPalette::color(KitPalette::mutedGrey, bright_ ? 1.0 : 0.35));
    painter.drawEllipse(rect());
}

void PendingDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A second show event must not restart the running pulse.
    if (timer_.isActive())
        return;
    // Half a pulse, 3000 / 2 = 1500 ms, passes between flips.
    timer_ = ClockSource::periodic(pulseMs / 2, this, [this] {
        bright_ = !bright_;
        update();
    });
}

void PendingDot::hideEvent(QHideEvent* event)
{
    timer_.cancel();
    // The next showing starts bright again.
    bright_ = true;
    QWidget::hideEvent(event);
}

} // namespace zentavo

#include "moc_pending_dot.cpp"
