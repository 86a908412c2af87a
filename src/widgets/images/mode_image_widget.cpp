/*
 * Paints a filled circle with an optional white icon centred on it. The size given at construction
 * drives the widget's fixed size, the circle and the icon box, while fillColour and glyph decide
 * what paintEvent draws.
 */
#include "widgets/images/mode_image_widget.h"

#include "widgets/theme/material_icon_font.h"

#include <QPainter>

namespace zentavo {

ModeImageWidget::ModeImageWidget(
    double size, std::optional<Profile> mode, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , mode_(std::move(mode))
    , color_(std::move(color))
{
    // Rounded up so a fractional circle is not cut off: 20.5 gives a 21 pixel widget.
    const int side = qCeil(size);
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
}

// An explicit colour wins over the mode's; with neither, the circle is transparent and nothing
// shows.
QColor ModeImageWidget::fillColour() const
{
    if (color_)
        return *color_;
    if (mode_)
        return QColor::fromRgba(QRgb(mode_->fields().bgColor));
    return QColor(Qt::transparent);
}

std::optional<char32_t> ModeImageWidget::glyph() const
{
    if (!mode_)
        return std::nullopt;
    return char32_t(mode_->fields().icon);
}

QSize ModeImageWidget::sizeHint() const
{
    return QSize(qCeil(size_), qCeil(size_));
}

void ModeImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColour());
    p.drawEllipse(QRectF(0, 0, size_, size_));
    if (const std::optional<char32_t> icon = glyph()) {
        // For size 40 the icon box starts at 10,10 and is 20 wide, which leaves 10 on each side.
        const QRectF box(padding(), padding(), iconPixelSize(), iconPixelSize());
        MaterialIconFont::paint(p, box, *icon, Qt::white, iconPixelSize());
    }
}

} // namespace zentavo

#include "moc_mode_image_widget.cpp"
