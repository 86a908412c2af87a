#pragma once

#include "foundation/state_error.h"
#include "foundation/text_form.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

// A looked-up value that may be missing: Some holding a value, or None. Where a field
// needs a third state ("not looked up yet") it holds an std::optional<Option<T>>.
template <class T> class Option {
public:
    // None.
    Option() = default;
    // Nothing gives None; any value, 0 and "" included, gives Some.
    explicit Option(std::optional<T> value)
        : value_(std::move(value))
    {
    }

    bool isNone() const { return !value_.has_value(); }
    bool isSome() const { return value_.has_value(); }

    // Throws StateError "No value present in None" on None.
    const T& value() const
    {
        if (!value_)
            throw StateError(QStringLiteral("No value present in None"));
        return *value_;
    }

    std::optional<T> toOptional() const { return value_; }

    QString toString() const
    {
        return value_ ? QStringLiteral("Some(") + textFormOf(*value_) + QLatin1Char(')')
                      : QStringLiteral("None");
    }

    bool operator==(const Option&) const = default;

private:
    std::optional<T> value_;
};

template <class T> Option(T) -> Option<T>;
template <class T> Option(std::optional<T>) -> Option<T>;

// Some's hash is its value's; every None hashes alike.
template <class T> size_t qHash(const Option<T>& option, size_t seed = 0)
{
    using ::qHash;
    return option.isSome() ? qHash(option.value(), seed) : qHash(quint64(0x4e6f6e65), seed);
}

} // namespace zentavo
