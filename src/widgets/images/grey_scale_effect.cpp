/*
 * Takes the widget's rendered pixmap, turns its pixels grey one by one and paints the result back
 * in place.
 */
#include "widgets/images/grey_scale_effect.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

namespace zentavo {

QRgb GreyScaleEffect::grey(QRgb pixel)
{
    // Pure red gives 0.2126 * 255 = 54.2, so 54 in all three channels.
    const int l
        = qBound(0, qRound(0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel)), 255);
    return qRgba(l, l, l, qAlpha(pixel));
}

void GreyScaleEffect::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset);
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = grey(line[x]);
    }
    // Pixmap and offset are already in device coordinates; with the transform left on, it would
    // apply twice.
    const QTransform restore = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->setWorldTransform(restore);
}

} // namespace zentavo

#include "moc_grey_scale_effect.cpp"
