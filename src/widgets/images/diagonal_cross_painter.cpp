/*
 * Works out a slanted line from the area's size and strokes it.
 */
#include "widgets/images/diagonal_cross_painter.h"

#include <QPainter>

namespace zentavo {

DiagonalCrossPainter::DiagonalCrossPainter(QColor colour)
    : colour_(colour)
{
}

QLineF DiagonalCrossPainter::strokeFor(const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    // The horizontal run equals the height, which gives 45 degrees: 40 by 20 runs from (30, 0) to
    // (10, 20).
    return QLineF(w / 2 + h / 2, 0, w / 2 - h / 2, h);
}

void DiagonalCrossPainter::paint(QPainter& painter, const QSizeF& size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour_, 2));
    painter.drawLine(strokeFor(size));
    painter.restore();
}

} // namespace zentavo
