#pragma once

#include "widgets/table/cell_value.h"
#include "widgets/table/custom_duration.h"

#include <QString>

#include <memory>
#include <variant>

namespace zentavo {

class CustomDateRange;

// The value of a filter pair: a date range (DATE, DATE_DB), a duration range (DURATION) or
// one cell value (ENUM, ENUM_DB, and what a custom filter view chooses). Two date ranges are
// equal when their six fields are.
class FilterValue {
public:
    FilterValue() = default;
    FilterValue(CellValue value)
        : value_(std::move(value))
    {
    }
    FilterValue(CustomDuration duration)
        : value_(duration)
    {
    }
    FilterValue(std::shared_ptr<const CustomDateRange> range)
        : value_(std::move(range))
    {
    }

    bool isDateRange() const
    {
        return std::holds_alternative<std::shared_ptr<const CustomDateRange>>(value_);
    }
    bool isDuration() const { return std::holds_alternative<CustomDuration>(value_); }
    bool isCell() const { return std::holds_alternative<CellValue>(value_); }
    const CustomDateRange& dateRange() const
    {
        return *std::get<std::shared_ptr<const CustomDateRange>>(value_);
    }
    const CustomDuration& duration() const { return std::get<CustomDuration>(value_); }
    const CellValue& cell() const { return std::get<CellValue>(value_); }

    QString toString() const;
    bool operator==(const FilterValue& other) const;

private:
    std::variant<CellValue, CustomDuration, std::shared_ptr<const CustomDateRange>> value_;
};

} // namespace zentavo
