#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QStringList>

namespace zentavo {

// The look both application roots share: the brand colours, the font families and the
// text sizes by role, and the colours of the time and date pickers.
class Theme {
public:
    enum class TextRole {
        displayLarge,
        displayMedium,
        displaySmall,
        headlineMedium,
        headlineSmall,
        titleLarge,
        titleMedium,
        titleSmall,
        bodyLarge,
        bodyMedium,
        bodySmall,
        labelLarge,
        labelSmall,
    };

    struct ColorScheme {
        QColor primary;
        QColor onPrimary;
        QColor secondary;
        QColor onSecondary;
        QColor error;
        QColor onError;
        QColor surface;
        QColor onSurface;
        QColor surfaceTint;
        QColor background;
        QColor onBackground;
    };

    // A role's size in logical pixels and whether it is set in the bold family.
    struct TextStyle {
        int pixelSize;
        bool bold;
        QString family;
    };

    struct TimePickerColors {
        QColor background;
        int elevation;
        QColor dialBackground;
        QColor dialHand;
        QColor entryModeIcon;
        QColor dialText;
        QColor dayPeriodText;
        QColor hourMinuteText;
        QColor hourMinuteFill;
        QColor dayPeriodFill;
    };

    struct DatePickerColors {
        QColor background;
        int elevation;
    };

    // The look a button style leaves unset falls back to.
    struct ButtonDefaults {
        QColor fill;
        QColor foreground;
        QColor disabledFill;
        double elevation;
        QMargins padding;
        // A button whose tap target is not shrunk is at least this high, its visible part
        // centred in it.
        int tapTargetHeight;
        QSize minimumSize;
    };

    // Accent colours beside the scheme: the three usage kinds of a PC (the brand blue, an
    // orange and a purple) and the light grey of inactive marks.
    struct Accents {
        QColor blue;
        QColor orange;
        QColor purple;
        QColor inactive;
    };

    // The program's own background behind the screens before the main screen: a vertical
    // gradient with a field of light dots in its top right corner.
    struct BackgroundGradient {
        QColor top;
        QColor bottom;
        QColor dots;
    };

    // The family of every text but the bold roles, and the family of the bold roles. The brand's
    // rounded face is not packaged for Debian; Quicksand (package fonts-quicksand) is the
    // packaged rounded face closest to it, with a light and a bold cut like the brand's.
    static inline const QString regularFamily = QStringLiteral("Quicksand Light");
    static inline const QString boldFamily = QStringLiteral("Quicksand");
    // The arrows ↑ ↓ ↕ of the CJK face (a table header's sort buttons), in a face of their own
    // the program carries (its regular and bold cut): the same glyphs and metrics, so they look
    // the same, without loading the CJK face's file and its font engine, some megabytes, on every
    // screen with a table.
    static inline const QString arrowsFamily = QStringLiteral("Zentavo Sort Arrows");
    // The faces that draw what the brand's face has no glyph for: the arrows, then Japanese
    // (with the Chinese and Korean characters) and emoji (packages fonts-noto-cjk and
    // fonts-noto-color-emoji).
    static inline const QStringList fallbackFamilies { arrowsFamily, QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Noto Color Emoji") };
    // Makes the fallback faces substitutes of both families, so every font of the kit and every
    // style sheet that names a family falls back to them, in order, before the platform's own
    // choice (which may be a face of another script's forms, or none), and adds the arrows' face
    // to the program's fonts. At start-up, before the first text is drawn.
    static void installFallbackFamilies();

    Theme();

    const ColorScheme& colorScheme() const { return scheme_; }
    const QColor& primaryColor() const { return scheme_.primary; }
    const QString& fontFamily() const { return regularFamily; }
    TextStyle textStyle(TextRole role) const;
    const TimePickerColors& timePicker() const { return timePicker_; }
    const DatePickerColors& datePicker() const { return datePicker_; }
    ButtonDefaults buttonDefaults() const;
    const BackgroundGradient& backgroundGradient() const { return backgroundGradient_; }
    const Accents& accents() const { return accents_; }

    // The role's font: its family, pixel size and weight.
    QFont font(TextRole role) const;
    // The bold family ("NunitoBold" of the brand) and the regular one at a pixel size.
    static QFont boldFont(double pixelSize);
    static QFont regularFont(double pixelSize);
    // The light palette for Qt's own widgets, drawn from the colour scheme.
    QPalette palette() const;

private:
    ColorScheme scheme_;
    TimePickerColors timePicker_;
    DatePickerColors datePicker_;
    BackgroundGradient backgroundGradient_;
    Accents accents_;
};

// The theme of both application roots; a new value at each call.
Theme baseTheme();

} // namespace zentavo
