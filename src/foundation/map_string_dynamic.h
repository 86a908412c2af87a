#pragma once

#include "foundation/document_map.h"

// Operations on maps from text to any value.
namespace zentavo::MapStringDynamic {

// A new map with the same keys in the same order, each value replaced by its text form
// (a null value becomes "null").
DocumentMap toMapStringString(const DocumentMap& map);

} // namespace zentavo::MapStringDynamic
