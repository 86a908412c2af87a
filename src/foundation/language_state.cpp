/*
 * Keeps the text tables and the selected language in one function-local static, built at first
 * use, so that code running during static initialisation can already read it. The table getters
 * return references into that object, and such a reference shows the new entries after a
 * replacement.
 */
#include "foundation/language_state.h"

namespace zentavo {

namespace {

struct State {
    LocalisationTable defaultLocalisations;
    LocalisationTable selectedLocalisations;
    LangEnum selectedAppLocale = LangEnum::EN;
};

State& sharedLanguageState()
{
    static State instance;
    return instance;
}

} // namespace

const LocalisationTable& LanguageState::defaultLocalisations()
{
    return sharedLanguageState().defaultLocalisations;
}

const LocalisationTable& LanguageState::selectedLocalisations()
{
    return sharedLanguageState().selectedLocalisations;
}

void LanguageState::replaceDefaultLocalisations(LocalisationTable entries)
{
    // The old entries leave with the parameter, so no reference or iterator to an entry may be
    // kept across a replacement.
    sharedLanguageState().defaultLocalisations.swap(entries);
}

void LanguageState::replaceSelectedLocalisations(LocalisationTable entries)
{
    sharedLanguageState().selectedLocalisations.swap(entries);
}

LangEnum LanguageState::defaultAppLocale()
{
    return LangEnum::EN;
}

LangEnum LanguageState::selectedAppLocale()
{
    return sharedLanguageState().selectedAppLocale;
}

void LanguageState::setSelectedAppLocale(LangEnum language)
{
    sharedLanguageState().selectedAppLocale = language;
}

QString LanguageState::localeCode()
{
    return code(sharedLanguageState().selectedAppLocale);
}

} // namespace zentavo

namespace zentavo {

ValueStreamController<LangEnum>& LanguageState::selectedLangStreamController()
{
    // The seed is read at the first call only; setSelectedAppLocale changes the state alone, so a
    // later switch has to be published here separately.
    static ValueStreamController<LangEnum> controller(sharedLanguageState().selectedAppLocale);
    return controller;
}

} // namespace zentavo
