#pragma once

#include "widgets/navigation/web_pages.h"

namespace zentavo {

class ServiceRegistry;

// The web router's pages over the program's services: the screens that exist, and a
// placeholder named after its route for each one still to come.
WebPages webPageMakers(ServiceRegistry& services);

} // namespace zentavo
