#pragma once

#include "widgets/navigation/web_pages.h"

namespace zentavo {

class ServiceRegistry;

// The web router's pages over the program's services, one screen for each of its routes.
WebPages webPageMakers(ServiceRegistry& services);

} // namespace zentavo
