#pragma once

#include "widgets/navigation/desktop_pages.h"

namespace zentavo {

class ServiceRegistry;

// The desktop router's pages over the program's services, one screen for each of its routes.
DesktopPages desktopPageMakers(ServiceRegistry& services);

} // namespace zentavo
