#include "foundation/enum_parser.h"

namespace zentavo::EnumParser {

std::optional<LangEnum> toLangEnum(const QString& text)
{
    const QString lowered = text.toLower();
    for (LangEnum language : enumValues<LangEnum>()) {
        if (code(language) == lowered)
            return language;
    }
    return std::nullopt;
}

std::optional<CurrencyEnum> toCurrencyEnum(const QString& text)
{
    const QString lowered = text.toLower();
    for (CurrencyEnum currency : enumValues<CurrencyEnum>()) {
        if (valueName(currency).toLower() == lowered)
            return currency;
    }
    return std::nullopt;
}

} // namespace zentavo::EnumParser
