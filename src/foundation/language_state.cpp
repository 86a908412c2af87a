#include "foundation/language_state.h"

namespace zentavo {

namespace {

struct State {
    LocalisationTable defaultLocalisations;
    LocalisationTable selectedLocalisations;
    LangEnum selectedAppLocale = LangEnum::EN;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

const LocalisationTable& LanguageState::defaultLocalisations()
{
    return state().defaultLocalisations;
}

const LocalisationTable& LanguageState::selectedLocalisations()
{
    return state().selectedLocalisations;
}

void LanguageState::replaceDefaultLocalisations(LocalisationTable entries)
{
    state().defaultLocalisations.swap(entries);
}

void LanguageState::replaceSelectedLocalisations(LocalisationTable entries)
{
    state().selectedLocalisations.swap(entries);
}

LangEnum LanguageState::defaultAppLocale()
{
    return LangEnum::EN;
}

LangEnum LanguageState::selectedAppLocale()
{
    return state().selectedAppLocale;
}

void LanguageState::setSelectedAppLocale(LangEnum language)
{
    state().selectedAppLocale = language;
}

QString LanguageState::localeCode()
{
    return code(state().selectedAppLocale);
}

} // namespace zentavo

namespace zentavo {

ValueStreamController<LangEnum>& LanguageState::selectedLangStreamController()
{
    static ValueStreamController<LangEnum> controller(state().selectedAppLocale);
    return controller;
}

} // namespace zentavo
