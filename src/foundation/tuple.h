#pragma once

#include "foundation/document_cast.h"
#include "foundation/document_map.h"
#include "foundation/text_form.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <utility>

namespace zentavo {

// Two related values. Equal to a Tuple of the same types whose fields are equal, deeply.
template <class A, class B> class Tuple {
public:
    // Fields to replace in copyWith; those left out keep their value.
    struct Changes {
        std::optional<A> first {};
        std::optional<B> second {};
    };

    Tuple() = default;
    Tuple(A first, B second)
        : first_(std::move(first))
        , second_(std::move(second))
    {
    }

    const A& first() const { return first_; }
    const B& second() const { return second_; }

    Tuple copyWith(Changes changes) const
    {
        return Tuple(changes.first ? std::move(*changes.first) : first_,
            changes.second ? std::move(*changes.second) : second_);
    }

    // The document form: {"first": first, "second": second}, both keys always present.
    DocumentMap forRequest() const
    {
        return DocumentMap { { QStringLiteral("first"), toDocumentValue(first_) },
            { QStringLiteral("second"), toDocumentValue(second_) } };
    }

    // Throws TypeError when an entry is not of its field's type (absent counts as null).
    static Tuple fromJson(const DocumentMap& map)
    {
        return Tuple(fromDocumentValue<A>(map.find(QStringLiteral("first")), QStringLiteral("first")),
            fromDocumentValue<B>(map.find(QStringLiteral("second")), QStringLiteral("second")));
    }

    QString toString() const
    {
        return QStringLiteral("Tuple{first: ") + textFormOf(first_) + QStringLiteral(", second: ")
            + textFormOf(second_) + QLatin1Char('}');
    }

    bool operator==(const Tuple&) const = default;

private:
    A first_ {};
    B second_ {};
};

template <class A, class B> size_t qHash(const Tuple<A, B>& tuple, size_t seed = 0)
{
    return qHashMulti(seed, tuple.first(), tuple.second());
}

} // namespace zentavo
