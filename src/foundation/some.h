#pragma once

#include "foundation/option.h"

namespace zentavo {

// The Option that holds a value.
template <class T> class Some : public Option<T> {
public:
    explicit Some(T value)
        : Option<T>(std::optional<T>(std::move(value)))
    {
    }
};

template <class T> Some(T) -> Some<T>;

} // namespace zentavo
