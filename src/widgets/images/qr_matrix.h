#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>
#include <optional>

namespace zentavo {

// The modules of one QR code (error correction level M, the smallest version that holds the
// text as UTF-8 bytes), made by libqrencode. Row by row, true for a dark module.
class QrMatrix {
public:
    // None for an empty text or one too long for any version.
    static std::optional<QrMatrix> encode(const QString& text);

    int size() const { return size_; }
    int version() const { return (size_ - 17) / 4; }
    bool isDark(int x, int y) const { return dark_.at(y * size_ + x); }

    // One pixel per module, dark modules in `colour` on transparency, no quiet zone.
    QImage image(const QColor& colour) const;

private:
    QrMatrix(int size, QVector<bool> dark);

    int size_;
    QVector<bool> dark_;
};

} // namespace zentavo
