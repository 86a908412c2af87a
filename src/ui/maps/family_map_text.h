#pragma once

#include "foundation/loc_key.h"

namespace zentavo {

// A text of the children's maps (page "family_map_view").
inline QString familyMapText(const char* key)
{
    return LocKey(QStringLiteral("family_map_view"), QString::fromLatin1(key)).text();
}

} // namespace zentavo
