#pragma once

#include <QStringView>

#include <optional>

namespace zentavo {

// Reads a number as a person types it into an amount field: blanks around it, an optional minus,
// digits and, where decimals are allowed, a point and at most that many digits after it. Nothing
// else is a number here (no plus, group separators, exponent, hexadecimal or decimal comma), so
// "-5abc", "2,5" and "1e3" are refused, never read as -5, 25 or 1000.
class TypedNumber {
public:
    TypedNumber() = delete;

    // A whole number that fits in 64 bits.
    static std::optional<qint64> whole(QStringView text);
    // A number with at most `maxDecimals` digits after the point (".5" and "5." included).
    static std::optional<double> decimal(QStringView text, int maxDecimals);
};

} // namespace zentavo
