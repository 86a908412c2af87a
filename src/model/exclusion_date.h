#pragma once

#include "foundation/document_map.h"
#include "foundation/timestamp.h"

#include <QString>
#include <optional>

// Exclusion entries of mode rules and activities exempt a child altogether or on one date
// "yyyy-MM-dd". Older entries kept a timestamp "date" instead of the text.
namespace zentavo::ExclusionDate {

// The UTC date of the moment plus 12 hours, "yyyy-MM-dd".
QString fromLegacyDate(const Timestamp& date);

// The entry's "dateString"; else, from a legacy "date", its date text; else nothing.
// TypeError when either is present with another type.
std::optional<QString> read(const DocumentMap& entry);

} // namespace zentavo::ExclusionDate
