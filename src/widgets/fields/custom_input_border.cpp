/*
 * Draws a rounded outline, with or without a fill, and blends two outlines into one between them.
 * Painting leaves both the border and the painter's settings as they were, and blending returns a
 * new border.
 */
#include "widgets/fields/custom_input_border.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace zentavo {

namespace {
QColor mix(const QColor& a, const QColor& b, double t)
{
    // Linear per channel, alpha included: from 0.2 to 0.6 at t = 0.25 gives 0.3.
    const auto channel = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
    QColor result;
    result.setRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
        channel(a.blueF(), b.blueF()), channel(a.alphaF(), b.alphaF()));
    return result;
}
} // namespace

CustomInputBorder::CustomInputBorder(BorderSide side, double radius)
    : side_(std::move(side))
    , radius_(radius)
{
}

void CustomInputBorder::paint(QPainter& painter, const QRectF& rect) const
{
    // Qt draws a pen of width 0 as a one-pixel line, so no outline has to mean no drawing.
    if (side_.width <= 0)
        return;
    // A pen straddles its path; with width 2 the path moves in by 1 and the stroke's outer edge
    // lands on rect.
    const double half = side_.width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(side_.color, side_.width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius_, radius_);
    painter.restore();
}

void CustomInputBorder::paintFilled(QPainter& painter, const QRectF& rect, const QColor& fill) const
{
    const double half = side_.width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius_, radius_);
    painter.restore();
    // Stroked last, so the outline covers the fill's edge, which runs along the middle of the
    // stroke.
    paint(painter, rect);
}

CustomInputBorder CustomInputBorder::lerpTo(const CustomInputBorder& other, double t) const
{
    return CustomInputBorder(BorderSide { mix(side_.color, other.side_.color, t),
                                 side_.width + (other.side_.width - side_.width) * t },
        radius_ + (other.radius_ - radius_) * t);
}

CustomInputBorder CustomInputBorder::lerpFrom(const CustomInputBorder& other, double t) const
{
    // A quarter of the way from `other` is three quarters of the way towards it.
    return lerpTo(other, 1.0 - t);
}

} // namespace zentavo
