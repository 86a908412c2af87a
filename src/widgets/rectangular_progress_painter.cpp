/*
 * Draws what is left of a square's outline: all of it at progress 1, nothing at 0. segments()
 * works out the lines and paint() strokes them.
 */
#include "widgets/rectangular_progress_painter.h"

#include <QPainter>

#include <algorithm>

namespace zentavo {

QList<QLineF> RectangularProgressPainter::segments(double side) const
{
    if (progress <= 0)
        return {};
    // Inset by half the stroke, so the line stays inside the square: side 40 and stroke 4 run from
    // 2 to 38.
    const double a = strokeWidth / 2;
    const double b = side - strokeWidth / 2;
    const double length = b - a;
    const double elapsed = 1 - std::min(progress, 1.0);
    // Each side stands for a quarter. At progress 0.6, elapsed is 0.4: the right side is erased
    // fully, the top by (0.4 - 0.25) * 4 = 0.6, the left and bottom not at all.
    const auto erased = [elapsed](int k) { return std::clamp((elapsed - k / 4.0) * 4, 0.0, 1.0); };

    const QList<QLineF> pieces {
        QLineF(b, b - length * erased(0), b, a), // right, from its bottom end up
        QLineF(b - length * erased(1), a, a, a), // top, from its right end leftwards
        QLineF(a, a + length * erased(2), a, b), // left, from its top end down
        QLineF(a + length * erased(3), b, b, b), // bottom, from its left end rightwards
    };
    QList<QLineF> left;
    for (const QLineF& piece : pieces) {
        // With round caps, a line of no length would still show as a dot.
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

bool RectangularProgressPainter::shouldRepaint(const RectangularProgressPainter& previous) const
{
    return progress != previous.progress || color != previous.color;
}

} // namespace zentavo
