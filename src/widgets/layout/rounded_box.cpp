#include "widgets/layout/rounded_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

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

void RoundedBox::setSquareBottom(bool square)
{
    squareBottom_ = square;
    update();
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    // The outline runs through the centres of the outermost pixels, so a 1 px border is crisp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(radius_, std::min(box.width(), box.height()) / 2);
    const double diameter = 2 * radius;
    const QRectF topLeft(box.left(), box.top(), diameter, diameter);
    const QRectF topRight(box.right() - diameter, box.top(), diameter, diameter);
    const QRectF bottomRight(box.right() - diameter, box.bottom() - diameter, diameter, diameter);
    const QRectF bottomLeft(box.left(), box.bottom() - diameter, diameter, diameter);
    QPainterPath shape;
    if (squareBottom_) {
        shape.moveTo(box.bottomLeft());
        shape.lineTo(box.left(), box.top() + radius);
        shape.arcTo(topLeft, 180, -90);
        shape.lineTo(box.right() - radius, box.top());
        shape.arcTo(topRight, 90, -90);
        shape.lineTo(box.bottomRight());
        shape.closeSubpath();
    } else {
        shape.addRoundedRect(box, radius, radius);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill_);
    if (!border_)
        return;
    const int w = width();
    const int h = height();
    const int side = static_cast<int>(std::ceil(radius + 0.5));
    if (radius < 1 || border_->alpha() != 255 || w < 2 * side + 2 || h < 2 * side + 2) {
        // Small, square or see-through: stroked whole, as the runs would overlap the corners.
        painter.setPen(QPen(*border_, 1));
        painter.drawPath(shape);
        return;
    }
    // The border's straight runs are whole pixel rows and columns; only its corners are
    // stroked smooth, each within its own square (a smooth stroke of a large box's whole
    // outline costs far more).
    const int lower = squareBottom_ ? 0 : side;
    // Square caps carry each arc on to the edge of its square.
    painter.setPen(QPen(*border_, 1, Qt::SolidLine, Qt::SquareCap));
    const auto corner = [&painter](const QRect& square, const QRectF& circle, double start) {
        if (square.isEmpty())
            return;
        QPainterPath arc;
        arc.arcMoveTo(circle, start);
        arc.arcTo(circle, start, -90);
        painter.setClipRect(square);
        painter.drawPath(arc);
    };
    corner(QRect(0, 0, side, side), topLeft, 180);
    corner(QRect(w - side, 0, side, side), topRight, 90);
    corner(QRect(w - lower, h - lower, lower, lower), bottomRight, 0);
    corner(QRect(0, h - lower, lower, lower), bottomLeft, 270);
    painter.setClipping(false);
    painter.fillRect(QRect(side, 0, w - 2 * side, 1), *border_);
    painter.fillRect(QRect(lower, h - 1, w - 2 * lower, 1), *border_);
    painter.fillRect(QRect(0, side, 1, h - side - lower), *border_);
    painter.fillRect(QRect(w - 1, side, 1, h - side - lower), *border_);
}

} // namespace zentavo

#include "moc_rounded_box.cpp"
