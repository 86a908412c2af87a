/*
 * Maps languages to codes and labels, and finds a language from a code or the device's locale.
 * Lookups by code fall back to EN. The languages in supperAdminLanguages are held out of
 * supportedLanguages, but code, title and fromLanguageCode do not apply that filter.
 */
#include "foundation/lang_enum.h"

#include "foundation/enum_parser.h"

#include <QLocale>

namespace zentavo {

QString code(LangEnum language)
{
    // Made once: every family's row and every account read asks for one.
    static const std::array<QString, EnumTraits<LangEnum>::names.size()> codes = [] {
        // The enum value is the index, so the enumerators must run from 0 without gaps.
        std::array<QString, EnumTraits<LangEnum>::names.size()> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = valueName(static_cast<LangEnum>(i)).toLower();
        return made;
    }();
    // at() throws on a value outside the array instead of reading past it.
    return codes.at(static_cast<size_t>(language));
}

QString title(LangEnum language)
{
    switch (language) {
    case LangEnum::EN:
        return QStringLiteral("English");
    case LangEnum::UK:
        return QStringLiteral("Українська (Beta)");
    case LangEnum::ES:
        return QStringLiteral("Español (Beta)");
    case LangEnum::PT:
        return QStringLiteral("Português (Beta)");
    case LangEnum::DE:
        return QStringLiteral("Deutsch (Alpha)");
    case LangEnum::FR:
        return QStringLiteral("Français (Alpha)");
    case LangEnum::FI:
        return QStringLiteral("Suomi (Alpha)");
    case LangEnum::JA:
        return QStringLiteral("日本語 (Alpha)");
    }
    return {};
}

bool isSuperAdminLang(LangEnum language)
{
    return supperAdminLanguages().contains(language);
}

QList<LangEnum> supportedLanguages()
{
    QList<LangEnum> languages;
    for (LangEnum language : enumValues<LangEnum>()) {
        if (!isSuperAdminLang(language))
            languages.append(language);
    }
    return languages;
}

QList<LangEnum> supperAdminLanguages()
{
    return { LangEnum::DE };
}

LangEnum fromLanguageCode(const QString& languageCode)
{
    if (languageCode.isEmpty())
        return LangEnum::EN;
    // A code the parser does not know also ends as EN, so callers always get a language.
    return EnumParser::toLangEnum(languageCode).value_or(LangEnum::EN);
}

LangEnum fromDeviceLocale()
{
    // QLocale names the language by its current ISO 639 code ("he", not the legacy "iw").
    const QString name = QLocale::system().name();
    // Cuts off what follows the language: "pt_BR" looks up "pt".
    return fromLanguageCode(name.section(QLatin1Char('_'), 0, 0));
}

} // namespace zentavo
