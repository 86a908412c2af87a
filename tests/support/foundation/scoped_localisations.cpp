/*
 * Swaps the shared text tables and selected language for a scope: the constructor saves all three
 * before installing its own, and the destructor puts them back. The setters can be called again in
 * between, since they leave the saved values alone.
 */
#include "support/foundation/scoped_localisations.h"

namespace zentavo::testing {

ScopedLocalisations::ScopedLocalisations(const Rows& defaultRows, const Rows& selectedRows, LangEnum selected)
    : savedDefault_(LanguageState::defaultLocalisations())
    , savedSelected_(LanguageState::selectedLocalisations())
    , savedLanguage_(LanguageState::selectedAppLocale())
{
    setDefault(defaultRows);
    setSelected(selectedRows, selected);
}

ScopedLocalisations::~ScopedLocalisations()
{
    LanguageState::replaceDefaultLocalisations(savedDefault_);
    LanguageState::replaceSelectedLocalisations(savedSelected_);
    LanguageState::setSelectedAppLocale(savedLanguage_);
}

LocalisationTable ScopedLocalisations::table(const Rows& rows, LangEnum language)
{
    LocalisationTable entries;
    // Page and text key are joined into one key: page "home" with key "title" is stored under
    // "home::title".
    for (const auto& [page, key, value] : rows)
        entries.insert(page + QStringLiteral("::") + key, LocalisationNew(page, key, value, language));
    return entries;
}

void ScopedLocalisations::setDefault(const Rows& rows)
{
    // Default rows are tagged EN whatever language is selected.
    LanguageState::replaceDefaultLocalisations(table(rows, LangEnum::EN));
}

void ScopedLocalisations::setSelected(const Rows& rows, LangEnum language)
{
    LanguageState::setSelectedAppLocale(language);
    LanguageState::replaceSelectedLocalisations(table(rows, language));
}

} // namespace zentavo::testing
