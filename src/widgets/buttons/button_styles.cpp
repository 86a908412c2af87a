#include "widgets/buttons/button_styles.h"

#include "widgets/theme/script_faces.h"
#include "widgets/theme/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace zentavo {

namespace {
QColor rgba(QRgb argb)
{
    return QColor::fromRgba(argb);
}

QColor alpha(QRgb argb, double a)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(static_cast<float>(a));
    return c;
}

ButtonStylePair filled(QRgb fill, QColor disabled, QColor label = Qt::white)
{
    ButtonStylePair pair;
    pair.fill = rgba(fill);
    pair.disabledFill = disabled;
    pair.labelColour = label;
    return pair;
}

// `overlay` drawn over `base`, both with their alpha.
QColor buttonOverlaid(const QColor& base, const QColor& overlay)
{
    const double a = overlay.alphaF();
    const double b = base.alphaF() * (1 - a);
    const double out = a + b;
    if (out <= 0)
        return QColor(Qt::transparent);
    const auto mix = [&](double o, double f) { return (o * a + f * b) / out; };
    QColor c;
    c.setRgbF(static_cast<float>(mix(overlay.redF(), base.redF())),
        static_cast<float>(mix(overlay.greenF(), base.greenF())),
        static_cast<float>(mix(overlay.blueF(), base.blueF())), static_cast<float>(out));
    return c;
}

QColor buttonWithAlpha(QColor colour, double a)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * a));
    return colour;
}

QString buttonCss(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}
} // namespace

ButtonStylePair ButtonStylePair::resolved() const
{
    const Theme::ButtonDefaults defaults = baseTheme().buttonDefaults();
    ButtonStylePair pair = *this;
    if (!pair.fill.isValid())
        pair.fill = defaults.fill;
    if (!pair.foreground.isValid())
        pair.foreground = pair.labelColour.isValid() ? pair.labelColour : defaults.foreground;
    if (!pair.labelColour.isValid())
        pair.labelColour = pair.foreground;
    if (!pair.disabledFill.isValid())
        pair.disabledFill = defaults.disabledFill;
    if (!pair.padding)
        pair.padding = defaults.padding;
    if (!pair.elevation)
        pair.elevation = defaults.elevation;
    if (!pair.pressedOverlay)
        pair.pressedOverlay = buttonWithAlpha(pair.foreground, 0.1);
    return pair;
}

QColor ButtonStylePair::hoverFill() const
{
    const ButtonStylePair look = resolved();
    return buttonOverlaid(look.fill, buttonWithAlpha(look.foreground, 0.08));
}

QColor ButtonStylePair::pressedFill() const
{
    const ButtonStylePair look = resolved();
    return buttonOverlaid(look.fill, *look.pressedOverlay);
}

QString ButtonStylePair::styleSheet(bool withTapTarget) const
{
    const ButtonStylePair look = resolved();
    const Theme::ButtonDefaults defaults = baseTheme().buttonDefaults();
    const QString borderText
        = look.border ? QStringLiteral("1px solid %1").arg(buttonCss(*look.border)) : QStringLiteral("none");
    const QMargins padding = *look.padding;
    // A tap target that is not shrunk keeps the button at least that high, its visible part
    // in the middle.
    const int tapMargin = look.shrinkTapTarget || !withTapTarget
        ? 0
        : (defaults.tapTargetHeight - defaults.minimumSize.height()) / 2;
    return QStringLiteral(
        "QAbstractButton { background: %1; color: %2; border: %3; border-radius: %4px; "
        "font-family: \"%5\"; font-weight: bold; font-size: %6px; padding: %7px %8px %9px %10px; "
        "margin: %11px 0px; %15}"
        "QAbstractButton:hover { background: %12; }"
        "QAbstractButton:pressed { background: %13; }"
        "QAbstractButton:disabled { background: %14; }")
        .arg(buttonCss(look.fill), buttonCss(look.labelColour), borderText)
        .arg(look.radius)
        .arg(ScriptFaces::inLanguage(look.labelFont))
        .arg(look.labelSize)
        .arg(padding.top())
        .arg(padding.right())
        .arg(padding.bottom())
        .arg(padding.left())
        .arg(tapMargin)
        .arg(buttonCss(hoverFill()))
        .arg(buttonCss(pressedFill()))
        .arg(buttonCss(look.disabledFill))
        .arg(tapMargin > 0 ? QStringLiteral("min-height: %1px; ").arg(defaults.minimumSize.height())
                           : QString());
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
    static const ButtonStylePair pair = filled(0xFFFFFFFF, rgba(0xFFD1D1D1), rgba(0xFF008CEA));
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_WHITE_OUTLINED()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = filled(0x00000000, rgba(0xFFD1D1D1));
        p.foreground = QColor(Qt::transparent);
        p.border = rgba(0xFFF3F4F6);
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_WHITE_ERROR()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = filled(0xFFFFFFFF, QColor(Qt::white), rgba(0xFFE1012E));
        p.foreground = QColor(Qt::white);
        p.border = rgba(0xFFF3F4F6);
        p.labelSize = 16;
        p.padding = std::nullopt;
        p.shrinkTapTarget = false;
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_WHITE_BLACK_TEXT()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = PRIMARY_WHITE_ERROR();
        static_cast<ButtonTextStyle&>(p) = PRIMARY().last();
        p.labelColour = rgba(0xFF1F2A37);
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::LINK_ON_DARK()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = filled(0x00000000, QColor(Qt::transparent), QColor(Qt::white));
        p.labelSize = baseTheme().textStyle(Theme::TextRole::bodyLarge).pixelSize;
        p.padding = QMargins(4, 4, 4, 4);
        return p;
    }();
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

