#pragma once

#include "foundation/enum_traits.h"
#include "foundation/timestamp.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <variant>
#include <vector>

namespace zentavo {

// A value of an enumeration as a table cell holds it: the type and value names, the
// declaration index (what sorting uses) and the localised title shown in filters.
struct EnumCellValue {
    QString typeName;
    QString valueName;
    int index = 0;
    QString title;

    bool operator==(const EnumCellValue& other) const
    {
        return typeName == other.typeName && valueName == other.valueName;
    }
};

// One column's value for a row: none, text, whole number, real, flag, duration, cloud
// timestamp, zoned date-time, enumeration value, or a list of these. Search, filters, sorting
// and the enum popup's options all read it.
class CellValue {
public:
    using List = std::vector<CellValue>;
    using Storage = std::variant<std::monostate, QString, qint64, double, bool, std::chrono::milliseconds,
        Timestamp, QDateTime, EnumCellValue, List>;

    CellValue() = default;
    CellValue(QString text)
        : value_(std::move(text))
    {
    }
    CellValue(const char* text)
        : value_(QString::fromUtf8(text))
    {
    }
    CellValue(qint64 number)
        : value_(number)
    {
    }
    CellValue(int number)
        : value_(static_cast<qint64>(number))
    {
    }
    CellValue(double number)
        : value_(number)
    {
    }
    CellValue(bool flag)
        : value_(flag)
    {
    }
    CellValue(std::chrono::milliseconds duration)
        : value_(duration)
    {
    }
    CellValue(Timestamp timestamp)
        : value_(timestamp)
    {
    }
    CellValue(QDateTime dateTime)
        : value_(std::move(dateTime))
    {
    }
    CellValue(EnumCellValue value)
        : value_(std::move(value))
    {
    }
    CellValue(List list)
        : value_(std::move(list))
    {
    }

    // The value of a described enumeration, with its localised title.
    template <DescribedEnum E> static CellValue ofEnum(E value, QString title = {})
    {
        const std::string_view type = EnumTraits<E>::typeName;
        return CellValue(
            EnumCellValue { QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())),
                valueName(value), enumIndex(value), std::move(title) });
    }

    bool isNone() const { return std::holds_alternative<std::monostate>(value_); }
    bool isList() const { return std::holds_alternative<List>(value_); }
    bool isDuration() const { return std::holds_alternative<std::chrono::milliseconds>(value_); }
    bool isEnum() const { return std::holds_alternative<EnumCellValue>(value_); }
    bool isFlag() const { return std::holds_alternative<bool>(value_); }
    bool isText() const { return std::holds_alternative<QString>(value_); }
    // A cloud timestamp or a zoned date-time.
    bool isInstant() const
    {
        return std::holds_alternative<Timestamp>(value_) || std::holds_alternative<QDateTime>(value_);
    }

    const Storage& storage() const { return value_; }
    const List& list() const { return std::get<List>(value_); }
    std::chrono::milliseconds duration() const { return std::get<std::chrono::milliseconds>(value_); }
    const EnumCellValue& enumValue() const { return std::get<EnumCellValue>(value_); }
    bool flag() const { return std::get<bool>(value_); }
    // Milliseconds since the epoch of an instant.
    qint64 instantMs() const;

    // The text form: "null" for none, numbers as digits (reals with ".0" kept), "true"/"false",
    // a duration as "H:MM:SS.ffffff", an enumeration value as "Type.value", "[a, b]" for lists.
    QString toString() const;
    // Appends toString().toLower() to `out`, without the temporaries: the search's row texts
    // are made of these.
    void appendLowerText(QString& out) const;

    bool operator==(const CellValue& other) const;

private:
    Storage value_;
};

} // namespace zentavo
