#pragma once

#include "widgets/navigation/web_pages.h"

namespace zentavo {

// The web router's pages for tests of the web root alone: each an empty page named after its
// route ("WebMainScreen" for the parent frame, "SuperAdminDashboardView" for the staff
// console), so a test reads which page an address opened without the program's services.
WebPages namedWebPages();

} // namespace zentavo
