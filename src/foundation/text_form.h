/*
 * Turns a value into text by picking one branch at compile time. The small traits recognise
 * std::optional, sequences and maps whatever they hold; textFormOf() then calls itself for the
 * contents, so nested containers work too. The order of the branches matters, because several
 * types satisfy more than one test.
 */
#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <type_traits>
#include <vector>

namespace zentavo {

namespace text_form_detail {

// False for a type in general; the specialisation below answers true for std::optional of
// anything. The next two traits work the same way.
template <class T> struct IsOptional : std::false_type {
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {
};

template <class T> struct IsSequence : std::false_type {
};
template <class T> struct IsSequence<QList<T>> : std::true_type {
};
template <class T> struct IsSequence<std::vector<T>> : std::true_type {
};

template <class T> struct IsAssociative : std::false_type {
};
template <class K, class V> struct IsAssociative<QMap<K, V>> : std::true_type {
};
template <class K, class V> struct IsAssociative<QHash<K, V>> : std::true_type {
};

template <class T>
concept HasToString = requires(const T& v)
{
    {
        v.toString()
        } -> std::convertible_to<QString>;
};

} // namespace text_form_detail

// The text form of a value in logs and value text forms, the same as a document value's:
// integers as digits, doubles with ".0" kept, "true"/"false", "null" for nothing, text as
// is, "[a, b]" and "{k: v}" for containers; other types give their own toString().
template <class T> QString textFormOf(const T& value)
{
    using namespace text_form_detail;
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value ? textFormOf(*value) : QStringLiteral("null");
    } else if constexpr (std::is_same_v<T, bool>) {
        // Comes before the integral branch, since bool is an integral type too and would print as
        // 1 or 0.
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_enum_v<T>) {
        return QString::number(static_cast<qint64>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return DocumentValue::doubleText(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, DocumentMap>) {
        return DocumentValue(value).toString();
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        // QDateTime has its own toString(), so without this earlier branch it would come out in
        // that function's default format, without milliseconds.
        return value.toString(Qt::ISODateWithMs);
    } else if constexpr (IsSequence<T>::value) {
        QStringList parts;
        for (const auto& element : value)
            parts.append(textFormOf(element));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else if constexpr (IsAssociative<T>::value) {
        // A QMap lists its keys in ascending order; a QHash has no fixed order, so its text can
        // differ between runs.
        QStringList parts;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            parts.append(textFormOf(it.key()) + QStringLiteral(": ") + textFormOf(it.value()));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    } else if constexpr (HasToString<T>) {
        return value.toString();
    } else {
        // The condition depends on T, so it fails only when this branch is chosen for a type.
        static_assert(HasToString<T>, "textFormOf: no text form for this type");
        return {};
    }
}

} // namespace zentavo
