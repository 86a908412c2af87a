#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

namespace zentavo {

// A text's look in the kit's fonts: the theme's bold family (standing for "NunitoBold") or its
// regular family ("NunitoRegular"), a pixel size, a colour (invalid: the surrounding one) and
// letter spacing.
struct KitTextStyle {
    double size = 14;
    bool bold = false;
    QColor colour {};
    double letterSpacing = 0;

    static KitTextStyle boldText(double size, const QColor& colour = {});
    static KitTextStyle regularText(double size, const QColor& colour = {});

    QFont font() const;
    // Gives the label this look: font and colour.
    void applyTo(QLabel* label) const;
    bool operator==(const KitTextStyle&) const = default;
};

} // namespace zentavo
