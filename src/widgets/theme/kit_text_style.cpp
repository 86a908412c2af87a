/*
 * Turns a text style value into the forms Qt takes: a QFont, a widget's font and palette colours,
 * or CSS declarations. The bold flag picks the font family, while an explicit weight, when
 * present, overrides the weight that flag implies. The with… methods return changed copies and
 * leave the original as it was.
 */
#include "widgets/theme/kit_text_style.h"

#include "widgets/theme/kit_ink.h"
#include "widgets/theme/script_faces.h"
#include "widgets/theme/theme.h"

#include <QWidget>

namespace zentavo {

KitTextStyle KitTextStyle::regular(double size, QColor color)
{
    // Weight stays absent here, so font() and css() fall back to the normal one, 400.
    return KitTextStyle { .bold = false, .size = size, .color = color };
}

KitTextStyle KitTextStyle::boldFace(double size, QColor color)
{
    return KitTextStyle { .bold = true, .size = size, .color = color, .weight = 700 };
}

KitTextStyle KitTextStyle::withColor(QColor other) const
{
    KitTextStyle copy = *this;
    copy.color = other;
    return copy;
}

KitTextStyle KitTextStyle::withSize(double other) const
{
    KitTextStyle copy = *this;
    copy.size = other;
    return copy;
}

QFont KitTextStyle::font() const
{
    QFont font(bold ? ScriptFaces::bold() : ScriptFaces::regular());
    // QFont accepts only pixel sizes above zero, so a size such as 0.4, which rounds to 0, becomes
    // 1.
    font.setPixelSize(qMax(1, qRound(size)));
    if (weight)
        font.setWeight(static_cast<QFont::Weight>(*weight));
    else
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void KitTextStyle::applyTo(QWidget* widget) const
{
    widget->setFont(font());
    // An invalid colour means none was chosen: the widget keeps its palette.
    if (!color.isValid())
        return;
    KitInk::apply(widget, color);
}

QString KitTextStyle::css() const
{
    const int shownWeight = weight.value_or(bold ? 700 : 400);
    // An opaque red is written as color:#ff0000; and the same red at alpha 128 as
    // color:rgba(255,0,0,0.502); while an invalid colour, like an unset decoration, adds nothing.
    return QStringLiteral("font-family:'%1';font-size:%2px;font-weight:%3;%4%5%6")
        .arg(bold ? ScriptFaces::bold() : ScriptFaces::regular())
        .arg(qRound(size))
        .arg(shownWeight)
        .arg(!color.isValid()          ? QString()
                : color.alpha() == 255 ? QStringLiteral("color:%1;").arg(color.name(QColor::HexRgb))
                                       : QStringLiteral("color:rgba(%1,%2,%3,%4);")
                                             .arg(color.red())
                                             .arg(color.green())
                                             .arg(color.blue())
                                             .arg(color.alphaF(), 0, 'f', 3))
        .arg(italic ? QStringLiteral("font-style:italic;") : QString())
        .arg(underline ? QStringLiteral("text-decoration:underline;") : QString());
}

} // namespace zentavo
