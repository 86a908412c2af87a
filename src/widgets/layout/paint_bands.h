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
    // Lines of a band across the straight sides of a smoothed square outline, between its
    // corners (a span or two a side and line).
    static constexpr int sideLines = 32;
    // A repaint of at most this many pixels is small.
    static constexpr qint64 smallPixels = 256 * 256;

    // The rectangles of `region` to paint one by one: each cut into bands of at most `lines`
    // lines when the region is small, as they stand otherwise.
    static QList<QRect> of(const QRegion& region, int lines = fillLines);
    // The rectangles of `region` to paint a smoothed outline round `frame` one by one, when the
    // region is small: bands of outlineLines across the first and last `edge` lines of the
    // frame, where its round corners lie, and of sideLines between, where only its straight
    // sides cross a line. Each band makes the whole outline again, so the fewer the better.
    static QList<QRect> ofFrame(const QRegion& region, const QRect& frame, int edge = outlineLines);
};

} // namespace zentavo
