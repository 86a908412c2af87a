#include "widgets/layout/divider.h"

#include "widgets/theme/kit_palette.h"

#include <QPainter>

namespace zentavo {

Divider::Divider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), KitPalette::color(KitPalette::border));
}

} // namespace zentavo

#include "moc_divider.cpp"
