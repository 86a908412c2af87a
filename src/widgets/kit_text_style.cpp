/*
 * Turns a size, weight, colour and spacing into a QFont, and puts that font and colour on a label.
 */
#include "widgets/kit_text_style.h"

#include "widgets/theme.h"

#include <QLabel>

namespace zentavo {

KitTextStyle KitTextStyle::boldText(double size, const QColor& colour)
{
    return KitTextStyle { .size = size, .bold = true, .colour = colour };
}

KitTextStyle KitTextStyle::regularText(double size, const QColor& colour)
{
    return KitTextStyle { .size = size, .bold = false, .colour = colour };
}

QFont KitTextStyle::font() const
{
    QFont font(bold ? Theme::boldFamily : Theme::regularFamily);
    // Qt rejects pixel sizes of 0 or less, hence the floor of 1: 13.5 rounds to 14, 0.3 becomes 1.
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(bold ? QFont::Bold : QFont::Light);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void KitTextStyle::applyTo(QLabel* label) const
{
    label->setFont(font());
    // Without a valid colour the palette stays untouched, so a colour set by an earlier call
    // remains.
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        label->setPalette(palette);
    }
}

} // namespace zentavo
