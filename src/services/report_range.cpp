/*
 * Narrows a query to a date range by putting two inclusive bounds on the same field.
 */
#include "services/report_range.h"

#include "foundation/custom_date_range.h"

namespace zentavo::ReportRange {

namespace {

// Keeps an absent bound absent instead of turning it into a stored null, which would be a value to
// compare with.
std::optional<DocumentValue> reportRangeOptionalTime(const std::optional<Timestamp>& time)
{
    return time ? std::optional<DocumentValue>(*time) : std::nullopt;
}

} // namespace

Query within(const Query& query, const QString& field, const CustomDateRange& dateRange)
{
    return query.where(field, QueryOperator::GreaterOrEqual, reportRangeOptionalTime(dateRange.startDate()))
        .where(field, QueryOperator::LessOrEqual, reportRangeOptionalTime(dateRange.endDate()));
}

} // namespace zentavo::ReportRange
