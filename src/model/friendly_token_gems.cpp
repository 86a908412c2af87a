#include "model/friendly_token_gems.h"

#include "foundation/language_state.h"

#include <QLocale>

#include <cmath>

namespace zentavo {

namespace {
struct Magnitude {
    double power;
    const char* suffix;
};

// Largest first.
constexpr Magnitude kMagnitudes[] { { 1e18, "E" }, { 1e15, "P" }, { 1e12, "T" }, { 1e9, "B" }, { 1e6, "M" },
    { 1e3, "K" } };

QString fixed(double value)
{
    return QString::number(value, 'f', value != std::trunc(value) ? 1 : 0);
}

QString shortened(double value)
{
    // Tenths truncated; the tiny allowance keeps 25.4 from reading as 25.399999.
    const auto tenths = static_cast<qint64>(std::trunc(std::abs(value) * 10 + 1e-9));
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += QString::number(tenths / 10);
    if (tenths % 10 != 0)
        text += QLatin1Char('.') + QString::number(tenths % 10);
    return text;
}

// The figure and the sign placed as the locale writes an amount of money: "€5.00" and "-€2.50"
// in English, "5,00 €" and "-2,50 €" in French. The locale's own pattern is read from an amount
// of 1 with a stand-in for the sign, so the figure keeps the program's own shortening; a negative
// amount takes the locale's minus in front (Qt's negative pattern is the accountants' brackets).
QString inCurrencyPattern(const QLocale& locale, bool negative, const QString& figure, const QString& symbol)
{
    const QString marker = QStringLiteral("\u00A4");
    QString pattern = locale.toCurrencyString(1.0, marker, 0);
    const qsizetype one = pattern.indexOf(QLatin1Char('1'));
    const qsizetype at = pattern.indexOf(marker);
    if (one < 0 || at < 0) {
        pattern = symbol + figure;
    } else if (one > at) {
        // The later one first, so the earlier one's place stays where it was found.
        pattern.replace(one, 1, figure);
        pattern.replace(at, marker.size(), symbol);
    } else {
        pattern.replace(at, marker.size(), symbol);
        pattern.replace(one, 1, figure);
    }
    return negative ? locale.negativeSign() + pattern : pattern;
}
} // namespace

QString FriendlyTokenGems::toFriendlyPoints(double value, bool bigNumberDecimal)
{
    const double magnitude = std::abs(value);
    if (bigNumberDecimal || (magnitude > 0 && magnitude < 10))
        return fixed(value);
    for (const Magnitude& m : kMagnitudes)
        if (magnitude >= m.power)
            return shortened(value / m.power) + QLatin1String(m.suffix);
    return QString::number(std::floor(value), 'f', 0);
}

QString FriendlyTokenGems::toFriendlyMoneyPoints(double value, std::optional<CurrencyEnum> currency)
{
    QLocale locale(LanguageState::localeCode());
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::abs(value);
    QString text = locale.toString(magnitude, 'f', magnitude >= 10 ? 0 : 2);
    for (const Magnitude& m : kMagnitudes) {
        if (magnitude >= m.power) {
            text = locale.toString(magnitude / m.power, 'f', 1) + QLatin1String(m.suffix);
            break;
        }
    }
    return inCurrencyPattern(locale, value < 0, text, sign(currency.value_or(CurrencyEnum::USD)));
}

} // namespace zentavo
