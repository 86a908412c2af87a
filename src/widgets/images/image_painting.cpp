/*
 * Scales a picture to a box with its proportions kept, either covering the box and clipping the
 * overflow or fitting inside it. drawContain takes its rectangle from containRect, so a caller can
 * learn the drawn area without painting.
 */
#include "widgets/images/image_painting.h"

#include <QPainter>

namespace zentavo::ImagePainting {

void drawCover(QPainter& painter, const QRectF& box, const QImage& image)
{
    if (image.isNull() || box.isEmpty())
        return;
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // A 200x100 picture over a 100x100 box at the origin stays 200x100 and starts at x = 50 - 100
    // = -50, so 50 units are cut on each side.
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
        scaled.width(), scaled.height());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

QRectF containRect(const QRectF& box, const QSizeF& picture, Qt::Alignment alignment)
{
    if (picture.isEmpty())
        return QRectF(box.topLeft(), QSizeF());
    const QSizeF scaled = picture.scaled(box.size(), Qt::KeepAspectRatio);
    double x = box.left() + (box.width() - scaled.width()) / 2;
    double y = box.top() + (box.height() - scaled.height()) / 2;
    // Left wins over right and top over bottom; with neither flag the centred value stands. A
    // 200x100 picture in a 100x100 box becomes 100x50, at y = 25 centred or y = 50 at the bottom.
    if (alignment & Qt::AlignLeft)
        x = box.left();
    else if (alignment & Qt::AlignRight)
        x = box.right() - scaled.width();
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - scaled.height();
    return QRectF(QPointF(x, y), scaled);
}

void drawContain(QPainter& painter, const QRectF& box, const QImage& image, Qt::Alignment alignment)
{
    if (image.isNull() || box.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(containRect(box, image.size(), alignment), image);
    painter.restore();
}

} // namespace zentavo::ImagePainting
