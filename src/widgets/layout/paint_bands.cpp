/*
 * Cuts a small region into low horizontal bands, either of one height or, around a frame, of two.
 * A region above the pixel limit comes back as its own rectangles, uncut.
 */
#include "widgets/layout/paint_bands.h"

#include <QRegion>

#include <algorithm>

namespace zentavo {

namespace {

bool isSmall(const QRegion& region)
{
    qint64 pixels = 0;
    for (const QRect& part : region)
        pixels += qint64(part.width()) * part.height();
    return pixels <= PaintBands::smallPixels;
}

QList<QRect> asTheyStand(const QRegion& region)
{
    return QList<QRect>(region.begin(), region.end());
}

} // namespace

QList<QRect> PaintBands::of(const QRegion& region, int lines)
{
    if (!isSmall(region) || lines <= 0)
        return asTheyStand(region);
    QList<QRect> bands;
    for (const QRect& part : region) {
        // A part of 10 lines cut by 4 gives bands of 4, 4 and 2; bottom() is the last line inside,
        // hence the + 1.
        for (int top = part.top(); top <= part.bottom(); top += lines)
            bands.append(QRect(part.left(), top, part.width(), std::min(lines, part.bottom() - top + 1)));
    }
    return bands;
}

QList<QRect> PaintBands::ofFrame(const QRegion& region, const QRect& frame, int edge)
{
    if (!isSmall(region))
        return asTheyStand(region);
    // The lines between the frame's edges, where short bands are not needed.
    const int first = frame.top() + edge;
    const int last = frame.bottom() - edge;
    QList<QRect> bands;
    for (const QRect& part : region) {
        for (int top = part.top(); top <= part.bottom();) {
            const bool between = top >= first && top <= last;
            // A band ends where the lines between begin or end.
            const int end = std::min(part.bottom(), between ? last : top < first ? first - 1 : part.bottom());
            const int lines = std::min(between ? sideLines : outlineLines, end - top + 1);
            bands.append(QRect(part.left(), top, part.width(), lines));
            top += lines;
        }
    }
    return bands;
}

} // namespace zentavo
