/*
 * Paints a line inside a widget whose fixed height makes room for the margins.
 */
#include "widgets/layout/divider.h"

#include <QPainter>

namespace zentavo {

Divider::Divider(QWidget* parent)
    : Divider(Params {}, parent)
{
}

Divider::Divider(const Params& params, QWidget* parent)
    : QWidget(parent)
    , params_(params)
{
    // A margin of 4 gives a height of 9, with the line at y = 4.
    setFixedHeight(1 + 2 * params_.margin);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(QRect(0, params_.margin, width(), 1), colour());
}

} // namespace zentavo

#include "moc_divider.cpp"
