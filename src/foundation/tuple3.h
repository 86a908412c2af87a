/*
 * Holds three values that cannot be changed one at a time from outside: copyWith() builds a new
 * tuple instead. Equality and qHash() both work on the same three fields, so a tuple can be a hash
 * key when its field types can.
 */
#pragma once

#include "foundation/text_form.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

// Three related values, equal field by field (deeply) to a Tuple3 of the same types.
template <class A, class B, class C> class Tuple3 {
public:
    // Fields to replace in copyWith(); an empty one keeps the tuple's value.
    struct Changes {
        std::optional<A> first {};
        std::optional<B> second {};
        std::optional<C> third {};
    };

    Tuple3() = default;
    Tuple3(A first, B second, C third)
        : first_(std::move(first))
        , second_(std::move(second))
        , third_(std::move(third))
    {
    }

    const A& first() const { return first_; }
    const B& second() const { return second_; }
    const C& third() const { return third_; }

    Tuple3 copyWith(Changes changes) const
    {
        // The changes were taken by value, so their contents can be moved out, while kept fields
        // are copied and this tuple stays untouched.
        return Tuple3(changes.first ? std::move(*changes.first) : first_,
            changes.second ? std::move(*changes.second) : second_,
            changes.third ? std::move(*changes.third) : third_);
    }

    QString toString() const
    {
        return QStringLiteral("Tuple3{first: ") + textFormOf(first_) + QStringLiteral(", second: ")
            + textFormOf(second_) + QStringLiteral(", third: ") + textFormOf(third_) + QLatin1Char('}');
    }

    bool operator==(const Tuple3&) const = default;

private:
    // The braces value-initialise the fields, so a default tuple of numbers holds zeros.
    A first_ {};
    B second_ {};
    C third_ {};
};

template <class A, class B, class C> size_t qHash(const Tuple3<A, B, C>& tuple, size_t seed = 0)
{
    return qHashMulti(seed, tuple.first(), tuple.second(), tuple.third());
}

} // namespace zentavo
