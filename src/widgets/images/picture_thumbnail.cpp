#include "widgets/images/picture_thumbnail.h"

#include "widgets/images/http_network_image_source.h"

#include <QImageReader>

#include <algorithm>

namespace zentavo {

QImage PictureThumbnail::read(const QString& path, int side)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    const QSize decoded = HttpNetworkImageSource::decodeSizeFor(full, QSize(side, side), false);
    if (decoded.isValid() && decoded != full)
        reader.setScaledSize(decoded);
    const QImage image = reader.read();
    return image.isNull() ? image : cover(image, side);
}

QImage PictureThumbnail::cover(const QImage& image, int side)
{
    // Cut first: scaled whole to cover the square, a sliver of a picture grows as long as it
    // is thin.
    const int square = std::min(image.width(), image.height());
    const QImage middle
        = image.copy((image.width() - square) / 2, (image.height() - square) / 2, square, square);
    return middle.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace zentavo
