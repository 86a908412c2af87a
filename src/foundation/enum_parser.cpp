#include "foundation/enum_parser.h"

namespace zentavo::EnumParser {

std::optional<LangEnum> toLangEnum(const QString& text)
{
    static const std::array<QString, EnumTraits<LangEnum>::names.size()> codes = [] {
        std::array<QString, EnumTraits<LangEnum>::names.size()> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = code(static_cast<LangEnum>(i));
        return made;
    }();
    // Lower-casing a text that is lower case already makes no copy.
    const QString lowered = text.toLower();
    return findEnum<LangEnum>(
        [&lowered](LangEnum language) { return codes.at(static_cast<size_t>(language)) == lowered; });
}

std::optional<CurrencyEnum> toCurrencyEnum(const QString& text)
{
    static const std::array<QString, EnumTraits<CurrencyEnum>::names.size()> names = [] {
        std::array<QString, EnumTraits<CurrencyEnum>::names.size()> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = valueName(static_cast<CurrencyEnum>(i)).toLower();
        return made;
    }();
    const QString lowered = text.toLower();
    return findEnum<CurrencyEnum>(
        [&lowered](CurrencyEnum currency) { return names.at(static_cast<size_t>(currency)) == lowered; });
}

} // namespace zentavo::EnumParser
