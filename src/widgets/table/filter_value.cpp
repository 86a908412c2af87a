/*
 * Gives filter values their text and an equality that compares date ranges by content, though they
 * are held by pointer.
 */
#include "widgets/table/filter_value.h"

#include "foundation/custom_date_range.h"

namespace zentavo {

namespace {

bool sameRange(const CustomDateRange& a, const CustomDateRange& b)
{
    return a.startDate() == b.startDate() && a.endDate() == b.endDate()
        && a.tempStartDate() == b.tempStartDate() && a.tempEndDate() == b.tempEndDate()
        && a.tempSelectionType() == b.tempSelectionType() && a.selectionType() == b.selectionType();
}

} // namespace

QString FilterValue::toString() const
{
    if (isDateRange())
        return dateRange().toString();
    if (isDuration())
        return duration().toString();
    return cell().toString();
}

bool FilterValue::operator==(const FilterValue& other) const
{
    // Values of different kinds are unequal, and past this check both sides can be read as the
    // same type.
    if (value_.index() != other.value_.index())
        return false;
    if (isDateRange()) {
        const auto& a = std::get<std::shared_ptr<const CustomDateRange>>(value_);
        const auto& b = std::get<std::shared_ptr<const CustomDateRange>>(other.value_);
        // Covers a shared range and two null pointers; one null against a range fails below before
        // anything is dereferenced.
        if (a == b)
            return true;
        return a && b && sameRange(*a, *b);
    }
    // Not used for ranges, where the variant would compare addresses.
    return value_ == other.value_;
}

} // namespace zentavo
