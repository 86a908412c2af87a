/*
 * Checks the characters of a typed number by hand before Qt converts it, because Qt's own parsing
 * accepts forms such as exponents that must be refused here.
 */
#include "foundation/typed_number.h"

#include <QLocale>
#include <QString>

namespace zentavo {

namespace {

// Only ASCII digits count; an empty text passes, so callers check for emptiness themselves.
bool allDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<qint64> TypedNumber::whole(QStringView text)
{
    text = text.trimmed();
    const QStringView digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    if (digits.isEmpty() || !allDigits(digits))
        return std::nullopt;
    bool ok = false;
    // Digits alone may still be too large: 9223372036854775808 is one past the limit and gives
    // nothing.
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> TypedNumber::decimal(QStringView text, int maxDecimals)
{
    text = text.trimmed();
    const QStringView unsignedPart = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    const qsizetype point = unsignedPart.indexOf(QLatin1Char('.'));
    const QStringView integral = point < 0 ? unsignedPart : unsignedPart.left(point);
    const QStringView fraction = point < 0 ? QStringView() : unsignedPart.mid(point + 1);
    // One side of the point may be empty but not both, so "." and "-" are refused. With two
    // decimals allowed, "2.345" is refused, not rounded.
    if ((integral.isEmpty() && fraction.isEmpty()) || !allDigits(integral) || !allDigits(fraction)
        || fraction.size() > maxDecimals)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    // "-0" is no amount taken away: it reads as 0.
    return value == 0 ? 0.0 : value;
}

} // namespace zentavo
