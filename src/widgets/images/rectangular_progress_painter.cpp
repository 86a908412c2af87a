#include "widgets/images/rectangular_progress_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zentavo {

QList<QLineF> RectangularProgressPainter::segments(double side) const
{
    if (progress <= 0)
        return {};
    const double a = strokeWidth / 2;
    const double b = side - strokeWidth / 2;
    const double length = b - a;
    const double elapsed = 1 - std::min(progress, 1.0);
    const auto erased = [elapsed](int k) { return std::clamp((elapsed - k / 4.0) * 4, 0.0, 1.0); };

    const QList<QLineF> pieces {
        QLineF(b, b - length * erased(0), b, a), // right, from its bottom end up
        QLineF(b - length * erased(1), a, a, a), // top, from its right end leftwards
        QLineF(a, a + length * erased(2), a, b), // left, from its top end down
        QLineF(a + length * erased(3), b, b, b), // bottom, from its left end rightwards
    };
    QList<QLineF> left;
    for (const QLineF& piece : pieces) {
        if (piece.length() > 0)
            left.append(piece);
    }
    return left;
}

void RectangularProgressPainter::paint(QPainter& painter, double side) const
{
    const QList<QLineF> pieces = segments(side);
    if (pieces.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& piece : pieces)
        painter.drawLine(piece);
    painter.restore();
}

QRectF RectangularProgressPainter::changedArea(const RectangularProgressPainter& previous, double side) const
{
    if (color != previous.color || strokeWidth != previous.strokeWidth)
        return QRectF(0, 0, side, side);
    const double from = 1 - std::clamp(previous.progress, 0.0, 1.0);
    const double to = 1 - std::clamp(progress, 0.0, 1.0);
    if (from == to)
        return {};
    const double a = strokeWidth / 2;
    const double b = side - strokeWidth / 2;
    const double length = b - a;
    // The point where the erasing stands after `elapsed` of the time.
    const auto at = [=](double elapsed) {
        const double along = std::clamp(elapsed * 4 - std::floor(std::min(elapsed, 0.999999) * 4), 0.0, 1.0);
        switch (std::clamp(static_cast<int>(elapsed * 4), 0, 3)) {
        case 0:
            return QPointF(b, b - length * along);
        case 1:
            return QPointF(b - length * along, a);
        case 2:
            return QPointF(a, a + length * along);
        default:
            return QPointF(a + length * along, b);
        }
    };
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    QList<QPointF> ends { at(low), at(high) };
    for (const double corner : { 0.25, 0.5, 0.75 }) {
        if (corner > low && corner < high)
            ends.append(at(corner));
    }
    // Round caps reach half the width beyond each end; smoothing one pixel more.
    const double reach = strokeWidth / 2 + 1;
    double left = side, top = side, right = 0, bottom = 0;
    for (const QPointF& end : ends) {
        left = std::min(left, end.x() - reach);
        top = std::min(top, end.y() - reach);
        right = std::max(right, end.x() + reach);
        bottom = std::max(bottom, end.y() + reach);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom)).intersected(QRectF(0, 0, side, side));
}

bool RectangularProgressPainter::shouldRepaint(const RectangularProgressPainter& previous) const
{
    return progress != previous.progress || color != previous.color;
}

} // namespace zentavo
