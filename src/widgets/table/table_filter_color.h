#pragma once

#include "widgets/table/filter_type_enum.h"

#include <QColor>
#include <QString>

#include <optional>

namespace zentavo {

// The colour of a column's filter tags, chosen by the column's localised label; none for a
// column without filter or name, or with another label.
std::optional<QColor> tableFilterColor(FilterTypeEnum filterType, const std::optional<QString>& columnName);

} // namespace zentavo
