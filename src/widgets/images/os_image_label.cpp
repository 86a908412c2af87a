/*
 * Turns a platform picture description into a label, using its asset when it has one and a tinted
 * icon glyph otherwise.
 */
#include "widgets/images/os_image_label.h"

#include "widgets/images/image_u.h"
#include "widgets/theme/material_icon_font.h"

#include <QLabel>

namespace zentavo::OsImageLabel {

QLabel* make(const OsImage& image, QWidget* parent)
{
    // The height serves as both sides of a square, 18 when none is given.
    const int height = qRound(image.height.value_or(18));
    const std::optional<QColor> colour
        = image.color ? std::optional<QColor>(QColor::fromRgba(*image.color)) : std::nullopt;
    QLabel* label = nullptr;
    if (image.assetPath) {
        label
            = ImageU::asset(*image.assetPath, { .color = colour, .height = height, .width = height }, parent);
        label->setFixedSize(height, height);
    } else {
        // A glyph has no colours of its own, so a default is needed here, while an asset without a
        // colour keeps its own.
        label = MaterialIconFont::label(
            MaterialGlyph::deviceHub, colour.value_or(QColor::fromRgba(0xFF008CEA)), height, parent);
    }
    label->setObjectName(QStringLiteral("os_image"));
    return label;
}

} // namespace zentavo::OsImageLabel
