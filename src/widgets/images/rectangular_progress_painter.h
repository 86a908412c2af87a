#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRect>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace zentavo {

// Paints what is left of a square outline as `progress` runs from 1 down to 0. The elapsed
// part is erased from the bottom right corner: the right side upwards, then the top leftwards,
// the left side downwards and the bottom rightwards, a quarter of the time each, so what is
// left is one line ending at the bottom right corner: round there and at the corners, cut
// square on a pixel's edge where it is being erased.
class RectangularProgressPainter {
public:
    double progress = 1;
    QColor color = Qt::white;
    double strokeWidth = 4;

    // The straight pieces left, in drawing order, for a square of side `side`; none at 0.
    QList<QLineF> segments(double side) const;
    void paint(QPainter& painter, double side) const;
    // The area paint() fills, for a painter that fills it more than once (band by band).
    QPainterPath outline(double side) const;
    // Fills `outline` as paint() does.
    void fill(QPainter& painter, const QPainterPath& outline) const;
    // The pixels paint() can touch in a square of side `side`: each piece left with half the
    // width and a pixel of smoothing to each side and past its ends, but not past the moving
    // end, which is cut square on a pixel's edge. Outside it the outline leaves every pixel as
    // it was, and need not be made.
    QList<QRect> reach(double side) const;
    bool shouldRepaint(const RectangularProgressPainter& previous) const;
    // Where the outline painted now differs from `previous` in a square of side `side`: the
    // stretch erased (or given back) between the two, as wide as the border (along one side,
    // square at both ends, so that one tick's stretch and the next do not overlap; around a
    // corner or the round end, with their reach), or the whole square when the colour or the
    // width changed. Empty when nothing changed.
    QRectF changedArea(const RectangularProgressPainter& previous, double side) const;
};

} // namespace zentavo
