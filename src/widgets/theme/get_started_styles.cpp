/*
 * Supplies the fixed looks of the provider sign-in buttons and the label between the choices, with
 * providerButton() putting style, logo, spinner colour and height into one parameter set.
 */
#include "widgets/theme/get_started_styles.h"

#include "widgets/theme/kit_palette.h"

namespace zentavo {

namespace {

// Light enough to read on the blue page, quieter than the titles.
constexpr double orLabelOpacity = 0.85;

} // namespace

const ButtonStylePair& GetStartedStyles::THIRD_PARTY_LOGIN_BTN_STYLE()
{
    // Built by the lambda at the first call and shared by later ones, so the returned reference
    // stays valid while the program runs.
    static const ButtonStylePair pair = [] {
        ButtonStylePair p;
        p.fill = QColor(Qt::white);
        p.disabledFill = QColor(Qt::white);
        p.foreground = QColor(Qt::white);
        p.border = QColor(235, 235, 243);
        p.radius = 100;
        p.padding = QMargins();
        p.elevation = 0.0;
        p.labelColour = QColor::fromRgba(0xFF1F1F1F);
        p.labelSize = 14;
        p.labelFont = QStringLiteral("Roboto");
        p.letterSpacing = 0.4;
        return p;
    }();
    return pair;
}

KitTextStyle GetStartedStyles::orLabelStyle()
{
    // White is opaque, so the label's alpha is 1.0 · 0.85 = 0.85.
    return KitTextStyle::boldFace(14, KitPalette::color(KitPalette::white, orLabelOpacity));
}

QColor GetStartedStyles::providerSpinnerColour()
{
    return QColor::fromRgba(0xFF027CC8);
}

ProgressButton::Params GetStartedStyles::providerButton(QString id, QString text, QString logo, int height)
{
    ProgressButton::Params params;
    // The strings arrive by value and are moved on, which spares a second copy.
    params.id = std::move(id);
    params.styles = THIRD_PARTY_LOGIN_BTN_STYLE();
    params.text = std::move(text);
    params.imageAsset = std::move(logo);
    params.spinnerColor = providerSpinnerColour();
    params.height = height;
    return params;
}

} // namespace zentavo
