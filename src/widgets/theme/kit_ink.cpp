#include "widgets/theme/kit_ink.h"

#include <QPalette>
#include <QWidget>

namespace zentavo {

void KitInk::apply(QWidget* widget, const QColor& ink)
{
    // In eight bits a channel, as a sheet names it: a colour made from a fraction holds more.
    const QColor named = ink.isValid() ? QColor::fromRgba(ink.rgba()) : ink;
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(role, named);
    widget->setPalette(palette);
}

} // namespace zentavo
