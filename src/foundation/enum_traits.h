#pragma once

#include <QList>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace zentavo {

// Describes a closed value set: its name and the value names in declaration order.
// Each enumeration specialises it beside its declaration with
//   static constexpr std::string_view typeName;
//   static constexpr std::array<std::string_view, N> names;
// and gets its value list, value names and text form ("UserType.CHILD") from here.
template <class E> struct EnumTraits;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires
{
    EnumTraits<E>::typeName;
    EnumTraits<E>::names;
};

// Every value in declaration order.
template <DescribedEnum E> QList<E> enumValues()
{
    QList<E> values;
    values.reserve(static_cast<qsizetype>(EnumTraits<E>::names.size()));
    for (std::size_t i = 0; i < EnumTraits<E>::names.size(); ++i)
        values.append(static_cast<E>(i));
    return values;
}

// The zero-based position in declaration order.
template <DescribedEnum E> int enumIndex(E value)
{
    return static_cast<int>(value);
}

// The value's name exactly as declared ("CHILD", "in_progress").
template <DescribedEnum E> QString valueName(E value)
{
    const std::string_view name = EnumTraits<E>::names.at(static_cast<std::size_t>(value));
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The text form: the enumeration's name, a point and the value name ("UserType.CHILD").
template <DescribedEnum E> QString textForm(E value)
{
    const std::string_view type = EnumTraits<E>::typeName;
    return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())) + QLatin1Char('.')
        + valueName(value);
}

// The first value, in declaration order, that `matches` accepts.
template <DescribedEnum E, class Predicate> std::optional<E> findEnum(Predicate&& matches)
{
    for (std::size_t i = 0; i < EnumTraits<E>::names.size(); ++i) {
        const auto value = static_cast<E>(i);
        if (matches(value))
            return value;
    }
    return std::nullopt;
}

} // namespace zentavo
