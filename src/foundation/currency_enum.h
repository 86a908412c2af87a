#pragma once

#include "foundation/enum_traits.h"

#include <QString>

#include <optional>

namespace zentavo {

// The currencies in which a family's money amounts are shown. The stored form is the value name.
enum class CurrencyEnum { USD, EUR, GBP, JPY, INR, UAH, ZAR };

template <> struct EnumTraits<CurrencyEnum> {
    static constexpr std::string_view typeName = "CurrencyEnum";
    static constexpr std::array<std::string_view, 7> names { "USD", "EUR", "GBP", "JPY", "INR", "UAH",
        "ZAR" };
};

// The sign shown in front of amounts ("$", "€").
QString sign(CurrencyEnum currency);
// The currency of a two-letter country code (compared upper-cased); none, the empty code and
// any unlisted code give USD.
CurrencyEnum fromCountryCode(const std::optional<QString>& countryCode);

} // namespace zentavo
