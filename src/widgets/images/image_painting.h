#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace zentavo {

// How the kit's pictures are placed in their boxes.
namespace ImagePainting {
// The picture scaled to cover `box` (cut at the sides that overflow), centred.
void drawCover(QPainter& painter, const QRectF& box, const QImage& image);
// The picture scaled to fit inside `box`, placed by `alignment`.
void drawContain(
    QPainter& painter, const QRectF& box, const QImage& image, Qt::Alignment alignment = Qt::AlignCenter);
// Where drawContain puts the picture.
QRectF containRect(const QRectF& box, const QSizeF& picture, Qt::Alignment alignment = Qt::AlignCenter);
} // namespace ImagePainting

} // namespace zentavo
