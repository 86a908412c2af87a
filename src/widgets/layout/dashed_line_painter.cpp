/*
 * Computes the dashes as line segments and draws them all with one pen.
 */
#include "widgets/layout/dashed_line_painter.h"

#include <QPainter>
#include <algorithm>

namespace zentavo {

QList<QLineF> DashedLinePainter::segments(double width, double height) const
{
    QList<QLineF> dashes;
    const double step = dashLength + dashGap;
    // A step of 0 or less would keep y from ever reaching the bottom.
    if (step <= 0 || height <= 0)
        return dashes;
    const double x = width / 2;
    // With dash 3, gap 8 and height 24 the dashes are 0 to 3, 11 to 14 and 22 to 24.
    for (double y = 0; y < height; y += step)
        dashes.append(QLineF(x, y, x, std::min(y + dashLength, height)));
    return dashes;
}

void DashedLinePainter::paint(QPainter& painter, double width, double height) const
{
    // Flat caps keep each dash at its computed length; square ones would add half the stroke width
    // at both ends.
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(segments(width, height));
}

} // namespace zentavo
