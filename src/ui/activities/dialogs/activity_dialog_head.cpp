/*
 * Builds a dialog's head row and its divider and appends both to the caller's column. They land
 * below whatever the column already holds, so the call belongs before the dialog's body is added.
 */
#include "ui/activities/dialogs/activity_dialog_head.h"

#include "foundation/loc_key.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/divider.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

void ActivityDialogHead::addTo(
    QVBoxLayout* column, const QString& title, const QString& closeId, std::function<void()> onClose)
{
    auto* head = new QHBoxLayout;
    auto* label = new PlainLabel(title);
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(label);
    // The stretch of 1 gives the title all the spare width, which keeps the close button at the
    // far end of the row.
    head->addWidget(label, 1);
    auto* close = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = std::move(onClose),
        .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
        .id = closeId,
    });
    close->setObjectName(closeId);
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(new Divider({ .margin = 1 }));
}

} // namespace zentavo
