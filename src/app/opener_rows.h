#pragma once

#include "app/globals_provider.h"

namespace zentavo {

// The views opened across features, registered last: the screen openers' pages, the child's
// dashboard with the views it shows, and the kit's network pictures, videos and speech.
void registerOpenerRows(ServiceRegistry& registry, const GlobalsProvider::Inputs& inputs);

} // namespace zentavo
