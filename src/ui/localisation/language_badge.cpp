/*
 * Turns a language into what the screens show of it: a colour, a badge widget and a label for a
 * list. It keeps no state.
 */
#include "ui/localisation/language_badge.h"

#include "widgets/badges/status_badge.h"
#include "widgets/theme/kit_palette.h"

namespace zentavo {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a language is added. A value that matches no case gets brandBlue.
QColor LanguageBadge::colour(LangEnum language)
{
    switch (language) {
    case LangEnum::EN:
        return KitPalette::color(KitPalette::brandBlue);
    case LangEnum::UK:
        return KitPalette::color(KitPalette::pink);
    case LangEnum::ES:
        return KitPalette::color(KitPalette::symbolColours[9]);
    case LangEnum::PT:
        return KitPalette::color(KitPalette::switchGreen);
    case LangEnum::DE:
        return KitPalette::color(KitPalette::navy);
    case LangEnum::FR:
        return KitPalette::color(KitPalette::orange);
    case LangEnum::FI:
        return KitPalette::color(KitPalette::symbolColours[10]);
    case LangEnum::JA:
        return KitPalette::color(KitPalette::symbolColours[1]);
    }
    return KitPalette::color(KitPalette::brandBlue);
}

StatusBadge* LanguageBadge::make(LangEnum language, QWidget* parent)
{
    // The text is upper case but the id keeps the code as it is: "EN" with "tid_lang_badge_en".
    auto* badge = new StatusBadge(
        StatusBadge::Params {
            .text = code(language).toUpper(),
            .color = colour(language),
            .width = 36,
            .id = QStringLiteral("tid_lang_badge_") + code(language),
        },
        parent);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

QString LanguageBadge::choiceLabel(LangEnum language)
{
    return code(language).toUpper() + QStringLiteral(" - ") + title(language);
}

// A language left out here gets no field, read or write in the edit dialog, and the CSV import
// rejects its code.
QList<LangEnum> LanguageBadge::all()
{
    return { LangEnum::EN, LangEnum::UK, LangEnum::ES, LangEnum::PT, LangEnum::DE, LangEnum::FR, LangEnum::FI,
        LangEnum::JA };
}

} // namespace zentavo