const ButtonStylePair& ButtonStyles::PRIMARY_ICON_BUTTON()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = PRIMARY();
        p.radius = 5;
        p.padding = QMargins();
        p.shrinkTapTarget = true;
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::PRIMARY_ICON_CIRCLE_BUTTON()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = PRIMARY_ICON_BUTTON();
        p.radius = 100;
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::TERTIARY()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = filled(0xFFF0B314, rgba(0xFFF0B314));
        p.labelSize = 16;
        p.letterSpacing = 0.23;
        p.pressedOverlay = alpha(0xFF027CC8, 0.1);
        // Only fill, overlay and corners are its own: the kit's elevation and padding.
        p.elevation = std::nullopt;
        p.padding = std::nullopt;
        p.shrinkTapTarget = false;
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::SECONDARY()
{
    static const ButtonStylePair pair = [] {
        ButtonStylePair p = filled(0xFFE5E7EB, alpha(0xFFE5E7EB, 0.7), rgba(0xFF1F2A37));
        p.foreground = rgba(0xFF1F2A37);
        return p;
    }();
    return pair;
}

const ButtonStylePair& ButtonStyles::PINK()
{
    static const ButtonStylePair pair = filled(0xFFE91C63, QColor());
    return pair;
}

const ButtonStylePair& ButtonStyles::WARNING()
{
    static const ButtonStylePair pair = filled(0xFFF58F00, QColor());
    return pair;
}

const ButtonStylePair& ButtonStyles::WARNING_WHITE()
{
    static const ButtonStylePair pair = filled(0xFFFFFFFF, rgba(0xFFD1D1D1), rgba(0xFFF58F00));
    return pair;
}

const ButtonStylePair& ButtonStyles::WARNING_OUTLINED()
{
    static const ButtonStylePair pair = CUSTOM_OUTLINED(rgba(0xFFF58F00));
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

const ButtonStylePair& ButtonStyles::GREEN_OUTLINED()
{
    static const ButtonStylePair pair = CUSTOM_OUTLINED(rgba(0xFF19B24A));
    return pair;
}

const ButtonStylePair& ButtonStyles::SYSTEM_ERROR()
{
    static const ButtonStylePair pair = filled(0xFFE1012E, alpha(0xFFE1012E, 0.4));
    return pair;
}

const ButtonStylePair& ButtonStyles::SUPER_ADMIN()
{
    static const ButtonStylePair pair = filled(0xFFF0B314, QColor());
    return pair;
}

ButtonStylePair ButtonStyles::CUSTOM_OUTLINED(const QColor& colour)
{
    ButtonStylePair pair = filled(0xFFFFFFFF, rgba(0xFFD1D1D1), colour);
    pair.foreground = colour;
    pair.border = colour;
    return pair;
}

void ButtonStyles::applyElevation(QWidget* button, double elevation)
{
    auto* current = qobject_cast<QGraphicsDropShadowEffect*>(button->graphicsEffect());
    if (elevation <= 0) {
        if (current)
            button->setGraphicsEffect(nullptr);
        return;
    }
    if (current || button->graphicsEffect())
        return;
    auto* shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(elevation * 2);
    shadow->setOffset(0, elevation / 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    button->setGraphicsEffect(shadow);
}

} // namespace zentavo
