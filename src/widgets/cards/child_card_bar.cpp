/*
 * Holds two shares in parts of 100 and paints them as rounded boxes that all start at the left
 * edge. Both ways in, the constructor and setParts, clamp to 0..100, so painting can use the
 * values as they are.
 */
#include "widgets/cards/child_card_bar.h"

#include "widgets/theme/kit_palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zentavo {

ChildCardBar::ChildCardBar(int total, int tokenPart, QWidget* parent)
    : QWidget(parent)
    , total_(std::clamp(total, 0, 100))
    , tokenPart_(std::clamp(tokenPart, 0, 100))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChildCardBar::setParts(int total, int tokenPart)
{
    total = std::clamp(total, 0, 100);
    tokenPart = std::clamp(tokenPart, 0, 100);
    // Compared after clamping: 120 on a bar already at 100 causes no repaint.
    if (total == total_ && tokenPart == tokenPart_)
        return;
    total_ = total;
    tokenPart_ = tokenPart;
    update();
}

QSize ChildCardBar::sizeHint() const
{
    return QSize(200, barHeight);
}

void ChildCardBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    const auto part = [&](int parts, QRgb colour) {
        if (parts <= 0)
            return;
        // A part of 25 on a bar 200 wide is 50 wide.
        const QRectF box(0, 0, width() * parts / 100.0, height());
        p.setBrush(KitPalette::color(colour));
        p.drawRoundedRect(box, radius, radius);
    };
    // The order matters, as each box covers the start of the one before. With 60 and 20, green
    // runs to 20, blue shows from there to 60 and grey fills the rest.
    part(100, KitPalette::border);
    part(total_, KitPalette::brandBlue);
    part(tokenPart_, KitPalette::green);
}

} // namespace zentavo

#include "moc_child_card_bar.cpp"
