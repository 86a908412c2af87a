#pragma once

#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/theme/kit_text_style.h"

#include <QColor>

namespace zentavo {

// The looks the sign-in, sign-up and browser hand-off screens share.
class GetStartedStyles {
public:
    GetStartedStyles() = delete;

    // The provider buttons: a white pill with a thin grey-blue border, dark label.
    static const ButtonStylePair& THIRD_PARTY_LOGIN_BTN_STYLE();
    // The "or" between the sign-in choices, on the blue page: a light bold label.
    static KitTextStyle orLabelStyle();
    // The spinner of a provider button.
    static QColor providerSpinnerColour();
    // A provider button's looks (style, logo, spinner, height); the caller adds its action.
    static ProgressButton::Params providerButton(QString id, QString text, QString logo, int height);
    static inline const QString googleLogo = QStringLiteral("assets/svgs/google_sign_in.svg");
    static inline const QString appleLogo = QStringLiteral("assets/svgs/app_sign_in.svg");
};

} // namespace zentavo
