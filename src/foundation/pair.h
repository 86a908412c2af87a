/*
 * Holds two values that are read through accessors and changed by making a copy. Equality, hash
 * and text form are all built from both fields, so a Pair can serve as a hash key when its field
 * types can be hashed.
 */
#pragma once

#include "foundation/text_form.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

// Two related values named first and last, equal field by field (deeply) to a Pair of the
// same types.
template <class A, class B> class Pair {
public:
    // An empty optional means "keep the current value".
    struct Changes {
        std::optional<A> first {};
        std::optional<B> last {};
    };

    Pair() = default;
    Pair(A first, B last)
        : first_(std::move(first))
        , last_(std::move(last))
    {
    }

    const A& first() const { return first_; }
    const B& last() const { return last_; }

    // Changes is taken by value, so its contents can be moved into the new pair; this pair stays
    // as it was.
    Pair copyWith(Changes changes) const
    {
        return Pair(changes.first ? std::move(*changes.first) : first_,
            changes.last ? std::move(*changes.last) : last_);
    }

    QString toString() const
    {
        return QStringLiteral("Pair{first: ") + textFormOf(first_) + QStringLiteral(", last: ")
            + textFormOf(last_) + QLatin1Char('}');
    }

    bool operator==(const Pair&) const = default;

private:
    A first_ {};
    B last_ {};
};

// Uses the same two fields as operator==, so equal pairs hash alike.
template <class A, class B> size_t qHash(const Pair<A, B>& pair, size_t seed = 0)
{
    return qHashMulti(seed, pair.first(), pair.last());
}

} // namespace zentavo
