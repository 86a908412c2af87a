#include "widgets/pin/pin_boxes.h"

#include "widgets/theme/theme.h"

#include <QPainter>

namespace zentavo {

PinBoxes::PinBoxes(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pin_boxes"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PinBoxes::setState(int typed, int boxes)
{
    if (typed == typed_ && boxes == boxes_)
        return;
    typed_ = typed;
    boxes_ = boxes;
    updateGeometry();
    update();
}

QSize PinBoxes::sizeHint() const
{
    return QSize(boxes_ * boxSize + std::max(0, boxes_ - 1) * gap, boxSize + 8);
}

void PinBoxes::paintEvent(QPaintEvent*)
{
    const Theme::ColorScheme colours = baseTheme().colorScheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int total = boxes_ * boxSize + std::max(0, boxes_ - 1) * gap;
    int x = (width() - total) / 2;
    const int y = (height() - boxSize) / 2;
    for (int i = 0; i < boxes_; ++i, x += boxSize + gap) {
        const QRectF box(x + 0.5, y + 0.5, boxSize - 1, boxSize - 1);
        if (i < typed_) {
            p.setPen(Qt::NoPen);
            p.setBrush(colours.primary);
            p.drawEllipse(box);
        } else {
            p.setPen(QPen(colours.onSurface.lighter(300), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box);
        }
    }
}

} // namespace zentavo
