#pragma once

#include "widgets/table/cell_value.h"
#include "widgets/table/filter_value.h"

#include <QList>

// How the table compares column values: whether a row's value passes a column's filter
// values, and the order of two values when no comparator of the column decides.
namespace zentavo::TableValueCompare {

// Durations and instants against the first filter value's bounds (both inclusive, a missing
// date bound read as 0); lists pass when one element does; enumeration values and texts of
// lists by equality; anything else by text form. A missing value passes nothing.
bool filterCompareValues(const CellValue& value, const QList<FilterValue>& filterValues);

// Negative, zero or positive. Lists of texts by their text forms; lists of instants by the
// mean of their whole minutes (an empty list after every other); flags as "true"/"false"
// texts; enumeration values by declaration index; instants by whole minutes; numbers, texts
// (by code units) and durations naturally. A missing value comes after a present one.
int sortCompareValues(const CellValue& x, const CellValue& y);

} // namespace zentavo::TableValueCompare
