/*
 * Assembles the whole card once, in the constructor; there are no setters, so a changed section
 * needs a new widget. A box holds a row of icon tile, column of children and optional chevron;
 * InkWellT is built around that box to take the taps, and the footer is stacked beneath it,
 * outside the tap area. The given widgets are adopted as they are placed in these layouts.
 */
#include "widgets/buttons/styled_section_button.h"

#include "widgets/buttons/ink_well_t.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

StyledSectionButton::StyledSectionButton(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    // A given decoration replaces all three values, so one without a border gets none rather than
    // the grey one.
    const Decoration decoration = params_.decoration.value_or(
        Decoration { .fill = Qt::white, .border = QColor::fromRgba(0xFFE5E7EB), .radius = 16 });
    auto* box = new RoundedBox(decoration.fill, decoration.border, decoration.radius);
    box->setObjectName(QStringLiteral("styled_section_card"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);

    auto* tile = new RoundedBox(tileColour(), std::nullopt, 9, box);
    tile->setObjectName(QStringLiteral("styled_section_tile"));
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(10, 10, 10, 10);
    if (params_.iconWidget) {
        params_.iconWidget->setParent(tile);
        tileLayout->addWidget(params_.iconWidget);
    } else {
        // With neither a widget nor a glyph given, the settings glyph is drawn.
        tileLayout->addWidget(
            MaterialIconFont::label(params_.icon.value_or(MaterialGlyph::settings), Qt::white, 20, tile));
    }
    row->addWidget(tile, 0, Qt::AlignVCenter);
    row->addSpacing(16);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Each child takes the column's width: given only its own preferred width, a child of
    // wrapping lines was laid out narrower than the column and its lines were drawn over each
    // other and cut. A child's own content stays at its left.
    for (QWidget* child : params_.children)
        column->addWidget(child);
    // The column takes the spare width and so pushes the chevron to the right edge.
    row->addLayout(column, 1);

    // Without an action chevron_ stays null and the column runs up to the right padding.
    if (params_.onTap) {
        QColor chevronColour = QColor::fromRgba(0xFF212537);
        chevronColour.setAlphaF(0.5f);
        chevron_ = MaterialIconFont::label(MaterialGlyph::arrowForwardIos, chevronColour, 18, box);
        chevron_->setObjectName(QStringLiteral("styled_section_chevron"));
        row->addSpacing(8);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
    }

    card_ = new InkWellT(box, params_.onTap, params_.id);
    card_->setBorderRadius(16);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(card_);
    if (params_.footer) {
        auto* footerBox = new QWidget;
        auto* footerLayout = new QVBoxLayout(footerBox);
        // The indent equals the card's left padding, so the footer lines up with the tile.
        footerLayout->setContentsMargins(16, 0, 0, 0);
        footerLayout->addWidget(params_.footer, 0, Qt::AlignLeft);
        outer->addWidget(footerBox);
    }
}

QColor StyledSectionButton::tileColour() const
{
    return params_.iconColor.value_or(params_.fallbackIconColor.value_or(QColor::fromRgba(0xFF3DACF2)));
}

} // namespace zentavo

#include "moc_styled_section_button.cpp"
