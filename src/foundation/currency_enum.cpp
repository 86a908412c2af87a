/*
 * Two fixed lookups for showing money: from a currency to its sign, and from a country code to the
 * currency used there. They are independent, so a new currency needs a case in the first and, for
 * any country to lead to it, a branch in the second.
 */
#include "foundation/currency_enum.h"

#include <QSet>

namespace zentavo {

QString sign(CurrencyEnum currency)
{
    switch (currency) {
    case CurrencyEnum::USD:
        return QStringLiteral("$");
    case CurrencyEnum::EUR:
        return QStringLiteral("€");
    case CurrencyEnum::GBP:
        return QStringLiteral("£");
    case CurrencyEnum::JPY:
        return QStringLiteral("¥");
    case CurrencyEnum::INR:
        return QStringLiteral("₹");
    case CurrencyEnum::UAH:
        return QStringLiteral("₴");
    case CurrencyEnum::ZAR:
        return QStringLiteral("R");
    }
    // Reached only by a value outside the enum; each enumerator has returned above.
    return {};
}

CurrencyEnum fromCountryCode(const std::optional<QString>& countryCode)
{
    if (!countryCode || countryCode->isEmpty())
        return CurrencyEnum::USD;
    // The twenty countries of the euro area.
    static const QSet<QString> euroArea { QStringLiteral("DE"), QStringLiteral("FR"), QStringLiteral("ES"),
        QStringLiteral("PT"), QStringLiteral("IT"), QStringLiteral("NL"), QStringLiteral("BE"),
        QStringLiteral("AT"), QStringLiteral("IE"), QStringLiteral("FI"), QStringLiteral("GR"),
        QStringLiteral("LU"), QStringLiteral("MT"), QStringLiteral("SK"), QStringLiteral("SI"),
        QStringLiteral("EE"), QStringLiteral("LV"), QStringLiteral("LT"), QStringLiteral("CY"),
        QStringLiteral("HR") };
    // The set and the comparisons below hold upper-case codes and match exactly, so "de" must
    // become "DE" first to give EUR.
    const QString country = countryCode->toUpper();
    if (euroArea.contains(country))
        return CurrencyEnum::EUR;
    if (country == QLatin1String("GB"))
        return CurrencyEnum::GBP;
    if (country == QLatin1String("JP"))
        return CurrencyEnum::JPY;
    if (country == QLatin1String("IN"))
        return CurrencyEnum::INR;
    if (country == QLatin1String("UA"))
        return CurrencyEnum::UAH;
    if (country == QLatin1String("ZA"))
        return CurrencyEnum::ZAR;
    return CurrencyEnum::USD;
}

} // namespace zentavo
