#pragma once

#include <QImage>
#include <QString>

namespace zentavo {

// A picture file shown as a square thumbnail. The file is decoded only as large as it takes
// to cover the square, never beyond its own size, whatever its header claims: a picture of
// 1 by 30,000 pixels (a hundred bytes) scaled to the square's width would take gigabytes.
class PictureThumbnail {
public:
    PictureThumbnail() = delete;

    // The thumbnail of side by side pixels; a null image for a file that is no picture.
    static QImage read(const QString& path, int side);
    // The picture's centred square scaled to side by side pixels.
    static QImage cover(const QImage& image, int side);
};

} // namespace zentavo
