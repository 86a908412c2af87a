#include "services/report_range.h"

#include "foundation/custom_date_range.h"

namespace zentavo::ReportRange {

namespace {

std::optional<DocumentValue> optionalTime(const std::optional<Timestamp>& time)
{
    return time ? std::optional<DocumentValue>(*time) : std::nullopt;
}

} // namespace

Query within(const Query& query, const QString& field, const CustomDateRange& dateRange)
{
    return query.where(field, QueryOperator::GreaterOrEqual, optionalTime(dateRange.startDate()))
        .where(field, QueryOperator::LessOrEqual, optionalTime(dateRange.endDate()));
}

} // namespace zentavo::ReportRange
