#include "widgets/layout/rounded_box.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zentavo {

RoundedBox::RoundedBox(QColor fill, std::optional<QColor> border, double radius, QWidget* parent)
    : QFrame(parent)
    , fill_(std::move(fill))
    , border_(std::move(border))
    , radius_(radius)
{
}

void RoundedBox::setFill(const QColor& fill)
{
    fill_ = fill;
    update();
}

void RoundedBox::setBorder(std::optional<QColor> border)
{
    border_ = std::move(border);
    update();
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(radius_, std::min(box.width(), box.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, fill_);
    if (border_) {
        painter.setPen(QPen(*border_, 1));
        painter.drawPath(shape);
    }
}

} // namespace zentavo

#include "moc_rounded_box.cpp"
