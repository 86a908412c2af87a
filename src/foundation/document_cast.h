#pragma once

#include "foundation/document_map.h"
#include "foundation/document_value.h"
#include "foundation/type_error.h"

#include <QList>
#include <QString>

#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

namespace zentavo {

namespace document_cast_detail {

template <class T> struct IsOptional : std::false_type {
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {
};

template <class T> struct IsList : std::false_type {
};
template <class T> struct IsList<QList<T>> : std::true_type {
};

template <class T>
concept HasToJson = requires(const T& v)
{
    { DocumentValue(v.toJson()) };
};

template <class T>
concept HasFromJson = requires(const DocumentMap& m)
{
    {
        T::fromJson(m)
        } -> std::convertible_to<T>;
};

[[noreturn]] inline void wrongKind(const QString& field, const QString& expected, const DocumentValue* found)
{
    const QString foundName = found ? DocumentValue::kindName(found->kind()) : QStringLiteral("nothing");
    throw TypeError(QStringLiteral("Expected %1 in \"%2\", found %3").arg(expected, field, foundName));
}

} // namespace document_cast_detail

// A value as it is held in a document: flags, numbers, texts, timestamps, lists and maps as
// such, nothing as null, records by their toJson().
template <class T> DocumentValue toDocumentValue(const T& value)
{
    using namespace document_cast_detail;
    if constexpr (IsOptional<T>::value) {
        return value ? toDocumentValue(*value) : DocumentValue();
    } else if constexpr (std::is_same_v<T, DocumentValue>) {
        return value;
    } else if constexpr (IsList<T>::value && !std::is_same_v<T, DocumentList>) {
        DocumentList list;
        list.reserve(value.size());
        for (const auto& element : value)
            list.append(toDocumentValue(element));
        return DocumentValue(std::move(list));
    } else if constexpr (std::is_constructible_v<DocumentValue, const T&>) {
        return DocumentValue(value);
    } else if constexpr (HasToJson<T>) {
        return DocumentValue(value.toJson());
    } else {
        static_assert(HasToJson<T>, "toDocumentValue: no document form for this type");
        return {};
    }
}

// Reads a T from a document entry (`value` is nullptr when the entry is absent). Absent and
// null give nothing for an optional T; any other mismatch is a TypeError naming `field`.
template <class T> T fromDocumentValue(const DocumentValue* value, const QString& field)
{
    using namespace document_cast_detail;
    if constexpr (IsOptional<T>::value) {
        if (!value || value->isNull())
            return std::nullopt;
        return fromDocumentValue<typename T::value_type>(value, field);
    } else if constexpr (std::is_same_v<T, DocumentValue>) {
        return value ? *value : DocumentValue();
    } else {
        if constexpr (std::is_same_v<T, bool>) {
            if (value && value->isBool())
                return value->toBool();
            wrongKind(field, QStringLiteral("a flag"), value);
        } else if constexpr (std::is_integral_v<T>) {
            if (value && value->isInteger()) {
                const qint64 v = value->toInteger();
                if (v >= static_cast<qint64>(std::numeric_limits<T>::min())
                    && (v < 0
                        || static_cast<quint64>(v) <= static_cast<quint64>(std::numeric_limits<T>::max())))
                    return static_cast<T>(v);
            }
            wrongKind(field, QStringLiteral("a whole number"), value);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (value && value->isDouble())
                return static_cast<T>(value->toDouble());
            wrongKind(field, QStringLiteral("a fractional number"), value);
        } else if constexpr (std::is_same_v<T, QString>) {
            if (value && value->isText())
                return value->toText();
            wrongKind(field, QStringLiteral("a text"), value);
        } else if constexpr (std::is_same_v<T, Timestamp>) {
            if (value && value->isTimestamp())
                return value->toTimestamp();
            wrongKind(field, QStringLiteral("a timestamp"), value);
        } else if constexpr (std::is_same_v<T, GeoPoint>) {
            if (value && value->isGeoPoint())
                return value->toGeoPoint();
            wrongKind(field, QStringLiteral("a geo point"), value);
        } else if constexpr (std::is_same_v<T, DocumentMap>) {
            if (value && value->isMap())
                return value->toMap();
            wrongKind(field, QStringLiteral("a map"), value);
        } else if constexpr (std::is_same_v<T, DocumentList>) {
            if (value && value->isList())
                return value->toList();
            wrongKind(field, QStringLiteral("a list"), value);
        } else if constexpr (IsList<T>::value) {
            if (!value || !value->isList())
                wrongKind(field, QStringLiteral("a list"), value);
            T result;
            result.reserve(value->toList().size());
            for (const DocumentValue& element : value->toList())
                result.append(fromDocumentValue<typename T::value_type>(&element, field));
            return result;
        } else if constexpr (HasFromJson<T>) {
            if (value && value->isMap())
                return T::fromJson(value->toMap());
            wrongKind(field, QStringLiteral("a map"), value);
        } else {
            static_assert(HasFromJson<T>, "fromDocumentValue: no document form for this type");
        }
    }
}

} // namespace zentavo
