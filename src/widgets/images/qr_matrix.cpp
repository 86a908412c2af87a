#include "widgets/images/qr_matrix.h"

#include <qrencode.h>

#include <memory>

namespace zentavo {

QrMatrix::QrMatrix(int size, QVector<bool> dark)
    : size_(size)
    , dark_(std::move(dark))
{
}

std::optional<QrMatrix> QrMatrix::encode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    // Byte mode for every text: a link with lower-case letters would not fit the
    // alphanumeric mode anyway, and the reader gets exactly the UTF-8 bytes back.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(
            int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    const int size = code->width;
    QVector<bool> dark(size * size);
    for (int i = 0; i < size * size; ++i)
        dark[i] = (code->data[i] & 1) != 0;
    return QrMatrix(size, std::move(dark));
}

QImage QrMatrix::image(const QColor& colour) const
{
    QImage image(size_, size_, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb ink = colour.rgba();
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            if (isDark(x, y))
                image.setPixel(x, y, ink);
        }
    }
    return image;
}

} // namespace zentavo
