/*
 * Holds the colours, text sizes and fallback fonts of the kit. The constructor fills plain colour
 * groups from a few shared constants, and the palette and button defaults are derived from them on
 * request. Text families come from ScriptFaces each time a style or font is made, so one Theme
 * value serves every language. The fallback families are process-wide Qt state, separate from any
 * Theme value.
 */
#include "widgets/theme/theme.h"

#include "widgets/theme/script_faces.h"

#include <QFontDatabase>

namespace zentavo {

namespace {

const QColor brandBlue(0x00, 0x8C, 0xEA);
const QColor darkText(0x1F, 0x2A, 0x37);
const QColor themeLightGrey(0xF3, 0xF4, 0xF6);
const QColor lightGreen(0x8B, 0xC3, 0x4A);
const QColor themeRed(0xF4, 0x43, 0x36);
const QColor white(Qt::white);

} // namespace

// The designated initialisers must follow the order in which the header declares the fields.
// fromRgba reads its number as alpha, red, green, blue, so the leading FF means opaque. The dots
// have alpha 46 of 255, about 18 percent, and let the gradient show through.
Theme::Theme()
    : scheme_ {
        .primary = brandBlue,
        .onPrimary = white,
        .secondary = lightGreen,
        .onSecondary = darkText,
        .error = themeRed,
        .onError = white,
        .surface = white,
        .onSurface = darkText,
        .surfaceTint = QColor(Qt::transparent),
        .background = white,
        .onBackground = themeLightGrey,
    }
    , timePicker_ {
        .background = white,
        .elevation = 0,
        .dialBackground = themeLightGrey,
        .dialHand = brandBlue,
        .entryModeIcon = brandBlue,
        .dialText = darkText,
        .dayPeriodText = darkText,
        .hourMinuteText = darkText,
        .hourMinuteFill = themeLightGrey,
        .dayPeriodFill = themeLightGrey,
    }
    , datePicker_ { .background = white, .elevation = 0 }
    , backgroundGradient_ {
        .top = QColor::fromRgba(0xFF0E4ED2),
        .bottom = QColor::fromRgba(0xFF85D3F6),
        .dots = QColor(255, 255, 255, 46),
    }
    , accents_ {
        .blue = brandBlue,
        .orange = QColor::fromRgba(0xFFF58F00),
        .purple = QColor::fromRgba(0xFFB76FF7),
        .inactive = QColor::fromRgba(0xFFE5E7EB),
    }
{
}

Theme::TextStyle Theme::textStyle(TextRole role) const
{
    // The two helpers tie the bold flag to the bold family, so a role cannot pair one with the
    // other's family.
    const auto regular = [](int size) { return TextStyle { size, false, ScriptFaces::regular() }; };
    const auto bold = [](int size) { return TextStyle { size, true, ScriptFaces::bold() }; };
    switch (role) {
    case TextRole::displayLarge:
        return regular(76);
    case TextRole::displayMedium:
        return regular(60);
    case TextRole::displaySmall:
        return regular(48);
    case TextRole::headlineMedium:
        return bold(34);
    case TextRole::headlineSmall:
        return bold(24);
    case TextRole::titleLarge:
        return bold(20);
    case TextRole::titleMedium:
        return regular(16);
    case TextRole::titleSmall:
        return bold(14);
    case TextRole::bodyLarge:
        return regular(16);
    case TextRole::bodyMedium:
        return regular(14);
    case TextRole::bodySmall:
        return regular(12);
    case TextRole::labelLarge:
        return bold(14);
    case TextRole::labelSmall:
        return regular(10);
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return regular(14);
}

Theme::ButtonDefaults Theme::buttonDefaults() const
{
    // A copy, so the lower alpha does not reach the scheme's own text colour.
    QColor disabled = scheme_.onSurface;
    disabled.setAlphaF(0.12f);
    return ButtonDefaults {
        .fill = scheme_.primary,
        .foreground = scheme_.onPrimary,
        .disabledFill = disabled,
        .elevation = 2,
        .padding = QMargins(16, 0, 16, 0),
        .tapTargetHeight = 48,
        .minimumSize = QSize(64, 36),
    };
}

QFont Theme::font(TextRole role) const
{
    const TextStyle style = textStyle(role);
    QFont font(style.family);
    font.setPixelSize(style.pixelSize);
    // The weight goes with the family: the regular families are light cuts, so asking for Light
    // matches them.
    font.setWeight(style.bold ? QFont::Bold : QFont::Light);
    return font;
}

void Theme::installFallbackFamilies()
{
    // Added once, before any face is looked up: adding a font empties Qt's font caches.
    static const bool arrowsAdded = [] {
        // Both cuts are added, so that bold text finds bold arrows.
        for (const QString& file : { QStringLiteral(":/assets/fonts/sort_arrows.otf"),
                 QStringLiteral(":/assets/fonts/sort_arrows_bold.otf") })
            QFontDatabase::addApplicationFont(file);
        return true;
    }();
    (void)arrowsAdded;
    // Cyrillic first (a child's name in a text of another language): the CJK face has Cyrillic
    // letters too, but of wider forms of its own. The faces a language written in Cyrillic takes
    // fall back alike.
    QStringList fallbacks { ScriptFaces::cyrillicFallback };
    // The order is the order of lookup: Roboto, the arrows, the CJK face, then emoji.
    fallbacks.append(fallbackFamilies);
    for (const QString& family :
        { regularFamily, boldFamily, ScriptFaces::cyrillicRegularFamily, ScriptFaces::cyrillicBoldFamily }) {
        // Starts from the substitutes already set, which keep their place ahead of the new ones;
        // calling this again adds no duplicates.
        QStringList substitutes = QFont::substitutes(family);
        for (const QString& fallback : fallbacks) {
            // A family is not made its own substitute. Roboto is both the Cyrillic fallback and
            // the Cyrillic bold family, so it gets three fallbacks where Quicksand gets four.
            if (fallback != family && !substitutes.contains(fallback))
                substitutes.append(fallback);
        }
        QFont::insertSubstitutions(family, substitutes);
    }
}

QFont Theme::boldFont(double pixelSize)
{
    QFont font(ScriptFaces::bold());
    // Rounds to whole pixels and never goes below 1, the least Qt accepts: 13.6 becomes 14 and 0.2
    // becomes 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(QFont::Bold);
    return font;
}

QFont Theme::regularFont(double pixelSize)
{
    QFont font(ScriptFaces::regular());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(QFont::Light);
    return font;
}

QPalette Theme::palette() const
{
    QPalette palette;
    palette.setColor(QPalette::Window, scheme_.background);
    // Takes onSurface rather than onBackground, which is a light grey that would hardly show on
    // the white window.
    palette.setColor(QPalette::WindowText, scheme_.onSurface);
    palette.setColor(QPalette::Base, scheme_.surface);
    palette.setColor(QPalette::AlternateBase, themeLightGrey);
    palette.setColor(QPalette::Text, scheme_.onSurface);
    palette.setColor(QPalette::Button, scheme_.surface);
    palette.setColor(QPalette::ButtonText, scheme_.onSurface);
    palette.setColor(QPalette::Highlight, scheme_.primary);
    palette.setColor(QPalette::HighlightedText, scheme_.onPrimary);
    palette.setColor(QPalette::Link, scheme_.primary);
    palette.setColor(QPalette::ToolTipBase, scheme_.surface);
    palette.setColor(QPalette::ToolTipText, scheme_.onSurface);
    // lighter(250) multiplies the brightness by 2.5 and keeps the hue: the dark text's blue part
    // goes from 55 to about 137, a mid grey-blue.
    palette.setColor(QPalette::PlaceholderText, scheme_.onSurface.lighter(250));
    return palette;
}

Theme baseTheme()
{
    return Theme();
}

} // namespace zentavo
