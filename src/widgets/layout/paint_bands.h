#pragma once

#include <QList>
#include <QRect>
#include <QtGlobal>

class QRegion;

namespace zentavo {

// Qt's raster engine hands a fill that reaches its blending as about a hundred spans or more
// (a rectangle gives one span a line, a smoothed outline a few a line) to its thread pool in
// slices, waking the pool's threads and waiting for them. For a small repaint (a countdown's
// new colour, a new pairing code) that wake-up costs more than the fill itself, and on an idle
// page it is most of what the page costs. A small repaint is therefore painted in bands of
// fewer lines, which stay on the painting thread; a large one (a whole page) as it stands,
// where the pool's threads pay for themselves. The pixels are the same either way.
class PaintBands {
public:
    // Lines of a band of plain fills and pictures (one span a line).
    static constexpr int fillLines = 64;
    // Lines of a band of smoothed outlines (up to about ten spans a line at round corners).
    static constexpr int outlineLines = 8;
    // A repaint of at most this many pixels is small.
    static constexpr qint64 smallPixels = 256 * 256;

    // The rectangles of `region` to paint one by one: each cut into bands of at most `lines`
    // lines when the region is small, as they stand otherwise.
    static QList<QRect> of(const QRegion& region, int lines = fillLines);
};

} // namespace zentavo
