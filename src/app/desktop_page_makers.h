#pragma once

#include "widgets/navigation/desktop_pages.h"

namespace zentavo {

class ServiceRegistry;

// The desktop router's pages over the program's services: the screens that exist, and a
// placeholder named after its route for each one still to come.
DesktopPages desktopPageMakers(ServiceRegistry& services);

} // namespace zentavo
