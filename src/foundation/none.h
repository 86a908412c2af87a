#pragma once

#include "foundation/option.h"

namespace zentavo {

// The Option that holds nothing.
template <class T> class None : public Option<T> {
public:
    None() = default;
};

} // namespace zentavo
