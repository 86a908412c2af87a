#include "ui/maps/map_no_location_panel.h"

#include "foundation/loc_key.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QVBoxLayout>

namespace zentavo {

MapNoLocationPanel::MapNoLocationPanel(const QString& description, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("map_no_location"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::softOutline));
    setPalette(ground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addStretch(1);
    QColor iconColour = KitPalette::color(KitPalette::darkText);
    iconColour.setAlphaF(0.5);
    column->addWidget(
        MaterialIconFont::label(MaterialGlyph::locationOff, iconColour, 40, this), 0, Qt::AlignCenter);
    column->addSpacing(8);
    auto* title = new PlainLabel(
        LocKey(QStringLiteral("family_map_view"), QStringLiteral("location_unavailable_map_label")).text(),
        this);
    title->setAlignment(Qt::AlignCenter);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::greyText)).applyTo(title);
    column->addWidget(title);
    column->addSpacing(4);
    auto* line = new PlainLabel(description, this);
    line->setObjectName(QStringLiteral("map_no_location_description"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::greyText)).applyTo(line);
    column->addWidget(line);
    column->addStretch(1);
}

} // namespace zentavo

#include "moc_map_no_location_panel.cpp"
