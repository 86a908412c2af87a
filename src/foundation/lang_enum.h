#pragma once

#include "foundation/enum_traits.h"

#include <QList>
#include <QString>

namespace zentavo {

// The languages the user interface is offered in, in the order of every language list.
enum class LangEnum { EN, UK, ES, PT, DE, FR, FI, JA };

template <> struct EnumTraits<LangEnum> {
    static constexpr std::string_view typeName = "LangEnum";
    static constexpr std::array<std::string_view, 8> names { "EN", "UK", "ES", "PT", "DE", "FR", "FI", "JA" };
};

// The stored and transmitted form: the value name in lower case ("en", "uk").
QString code(LangEnum language);
// The language's own name, shown as is in every language ("Українська (Beta)").
QString title(LangEnum language);
// True for the languages offered to super-admins only.
bool isSuperAdminLang(LangEnum language);

// The languages offered to every user, in declaration order (all but the super-admin ones).
QList<LangEnum> supportedLanguages();
// The languages offered to super-admins only.
QList<LangEnum> supperAdminLanguages();
// The language of a code; the empty code and an unknown one give English.
LangEnum fromLanguageCode(const QString& languageCode);
// The language of the platform's current locale, English when it is not offered.
LangEnum fromDeviceLocale();

inline size_t qHash(LangEnum language, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(language), seed);
}

} // namespace zentavo
