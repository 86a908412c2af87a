/*
 * Defines the app's button looks as colour pairs and turns a pair into a Qt style sheet. The named
 * styles start from filled(), some by way of CUSTOM_OUTLINED(), and fields not set there keep the
 * defaults of ButtonStylePair. Each named style is built on its first call and shared from then
 * on, so callers get a constant reference that stays valid while the program runs.
 */
#include "widgets/button_styles.h"

namespace zentavo {

namespace {
QColor rgba(QRgb argb)
{
    // fromRgba() keeps the alpha byte, which the QColor(QRgb) constructor ignores.
    return QColor::fromRgba(argb);
}

QColor alpha(QRgb argb, double a)
{
    QColor c = QColor::fromRgba(argb);
    // Replaces the alpha byte of argb: 0xFF008CEA at 0.4 becomes #66008cea in the style sheet.
    c.setAlphaF(static_cast<float>(a));
    return c;
}

// The label is white unless given, so a light fill needs its own label colour.
ButtonStylePair filled(QRgb fill, QColor disabled, QColor label = Qt::white)
{
    ButtonStylePair pair;
    pair.fill = rgba(fill);
    pair.disabledFill = disabled;
    pair.labelColour = label;
    return pair;
}
} // namespace

QString ButtonStylePair::styleSheet() const
{
    // Without a border the sheet says none, which also removes the native frame.
    const QString borderText
        = border ? QStringLiteral("1px solid %1").arg(border->name(QColor::HexArgb)) : QStringLiteral("none");
    // The markers are filled in ascending order, so the arguments must keep this sequence. The
    // disabled rule changes the background alone; label, border and font carry over from the first
    // rule.
    return QStringLiteral("QAbstractButton { background: %1; color: %2; border: %3; border-radius: %4px; "
                          "font-family: %5; font-weight: bold; font-size: %6px; padding: 0 12px; }"
                          "QAbstractButton:disabled { background: %7; }")
        .arg(fill.name(QColor::HexArgb), labelColour.name(QColor::HexArgb), borderText)
        .arg(radius)
        .arg(labelFont)
        .arg(labelSize)
        .arg(disabledFill.name(QColor::HexArgb));
}

const ButtonStylePair& ButtonStyles::PRIMARY()
{
    static const ButtonStylePair pair = filled(0xFF3DACF2, rgba(0xFF99D1F7));
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_DEFAULT()
{
    static const ButtonStylePair pair = filled(0xFF008CEA, alpha(0xFF008CEA, 0.4));
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_WHITE()
{
    // Blue label, because the default white would vanish on the white fill.
    static const ButtonStylePair pair = filled(0xFFFFFFFF, rgba(0xFFD1D1D1), rgba(0xFF008CEA));
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_GREEN()
{
    static const ButtonStylePair pair = filled(0xFF91C000, alpha(0xFF91C000, 0.4));
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_OUTLINED()
{
    static const ButtonStylePair pair = CUSTOM_OUTLINED(rgba(0xFF3DACF2));
    return pair;
}

const ButtonStylePair& ButtonStyles::TERTIARY()
{
    // The lambda allows a change to the label size before the pair becomes const.
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = filled(0xFFF0B314, rgba(0xFFF0B314));
        p.labelSize = 16;
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::SECONDARY()
{
    // A dark label, since the fill is a light grey.
    static const ButtonStylePair pair = filled(0xFFE5E7EB, alpha(0xFFE5E7EB, 0.7), rgba(0xFF1F2A37));
    return pair;
}

const ButtonStylePair& ButtonStyles::PINK()
{
    static const ButtonStylePair pair = filled(0xFFE91C63, alpha(0xFFE91C63, 0.4));
    return pair;
}

const ButtonStylePair& ButtonStyles::WARNING()
{
    static const ButtonStylePair pair = filled(0xFFF58F00, alpha(0xFFF58F00, 0.4));
    return pair;
}

const ButtonStylePair& ButtonStyles::DANGER()
{
    static const ButtonStylePair pair = filled(0xFFF8290D, alpha(0xFFF8290D, 0.4));
    return pair;
}

const ButtonStylePair& ButtonStyles::DANGER_OUTLINED()
{
    static const ButtonStylePair pair = CUSTOM_OUTLINED(rgba(0xFFF8290D));
    return pair;
}

const ButtonStylePair& ButtonStyles::GREEN()
{
    static const ButtonStylePair pair = filled(0xFF19B24A, alpha(0xFF19B24A, 0.4));
    return pair;
}

const ButtonStylePair& ButtonStyles::SYSTEM_ERROR()
{
    static const ButtonStylePair pair = filled(0xFFE1012E, alpha(0xFFE1012E, 0.4));
    return pair;
}

// Returns by value, as the colour differs per call and there is no shared instance to refer to.
ButtonStylePair ButtonStyles::CUSTOM_OUTLINED(const QColor& colour)
{
    // One colour serves as label and border on white; when disabled the fill turns grey and both
    // keep their colour.
    ButtonStylePair pair = filled(0xFFFFFFFF, rgba(0xFFD1D1D1), colour);
    pair.border = colour;
    return pair;
}

} // namespace zentavo
