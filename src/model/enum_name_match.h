#pragma once

#include "foundation/enum_traits.h"

#include <QString>

#include <optional>

namespace zentavo {

// The value whose name equals the text in any letter case, as the staff records store them.
template <DescribedEnum E> std::optional<E> enumByNameIgnoringCase(const QString& text)
{
    return findEnum<E>([&text](E value) { return valueName(value).compare(text, Qt::CaseInsensitive) == 0; });
}

} // namespace zentavo
