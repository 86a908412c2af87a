#include "widgets/images/rectangular_progress_painter.h"

#include <QPainter>
#include <QPainterPath>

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
    // Whole pixels of each side erased, so that the moving end lies on a pixel's edge.
    const auto erased = [elapsed, length](int k) {
        return std::round(length * std::clamp((elapsed - k / 4.0) * 4, 0.0, 1.0));
    };

    const QList<QLineF> pieces {
        QLineF(b, b - erased(0), b, a), // right, from its bottom end up
        QLineF(b - erased(1), a, a, a), // top, from its right end leftwards
        QLineF(a, a + erased(2), a, b), // left, from its top end down
        QLineF(a + erased(3), b, b, b), // bottom, from its left end rightwards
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
    fill(painter, outline(side));
}

QPainterPath RectangularProgressPainter::outline(double side) const
{
    const QList<QLineF> pieces = segments(side);
    if (pieces.isEmpty())
        return {};
    // One outline, filled once: the corners rounded, the end at the bottom right corner round,
    // the moving end cut square on its pixel's edge. A tick then changes only the pixels of the
    // stretch it erased, which the tick before did not touch, so the window's shared image
    // need not wait for the display to finish reading the last tick's stretch before it is
    // painted (a round trip with the display every second).
    QPainterPath line(pieces.first().p1());
    for (const QLineF& piece : pieces)
        line.lineTo(piece.p2());
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath end;
    end.addEllipse(pieces.last().p2(), strokeWidth / 2, strokeWidth / 2);
    return stroker.createStroke(line).united(end);
}

void RectangularProgressPainter::fill(QPainter& painter, const QPainterPath& outline) const
{
    if (outline.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, color);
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
    // The point where the erasing stands after `elapsed` of the time, on whole pixels as the
    // outline is painted.
    const auto at = [=](double elapsed) {
        const double along = std::round(
            length * std::clamp(elapsed * 4 - std::floor(std::min(elapsed, 0.999999) * 4), 0.0, 1.0));
        switch (std::clamp(static_cast<int>(elapsed * 4), 0, 3)) {
        case 0:
            return QPointF(b, b - along);
        case 1:
            return QPointF(b - along, a);
        case 2:
            return QPointF(a, a + along);
        default:
            return QPointF(a + along, b);
        }
    };
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    QList<QPointF> ends { at(low), at(high) };
    bool nearCorner = false;
    for (const QPointF corner : { QPointF(b, b), QPointF(b, a), QPointF(a, a), QPointF(a, b) })
        nearCorner = nearCorner || ends.contains(corner);
    for (const double corner : { 0.25, 0.5, 0.75 }) {
        if (corner > low && corner < high) {
            ends.append(at(corner));
            nearCorner = true;
        }
    }
    // The outline reaches half the width to each side of its line and no further: its edges
    // along the sides, its corners and its round end lie on the square's outer pixels' edges
    // (the line runs half the width in), so its smoothing touches no pixel beyond them, and a
    // tick repaints the border's band alone, nothing of what lies inside it.
    const double reach = strokeWidth / 2;
    // Along one side the stretch ends square on the two pixel edges where the end stood.
    if (!nearCorner) {
        const QPointF& p = ends.at(0);
        const QPointF& q = ends.at(1);
        const QRectF stretch = p.x() == q.x() ? QRectF(QPointF(p.x() - reach, std::min(p.y(), q.y())),
                                   QPointF(p.x() + reach, std::max(p.y(), q.y())))
                                              : QRectF(QPointF(std::min(p.x(), q.x()), p.y() - reach),
                                                  QPointF(std::max(p.x(), q.x()), p.y() + reach));
        return stretch.intersected(QRectF(0, 0, side, side));
    }
    // Round corners and the round end reach as far beyond the ends.
    double left = side, top = side, right = 0, bottom = 0;
    for (const QPointF& end : ends) {
        left = std::min(left, end.x() - reach);
        top = std::min(top, end.y() - reach);
        right = std::max(right, end.x() + reach);
        bottom = std::max(bottom, end.y() + reach);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom)).intersected(QRectF(0, 0, side, side));
}

QList<QRect> RectangularProgressPainter::reach(double side) const
{
    const QList<QLineF> pieces = segments(side);
    const double margin = strokeWidth / 2 + 1;
    QList<QRect> areas;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QLineF& piece = pieces.at(i);
        // The first piece starts at the moving end.
        const double before = i == 0 ? 0 : margin;
        const bool vertical = piece.x1() == piece.x2();
        const double from = vertical ? piece.y1() : piece.x1();
        const double to = vertical ? piece.y2() : piece.x2();
        const double low = from < to ? from - before : to - margin;
        const double high = from < to ? to + margin : from + before;
        const QRectF area = vertical
            ? QRectF(QPointF(piece.x1() - margin, low), QPointF(piece.x1() + margin, high))
            : QRectF(QPointF(low, piece.y1() - margin), QPointF(high, piece.y1() + margin));
        areas.append(area.toAlignedRect());
    }
    return areas;
}

bool RectangularProgressPainter::shouldRepaint(const RectangularProgressPainter& previous) const
{
    return progress != previous.progress || color != previous.color;
}

} // namespace zentavo
