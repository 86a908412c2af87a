/*
 * Builds the whole card in the constructor: a head row, then three lines of name and amount, with
 * a divider above the last. One local lambda makes the lines, so they share fonts and layout, and
 * they stack in the order of the calls. The token amount is not passed in but worked out from the
 * other two.
 */
#include "widgets/cards/allowance_day_card.h"

#include "foundation/image_file_name.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/divider.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

AllowanceDayCard::AllowanceDayCard(Params params, QWidget* parent)
    : RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12, parent)
{
    setObjectName(params.ids.card);
    const QColor dark = KitPalette::color(KitPalette::darkText);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 12);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* title = new PlainLabel(params.title, this);
    KitTextStyle::boldFace(16, dark).applyTo(title);
    // The title takes all spare width, which pushes the action and the edit icon to the right end.
    head->addWidget(title, 1);
    if (params.action)
        head->addWidget(params.action);
    // The glyph is already made in blue, so the button gets no tint of its own.
    auto* edit = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::edit, KitPalette::color(KitPalette::accentBlue)),
        .onPressed = std::move(params.onEdit),
        .iconSize = 20,
        .id = params.ids.edit,
    });
    edit->setObjectName(params.ids.edit);
    head->addWidget(edit);
    // Joining the card's layout makes the card the parent of the edit button, which was created
    // without one, and of the action.
    column->addLayout(head);
    // The glyph may be null, and then the row has only its name and amount. The id goes on the
    // amount label, not on the row.
    const auto line = [this, column, dark](const char* key, QWidget* glyph, qint64 seconds, const QString& id,
                          const QColor& amountColour) {
        auto* row = new QHBoxLayout;
        auto* name
            = new PlainLabel(LocKey(QStringLiteral("page_user"), QString::fromLatin1(key)).text(), this);
        KitTextStyle::regular(14, dark).applyTo(name);
        row->addWidget(name);
        if (glyph)
            row->addWidget(glyph);
        // The stretch keeps the amount at the right edge whatever the length of the name.
        row->addStretch(1);
        auto* amount = new PlainLabel(IntExtensions::formatSecondsToHm(seconds), this);
        amount->setObjectName(id);
        KitTextStyle::boldFace(14, amountColour).applyTo(amount);
        row->addWidget(amount);
        column->addLayout(row);
    };
    const qint64 limit = params.limitSeconds;
    const qint64 max = params.maxSeconds;
    line("free_time", nullptr, limit, params.ids.free, dark);
    QLabel* token = ImageU::asset(ImageFileName::getSVG(QStringLiteral("child_style/token.svg")),
        ImageOptions { .height = 16, .width = 16 }, this);
    // Tokens can buy what lies between the free time and the day's most: with a limit of 3600 and
    // a maximum of 5400 the line shows 1800 seconds, half an hour.
    line("token_time", token, max - limit, params.ids.token, dark);
    column->addWidget(new Divider(this));
    line("max_for_day", nullptr, max, params.ids.max, KitPalette::color(KitPalette::mutedGrey));
}

} // namespace zentavo

#include "moc_allowance_day_card.cpp"
