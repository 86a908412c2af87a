#include "model/friendly_token_gems.h"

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
    const double magnitude = std::abs(value);
    QString text = QString::number(magnitude, 'f', magnitude >= 10 ? 0 : 2);
    for (const Magnitude& m : kMagnitudes) {
        if (magnitude >= m.power) {
            text = QString::number(magnitude / m.power, 'f', 1) + QLatin1String(m.suffix);
            break;
        }
    }
    const QString symbol = sign(currency.value_or(CurrencyEnum::USD));
    return (value < 0 ? QStringLiteral("-") : QString()) + symbol + text;
}

} // namespace zentavo
