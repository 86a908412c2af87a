#pragma once

#include <QGraphicsEffect>

namespace zentavo {

// Draws a widget with red, green and blue of each pixel replaced by its luminance
// 0.2126 R + 0.7152 G + 0.0722 B, alpha kept.
class GreyScaleEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    using QGraphicsEffect::QGraphicsEffect;

    static QRgb grey(QRgb pixel);

protected:
    void draw(QPainter* painter) override;
};

} // namespace zentavo
