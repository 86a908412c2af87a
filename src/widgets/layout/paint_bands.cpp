#include "widgets/layout/paint_bands.h"

#include <QRegion>

#include <algorithm>

namespace zentavo {

QList<QRect> PaintBands::of(const QRegion& region, int lines)
{
    qint64 pixels = 0;
    for (const QRect& part : region)
        pixels += qint64(part.width()) * part.height();
    QList<QRect> bands;
    if (pixels > smallPixels || lines <= 0) {
        for (const QRect& part : region)
            bands.append(part);
        return bands;
    }
    for (const QRect& part : region) {
        for (int top = part.top(); top <= part.bottom(); top += lines)
            bands.append(QRect(part.left(), top, part.width(), std::min(lines, part.bottom() - top + 1)));
    }
    return bands;
}

} // namespace zentavo
