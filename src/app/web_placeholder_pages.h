#pragma once

#include "widgets/navigation/web_pages.h"

namespace zentavo {

// The web build's pages while its screens are not built: each a placeholder named after its
// route, showing what the address gave it.
WebPages webPlaceholderPages();

} // namespace zentavo
