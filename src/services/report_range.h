#pragma once

#include "cloud/query.h"

#include <QString>

namespace zentavo {

class CustomDateRange;

namespace ReportRange {

// The query with `field` at or after the range start and at or before its end; an absent
// end adds no condition.
Query within(const Query& query, const QString& field, const CustomDateRange& dateRange);

} // namespace ReportRange

} // namespace zentavo
