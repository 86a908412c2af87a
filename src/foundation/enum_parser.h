#pragma once

#include "foundation/currency_enum.h"
#include "foundation/lang_enum.h"

#include <QString>

#include <optional>

// Readers of stored language and currency texts; they give nothing for an unknown text and
// leave the fallback to the caller.
namespace zentavo::EnumParser {

// The language whose code equals the text lower-cased.
std::optional<LangEnum> toLangEnum(const QString& text);
// The currency whose name equals the text, both lower-cased.
std::optional<CurrencyEnum> toCurrencyEnum(const QString& text);

} // namespace zentavo::EnumParser
