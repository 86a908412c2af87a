#pragma once

#include "widgets/theme/theme.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <optional>

class QWidget;

namespace zentavo {

// A button's own look: shape, colours, padding, tap target, elevation and the overlay drawn
// while it is pressed. An invalid colour is unset: the kit's default button look (Theme) then
// gives it.
struct ButtonStyle {
    QColor fill {};
    QColor disabledFill {};
    // The colour of what the button draws when its label has no colour of its own (icons), and
    // of its hover and pressed overlays.
    QColor foreground {};
    std::optional<QColor> border {}; // 1 px
    double radius = 100;
    // Nothing: the kit's default padding.
    std::optional<QMargins> padding = QMargins();
    // False: at least the kit's default tap-target height.
    bool shrinkTapTarget = true;
    // Nothing: the kit's default elevation.
    std::optional<double> elevation = 0.0;
    // Drawn over the fill while pressed; nothing: the foreground at alpha 0.1.
    std::optional<QColor> pressedOverlay {};

    bool operator==(const ButtonStyle&) const = default;
};

// The text style of a button's label. An invalid colour is unset.
struct ButtonTextStyle {
    QColor labelColour {};
    double labelSize = 14;
    // The theme's bold family, standing for the brand's "NunitoBold".
    QString labelFont = Theme::boldFamily;
    double letterSpacing = 0;

    bool operator==(const ButtonTextStyle&) const = default;
};

// One named button look: the button style (`first`) and its label's text style (`last`).
struct ButtonStylePair : ButtonStyle, ButtonTextStyle {
    const ButtonStyle& first() const { return *this; }
    const ButtonTextStyle& last() const { return *this; }

    // The style with every unset part taken from the kit's default button look.
    ButtonStylePair resolved() const;
    // The fill under the pointer and while pressed: the overlays drawn over the fill.
    QColor hoverFill() const;
    QColor pressedFill() const;
    // A style sheet for a QAbstractButton subclass, of the resolved style. A button of a fixed
    // height leaves the tap target out.
    QString styleSheet(bool withTapTarget = true) const;
    bool operator==(const ButtonStylePair&) const = default;
};

// The named button looks. Each named pair is made once and shared; CUSTOM_OUTLINED makes a
// new one on each call.
class ButtonStyles {
public:
    ButtonStyles() = delete;
    static const ButtonStylePair& PRIMARY();
    static const ButtonStylePair& PRIMARY_DEFAULT();
    static const ButtonStylePair& PRIMARY_WHITE();
    static const ButtonStylePair& PRIMARY_WHITE_OUTLINED();
    // An error-coloured action on white, with the kit's default padding and tap target.
    static const ButtonStylePair& PRIMARY_WHITE_ERROR();
    static const ButtonStylePair& PRIMARY_WHITE_BLACK_TEXT();
    static const ButtonStylePair& PRIMARY_GREEN();
    static const ButtonStylePair& PRIMARY_OUTLINED();
    static const ButtonStylePair& PRIMARY_ICON_BUTTON();
    static const ButtonStylePair& PRIMARY_ICON_CIRCLE_BUTTON();
    static const ButtonStylePair& SECONDARY();
    // The amber call to action: fill, pressed overlay and pill corners only.
    static const ButtonStylePair& TERTIARY();
    static const ButtonStylePair& PINK();
    static const ButtonStylePair& WARNING();
    static const ButtonStylePair& WARNING_WHITE();
    static const ButtonStylePair& WARNING_OUTLINED();
    static const ButtonStylePair& DANGER();
    static const ButtonStylePair& DANGER_OUTLINED();
    static const ButtonStylePair& GREEN();
    static const ButtonStylePair& GREEN_OUTLINED();
    static const ButtonStylePair& SYSTEM_ERROR();
    static const ButtonStylePair& SUPER_ADMIN();
    static ButtonStylePair CUSTOM_OUTLINED(const QColor& colour);
    // A link on the program's dark blue grounds: bold white text, no fill, a light hover.
    static const ButtonStylePair& LINK_ON_DARK();

    // Gives the button the shadow of its elevation (none at 0), replacing a shadow it had.
    static void applyElevation(QWidget* button, double elevation);
};

} // namespace zentavo
