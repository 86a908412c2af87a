/*
 * Fills just the rectangle a paint event asks for with the current colour; setFill() schedules a
 * repaint so that a new colour shows.
 */
#include "widgets/layout/plain_ground.h"

#include <QPaintEvent>
#include <QPainter>

namespace zentavo {

PlainGround::PlainGround(QColor fill, QWidget* parent)
    : QWidget(parent)
    , fill_(std::move(fill))
{
}

void PlainGround::setFill(const QColor& fill)
{
    fill_ = fill;
    update();
}

void PlainGround::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), fill_);
}

} // namespace zentavo

#include "moc_plain_ground.cpp"
