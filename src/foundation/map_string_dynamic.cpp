/*
 * Copies a map while turning each value into text, leaving the source map unchanged.
 */
#include "foundation/map_string_dynamic.h"

namespace zentavo::MapStringDynamic {

DocumentMap toMapStringString(const DocumentMap& map)
{
    DocumentMap texts;
    for (const auto& [key, value] : map) {
        texts.insert(key, value.toString());
    }
    return texts;
}

} // namespace zentavo::MapStringDynamic
