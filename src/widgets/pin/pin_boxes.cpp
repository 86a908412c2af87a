#include "widgets/pin/pin_boxes.h"

#include "widgets/theme/theme.h"

#include <QPainter>
#include <QPalette>

namespace zentavo {

namespace {

// Text lighter than this is light ink on a dark ground.
constexpr int lightInkLightness = 200;
// The outline of an empty box in light ink.
constexpr double emptyOnDarkOpacity = 0.7;

} // namespace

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
    // On a page that writes in light ink (the blue pages) the boxes take that ink; on the
    // pop-up's white card the brand's blue.
    const QColor ink = palette().color(QPalette::WindowText);
    const bool onDarkGround = ink.lightness() > lightInkLightness;
    const QColor typedFill = onDarkGround ? ink : colours.primary;
    QColor emptyOutline = onDarkGround ? ink : colours.onSurface.lighter(300);
    if (onDarkGround)
        emptyOutline.setAlphaF(emptyOnDarkOpacity);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int total = boxes_ * boxSize + std::max(0, boxes_ - 1) * gap;
    int x = (width() - total) / 2;
    const int y = (height() - boxSize) / 2;
    for (int i = 0; i < boxes_; ++i, x += boxSize + gap) {
        const QRectF box(x + 0.5, y + 0.5, boxSize - 1, boxSize - 1);
        if (i < typed_) {
            p.setPen(Qt::NoPen);
            p.setBrush(typedFill);
            p.drawEllipse(box);
        } else {
            p.setPen(QPen(emptyOutline, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box);
        }
    }
}

} // namespace zentavo

#include "moc_pin_boxes.cpp"
