#pragma once

#include <QColor>
#include <QLineF>
#include <QList>

class QPainter;

namespace zentavo {

// Draws a vertical dashed line down the middle of a strip: dashes from y = 0 in steps of
// dash length plus gap while y is above the bottom, each cut at the strip's height.
struct DashedLinePainter {
    QColor color = QColor::fromRgba(0xFF9CA3AF);
    double dashLength = 3;
    double dashGap = 8;
    double strokeWidth = 2;

    // The dashes of a strip of that size.
    QList<QLineF> segments(double width, double height) const;
    void paint(QPainter& painter, double width, double height) const;
    // Whether a painter with these values draws differently from `old`.
    bool shouldRepaint(const DashedLinePainter& old) const { return !(*this == old); }
    bool operator==(const DashedLinePainter&) const = default;
};

} // namespace zentavo
