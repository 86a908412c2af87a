/*
 * Paints a small bordered glyph box by hand and covers the widget with an InkWellT that draws
 * nothing but catches the taps. The margin is added to the fixed size and removed again by box(),
 * so it insets the drawing and not the tap area.
 */
#include "widgets/buttons/mv_button_icon.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/theme/material_icon_font.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zentavo {

MVButtonIcon::MVButtonIcon(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    const QMargins m = params_.margin;
    // A size of 24 with margins of 4 on every side makes a 32 x 32 widget.
    setFixedSize(params_.size + m.left() + m.right(), params_.size + m.top() + m.bottom());
    // The whole box, margin included, takes the tap; nothing is drawn for it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The empty child only fills the area. No hover colour is set, so the box painted below stays
    // unchanged under the pointer.
    auto* well = new InkWellT(new QWidget, params_.onTap);
    connect(well, &InkWellT::tapped, this, &MVButtonIcon::tapped);
    layout->addWidget(well);
}

QRect MVButtonIcon::box() const
{
    return rect().marginsRemoved(params_.margin);
}

void MVButtonIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards centres the 1 px pen on whole pixels, which keeps the border sharp and
    // inside the box.
    shape.addRoundedRect(QRectF(box()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(params_.color, 1));
    painter.drawPath(shape);
    const double side = glyphSize();
    // Fonts take whole pixels: a size of 24 gives 16.8, rounded to 17.
    painter.setFont(MaterialIconFont::font(qRound(side)));
    painter.setPen(params_.color);
    painter.drawText(QRectF(box()), Qt::AlignCenter, MaterialIconFont::text(params_.icon));
}

} // namespace zentavo

#include "moc_mv_button_icon.cpp"
