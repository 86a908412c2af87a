/*
 * Chooses the font family by the selected app language, read anew at each call, so a family
 * obtained earlier does not follow a later change of language.
 */
#include "widgets/theme/script_faces.h"

#include "foundation/language_state.h"
#include "widgets/theme/theme.h"

namespace zentavo {

namespace {

bool writtenInCyrillic(LangEnum language)
{
    return language == LangEnum::UK;
}

} // namespace

QString ScriptFaces::regular()
{
    return writtenInCyrillic(LanguageState::selectedAppLocale()) ? cyrillicRegularFamily
                                                                 : Theme::regularFamily;
}

QString ScriptFaces::bold()
{
    return writtenInCyrillic(LanguageState::selectedAppLocale()) ? cyrillicBoldFamily : Theme::boldFamily;
}

QString ScriptFaces::inLanguage(const QString& family)
{
    // Only an exact match with a brand family is swapped; an icon or arrows family comes back as
    // given.
    if (family == Theme::regularFamily)
        return regular();
    if (family == Theme::boldFamily)
        return bold();
    return family;
}

} // namespace zentavo
