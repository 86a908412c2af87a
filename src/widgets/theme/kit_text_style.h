#pragma once

#include "widgets/theme/kit_palette.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace zentavo {

// A text style of the kit: the brand's regular or bold face at a pixel size, a weight, a
// colour (invalid: the surrounding one), letter spacing and the decorations the fields use.
// Applied to a widget as its font and its text colours.
struct KitTextStyle {
    bool bold = false;
    double size = 16;
    QColor color = KitPalette::color(KitPalette::textGrey);
    std::optional<int> weight {}; // 100 to 900; the face's own when absent
    bool italic = false;
    bool underline = false;
    double letterSpacing = 0;

    static KitTextStyle regular(double size, QColor color = {});
    static KitTextStyle boldFace(double size, QColor color = {});

    KitTextStyle withColor(QColor other) const;
    KitTextStyle withSize(double other) const;

    QFont font() const;
    // Sets the font and the text colours (window text, text, button text) of `widget`.
    void applyTo(QWidget* widget) const;
    // The same as CSS declarations, for rich text.
    QString css() const;

    bool operator==(const KitTextStyle&) const = default;
};

} // namespace zentavo
